// End to end: both steps on the files the application writes for the default scenario, their file contract
// (what is written, what is removed, exit status) and the map as the application reads it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "EngineCase.h"
#include "engine/Messages.h"

namespace fs = std::filesystem;
using namespace fixture;

namespace {

struct DefaultRun : ::testing::Test {
  TempDir dir;
  void Write() { CopyGolden(dir.Path()); }
};

TEST_F(DefaultRun, BothStepsWriteAMapTheApplicationAccepts) {
  Write();
  const StepResult s1 = RunStep1(dir.Path());
  ASSERT_EQ(s1.code, 0) << s1.err;
  EXPECT_TRUE(fs::exists(dir.Path() / "pirsel.wrk"));
  const StepResult s2 = RunStep2(dir.Path());
  ASSERT_EQ(s2.code, 0) << s2.err << ReadFile(dir.Path() / "pirsel.lst");
  Map m;
  ASSERT_TRUE(ReadMap(dir.Path() / "tulmo.map", m));
  EXPECT_EQ(m.bytes, 22416u);
  EXPECT_EQ(m.nosys, 11);
  EXPECT_EQ(m.noseg, 500);
  // The listing keeps both steps' reports.
  const std::string lst = ReadFile(dir.Path() / "pirsel.lst");
  EXPECT_NE(lst.find("Step 1 completed"), std::string::npos);
  EXPECT_NE(lst.find("Step 2 completed"), std::string::npos);
}

TEST_F(DefaultRun, AFailedStepLeavesNoMapThatCouldPassForItsResult) {
  Write();
  const fs::path map = dir.Path() / "tulmo.map", work = dir.Path() / "pirsel.wrk";
  ASSERT_EQ(RunStep1(dir.Path()).code, 0);
  ASSERT_EQ(RunStep2(dir.Path()).code, 0);

  // Step 1 on a cut input removes the earlier map and work file before it fails.
  const std::string text = ReadFile(dir.Path() / "pirsel.inp");
  WriteFile(dir.Path() / "pirsel.inp", text.substr(0, text.size() / 2));
  StepResult s = RunStep1(dir.Path());
  EXPECT_EQ(s.code, 1);
  EXPECT_EQ(s.err.rfind("corvix1: pirsel.inp:", 0), 0u) << s.err;
  EXPECT_FALSE(fs::exists(map));
  EXPECT_FALSE(fs::exists(work));
  EXPECT_NE(ReadFile(dir.Path() / "pirsel.lst").find("ERROR: "), std::string::npos);

  // Step 2 on a damaged work file: refused, and an old map is gone.
  WriteFile(dir.Path() / "pirsel.inp", text);
  ASSERT_EQ(RunStep1(dir.Path()).code, 0);
  std::string bytes = ReadFile(work);
  bytes[bytes.size() / 2] ^= 0x5a;
  WriteFile(work, bytes);
  WriteFile(map, std::string(22416, '\0'));
  s = RunStep2(dir.Path());
  EXPECT_EQ(s.code, 1);
  EXPECT_NE(s.err.find("damaged"), std::string::npos) << s.err;
  EXPECT_FALSE(fs::exists(map));
  EXPECT_FALSE(fs::exists(dir.Path() / "tulmo.map.tmp"));

  // Step 2 without a work file is a file error.
  fs::remove(work);
  s = RunStep2(dir.Path());
  EXPECT_EQ(s.code, 2);
  EXPECT_FALSE(fs::exists(map));
}

TEST_F(DefaultRun, CommandLinesAreCheckedAndTheWorkFileNameMayCarryItsExtension) {
  Write();
  struct Case {
    int step;
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {
      {1, {}, 64},
      {1, {"pirsel.inp", "-x"}, 64},
      {1, {"pirsel.inp", "other.inp"}, 64},
      {1, {"missing.inp", "-np"}, 2},
      {1, {"pirsel.inp"}, 0},
      {2, {}, 64},
      {2, {"pirsel", "-q"}, 64},
      {2, {"pirsel.wrk"}, 0},
      {2, {"pirsel.inp", "-np"}, 0},
  };
  for (const Case& c : cases) {
    const StepResult r = c.step == 1 ? RunStep1(dir.Path(), c.args) : RunStep2(dir.Path(), c.args);
    std::string shown;
    for (const auto& a : c.args) shown += " " + a;
    EXPECT_EQ(r.code, c.code) << "step " << c.step << shown << ": " << r.err;
    if (c.code == 64) {
      EXPECT_NE(r.err.find("usage"), std::string::npos) << shown;
    }
  }
  EXPECT_TRUE(fs::exists(dir.Path() / "tulmo.map"));
}

// Step 1 starts the listing afresh and step 2 adds to it, run after run. A listing with a second
// name (a hard link) is rewritten in place, so the other name shows the new report too.
TEST_F(DefaultRun, StepOneRewritesTheListingAndStepTwoAddsToIt) {
  Write();
  const fs::path lst = dir.Path() / "pirsel.lst";
  auto count = [&](const std::string& what) {
    const std::string text = ReadFile(lst);
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(RunStep1(dir.Path()).code, 0);
    EXPECT_EQ(count("Step 1 completed"), 1);
    EXPECT_EQ(count("Step 2 completed"), 0);
    ASSERT_EQ(RunStep2(dir.Path()).code, 0);
    EXPECT_EQ(count("Step 1 completed"), 1);
    EXPECT_EQ(count("Step 2 completed"), 1);
  }
  const fs::path other = dir.Path() / "kept.lst";
  fs::create_hard_link(lst, other);
  ASSERT_EQ(RunStep1(dir.Path()).code, 0);
  EXPECT_EQ(count("Step 2 completed"), 0);
  EXPECT_EQ(ReadFile(other), ReadFile(lst));
}

// A full disk, made by pointing the file a step writes at /dev/full: the step says which file
// and the system's reason, stops with the file error status and leaves no result behind; once
// there is room again the same step runs.
TEST_F(DefaultRun, AFullDiskIsReportedWithTheSystemsReasonAndLeavesNoResult) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  struct Case {
    int step;
    const char* full;     // the file that meets the full disk
    const char* product;  // what the step must not leave
  };
  const Case cases[] = {{1, "pirsel.wrk.tmp", "pirsel.wrk"},
                        {1, "pirsel.lst", "pirsel.wrk"},
                        {2, "tulmo.map.tmp", "tulmo.map"},
                        {2, "pirsel.lst", "tulmo.map"}};
  const std::string reason = std::strerror(ENOSPC);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("step ") + std::to_string(c.step) + ", " + c.full);
    Write();
    if (c.step == 2) {
      ASSERT_EQ(RunStep1(dir.Path()).code, 0);
    }
    const fs::path full = dir.Path() / c.full;
    fs::remove(full);
    fs::create_symlink("/dev/full", full);
    const StepResult r = c.step == 1 ? RunStep1(dir.Path()) : RunStep2(dir.Path());
    EXPECT_EQ(r.code, 2);
    const std::string said = std::string("cannot write '") + c.full + "': " + reason;
    EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("write error"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.Path() / c.product));
    // A temporary file on the full disk is cleared away with what was written to it.
    if (std::string(c.full).ends_with(".tmp")) {
      EXPECT_FALSE(fs::is_symlink(full));
      EXPECT_NE(ReadFile(dir.Path() / "pirsel.lst").find("ERROR: " + said), std::string::npos);
    }
    fs::remove(full);
    const StepResult again = c.step == 1 ? RunStep1(dir.Path()) : RunStep2(dir.Path());
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_TRUE(fs::exists(dir.Path() / c.product));
  }
}

// Round-off of a budget scales with its exchanges (a low-flow head beside marine conductances of
// 1E4 m3/s), so it is judged against them: a warning above round-off, a stop only on a wrong solve.
TEST(CheckClosure, WarnsAboveRoundOffOfTheGrossExchangeAndStopsOnlyOnAWrongSolve) {
  struct Case {
    double relative;
    bool warned, stopped;
  };
  const Case cases[] = {{0, false, false},    {1e-9, false, false}, {4e-8, true, false},
                        {1e-4, true, false},  {2e-4, false, true},  {NAN, false, true}};
  for (const Case& c : cases) {
    engine::Report report;
    bool stopped = false;
    try {
      engine::CheckClosure("Retention", 10.0253, 10.0253, c.relative, report);
    } catch (const engine::EngineError& e) {
      stopped = true;
      EXPECT_EQ(e.ExitCode(), 3);
      EXPECT_NE(std::string(e.what()).find("the Retention budget does not close"), std::string::npos) << e.what();
    }
    EXPECT_EQ(stopped, c.stopped) << c.relative;
    EXPECT_EQ(!report.warnings.empty(), c.warned) << c.relative;
  }
}

}  // namespace
