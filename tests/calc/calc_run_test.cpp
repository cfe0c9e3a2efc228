// The calculation run with a stand-in engine: the files written, the Run row, the map kept under
// the run's id, the work files removed, and every way the run stops; and one run of the real
// engine when it has been built.
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include <QPointer>
#include <QWindow>

#include "calc/calc_run.h"
#include "modelrun/engine_reading.h"
#include "platform/process/Process.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Global.h"
#include "runtime/Files.h"
#include "services/DAOConnect.h"
#include "services/DAOSupport.h"
#include "shell/MDIMain.h"
#include "shell/RunLeftovers.h"
#include "tests/calc/calc_fixture.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WorkDir;
using testsupport::WriteFile;
using namespace calctest;

// While alive, no file of the process grows past `bytes`: as a disk that is full from that size on.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes, sighandler_t onExcess = SIG_IGN) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = signal(SIGXFSZ, onExcess);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  sighandler_t oldSignal_{};
};

TEST_F(CalcTest, RunRecordsTheRunAndKeepsTheMapUnderItsId) {
  const std::string map = ReadableMap();
  FakeEngine engine = WorkingEngine(map);
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("INTERMEDIATE");
  w.lvEmissions->SetSelectedItem(w.lvEmissions->Item(2));
  w.lvEmissions_Click();
  const std::string before = db.Scalar("SELECT COUNT(*) FROM Run");
  // The engine's work files go by their names; another program's file that only ends alike stays.
  WriteFile(WorkDir() / "pirsel.wrk.tmp", "half");
  WriteFile(WorkDir() / "survey.wrk", "not the engine's");
  w.cmdRun_Click();

  EXPECT_EQ(engine.commands, (std::vector<std::string>{"corvix1 pirsel.inp -np", "tulmo pirsel"}));
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"Checking input data. All ok: True", "Calculating hydrodynamics"}));
  EXPECT_TRUE(vb::FileExists("pirsel.inp"));
  EXPECT_TRUE(vb::FileExists("test.vol"));
  const int32_t id = modTulmo::CurrentRun.RunID;
  ASSERT_GT(id, 0);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), std::to_string(std::stoi(before) + 1));
  const std::string where = " FROM Run WHERE RunID = " + std::to_string(id);
  EXPECT_EQ(db.Scalar("SELECT CorvixID" + where), "1");
  EXPECT_EQ(db.Scalar("SELECT TulmoVersion" + where), modTulmo::RunVersionText());
  EXPECT_EQ(db.Scalar("SELECT CompoundID" + where), "1");
  EXPECT_EQ(db.Scalar("SELECT EmisID" + where), "2");
  EXPECT_EQ(db.Scalar("SELECT EnvirID" + where), std::to_string(modTulmo::CalcSelection.EstuaryID));
  const std::string prefix = modTulmo::CurrentCompound.Cmpdescr + " " + modTulmo::CurrentEstuary.Description + " " +
                             modTulmo::CurrentEmission.Description + " ";
  const std::string description = db.Scalar("SELECT RunDescription" + where);
  EXPECT_EQ(description.substr(0, prefix.size()), prefix);
  EXPECT_GT(description.size(), prefix.size() + 9);  // a date follows
  EXPECT_NE(db.Scalar("SELECT RunDate" + where), "NULL");

  EXPECT_EQ(ReadFile(WorkDir() / (std::to_string(id) + ".map")), map);
  EXPECT_FALSE(fs::exists(WorkDir() / "tulmo.map"));
  EXPECT_FALSE(fs::exists(WorkDir() / "pirsel.wrk"));
  EXPECT_FALSE(fs::exists(WorkDir() / "pirsel.wrk.tmp"));
  EXPECT_EQ(ReadFile(WorkDir() / "survey.wrk"), "not the engine's");
  EXPECT_NE(ChildForms::GlobalIfLoaded(ChildForms::Kind::Result), nullptr);
  EXPECT_EQ(w.MousePointer(), 0);
  EXPECT_TRUE(w.cmdRun->isEnabled());
}

struct FailureCase {
  const char* name;
  std::function<void(FakeEngine&)> breakIt;
  std::vector<std::string> prompts;
};

TEST_F(CalcTest, FailedEngineStepsRecordNothingAndSayWhy) {
  const std::string input = "Checking input data. All ok: True";
  const std::string hydro = "Calculating hydrodynamics";
  const std::string halted = "Calculation NOT succeeded, execution halted";
  const std::string reason = halted + "\r\n";
  const auto mapOf = [](std::string bytes) {
    return [bytes](FakeEngine& e) { e.actions["tulmo"] = [bytes] { WriteFile(WorkDir() / "tulmo.map", bytes); return Ok(); }; };
  };
  const FailureCase cases[] = {
      {"empty map", mapOf(""), {input, hydro, "Checking calculation results", halted}},
      {"no map", [](FakeEngine& e) { e.actions["tulmo"] = Ok; }, {input, hydro, "Checking calculation results", halted}},
      // A map that the result window cannot read is no run either.
      {"seven bytes", mapOf("7 bytes"),
       {input, hydro, reason + "The result map 'tulmo.map' holds 7 bytes, too few for its header"}},
      {"cut map", mapOf(ReadableMap().substr(0, 22415)),
       {input, hydro, reason + "The result map 'tulmo.map' holds 22415 bytes where its header needs 22416"}},
      {"absurd header", mapOf(ReadableMap().replace(160, 4, std::string("\xff\xff\xff\x7f", 4))),
       {input, hydro, reason + "The result map 'tulmo.map' gives 2147483647 substances and 500 segments"}},
      // Maps that the reader or the map view refuses are refused before a row, by the same reading.
      {"no segment", mapOf(testsupport::ResultMap(0, [](int, int) { return 1.0f; })),
       {input, hydro, reason + "The result map 'tulmo.map' gives a total cell area of 0"}},
      {"a value that is no number", mapOf(testsupport::ResultMap(500, [](int k, int s) { return k == 2 && s == 3 ? NAN : 1.0f; })),
       {input, hydro, reason + "The result map 'tulmo.map' gives no number for substance 2 of segment 3"}},
      {"an infinite marine value", mapOf(ReadableMap().replace(22392 + 8, 4, std::string("\x00\x00\x80\x7f", 4))),
       {input, hydro, reason + "The result map 'tulmo.map' gives no number for a marine value"}},
      {"every cell area 0", mapOf(testsupport::ResultMap(500, [](int k, int) { return k == 10 ? 0.0f : 1.0f; })),
       {input, hydro, reason + "The result map 'tulmo.map' gives a total cell area of 0"}},
      {"fewer than 500 segments", mapOf(testsupport::ResultMap(480, [](int, int) { return 1.0f; })),
       {input, hydro, reason + "The result map 'tulmo.map' gives 480 segments where a run has 500"}},
      {"a negative concentration", mapOf(testsupport::ResultMap(500, [](int k, int s) { return k == 1 && s == 7 ? -0.5f : 1.0f; })),
       {input, hydro, reason + "The result map 'tulmo.map' gives -0.5 for substance 1 of segment 7, below 0"}},
      // The engine's own first error line says which field to mend.
      {"first step refuses",
       [](FakeEngine& e) {
         e.actions["corvix1"] = [] { return Refused(1, "corvix1: constant 'KPOC' holds the no-value marker -99999\nmore\n"); };
       },
       {input, reason + "corvix1: constant 'KPOC' holds the no-value marker -99999"}},
      {"second step refuses in its listing",
       [](FakeEngine& e) {
         e.actions["tulmo"] = [] {
           WriteFile(WorkDir() / "pirsel.lst", "Tulmo engine, step 2\r\nERROR: load 'Sea' carries salinity 3\r\nERROR: two\r\n");
           return Refused(1);
         };
       },
       {input, hydro, reason + "load 'Sea' carries salinity 3"}},
      {"first step fails silently", [](FakeEngine& e) { e.actions["corvix1"] = [] { return Refused(1); }; },
       {input, reason + "'corvix1 pirsel.inp -np' ended with exit status 1"}},
      {"second step missing", [](FakeEngine& e) { e.actions.erase("tulmo"); }, {input, hydro, reason + "not found"}},
      // A map that a second step fails beside is not this run's result.
      {"second step fails after writing",
       [](FakeEngine& e) { e.actions["tulmo"] = [] { WriteFile(WorkDir() / "tulmo.map", ReadableMap()); return Refused(3, "tulmo: cut\n"); }; },
       {input, hydro, reason + "tulmo: cut"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A map or a listing left from an earlier run must not pass for this one's.
    WriteFile(WorkDir() / "tulmo.map", "OLD");
    WriteFile(WorkDir() / "pirsel.lst", "ERROR: an earlier run's reason\r\n");
    FakeEngine engine = WorkingEngine();
    c.breakIt(engine);
    process::ScopedRunner scope(engine);
    boxes.Clear();
    frmCalc& w = Open("EASY");
    const std::string before = db.Scalar("SELECT COUNT(*) FROM Run");
    w.cmdRun_Click();
    // The last message says that nothing was recorded.
    std::vector<std::string> prompts = c.prompts;
    prompts.back() += "\r\nNo run was recorded.";
    EXPECT_EQ(Prompts(), prompts);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), before);
    EXPECT_EQ(ChildForms::GlobalIfLoaded(ChildForms::Kind::Result), nullptr);
    EXPECT_EQ(w.MousePointer(), 0);
    EXPECT_TRUE(w.isEnabled());
    w.Unload();
  }
}

TEST_F(CalcTest, AnInputFileThatCannotBeWrittenStopsBeforeTheEngine) {
  FakeEngine engine = WorkingEngine();
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  fs::create_directory(WorkDir() / "pirsel.inp");
  w.cmdRun_Click();
  EXPECT_TRUE(engine.commands.empty());
  const std::vector<std::string> prompts = Prompts();
  ASSERT_EQ(prompts.size(), 3u);
  EXPECT_NE(prompts[0].find("PrintCorvixInputFile"), std::string::npos) << prompts[0];
  EXPECT_NE(prompts[0].find("'pirsel.inp': Is a directory"), std::string::npos) << prompts[0];
  EXPECT_EQ(prompts[1], "Checking input data. All ok: False");
  EXPECT_EQ(prompts[2], "Calculation NOT succeeded, execution halted\r\nNo run was recorded.");
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
  EXPECT_EQ(w.MousePointer(), 0);
}

// A compound whose molecular mass the compound editor stored as "0" or "-0", or an import left
// without one, is refused before the engine, by the compound's name and the field's caption: no
// division by zero blamed on the program, no input file for the engine, no run recorded.
TEST_F(CalcTest, AMolecularMassTheInputCannotTakeIsNamedBeforeTheEngine) {
  for (const char* mass : {"0", "-0.0", "NULL"}) {
    SCOPED_TRACE(mass);
    boxes.Clear();
    FakeEngine engine = WorkingEngine();
    process::ScopedRunner scope(engine);
    fs::remove(WorkDir() / "pirsel.inp");
    db.Raw(std::string("UPDATE Compounds SET CmpMolmass = ") + mass + " WHERE CmpID = 1");
    frmCalc& w = Open("EASY");
    w.cmdRun_Click();
    EXPECT_TRUE(engine.commands.empty());
    const std::vector<std::string> prompts = Prompts();
    ASSERT_EQ(prompts.size(), 3u) << testing::PrintToString(prompts);
    EXPECT_EQ(prompts[0], std::string("The compound 'Lindane (gamma-HCH)'") +
                              (std::string(mass) == "NULL" ? " has no value for: Molecular mass."
                                                           : ": Molecular mass 0 g/mol must be above 0.") +
                              "\r\nGive each one a value the calculation can take in the record's editor and "
                              "calculate again.");
    EXPECT_EQ(prompts[0].find("Division by zero"), std::string::npos);
    EXPECT_EQ(prompts[1], "Checking input data. All ok: False");
    EXPECT_EQ(prompts[2], "Calculation NOT succeeded, execution halted\r\nNo run was recorded.");
    EXPECT_FALSE(fs::exists(WorkDir() / "pirsel.inp"));
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
    w.Unload();
  }
}

// A grid file that cannot be written is named with the system's reason, and the halt says that
// nothing was recorded.
TEST_F(CalcTest, GridFilesThatCannotBeWrittenAreNamedWithTheSystemsReason) {
  FakeEngine engine = WorkingEngine();
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  fs::create_directory(WorkDir() / "test.vol");
  w.cmdRun_Click();
  EXPECT_TRUE(engine.commands.empty());
  std::vector<std::string> prompts = Prompts();
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_NE(prompts[0].find("Path/File access error, 'test.vol': Is a directory"), std::string::npos) << prompts[0];
  EXPECT_EQ(prompts[1], "The grid files of the estuary could not be written, execution halted\r\nNo run was recorded.");
  fs::remove(WorkDir() / "test.vol");

  // A disk that is full from the start.
  boxes.Clear();
  {
    FileSizeLimit full(100);
    w.cmdRun_Click();
  }
  prompts = Prompts();
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_NE(prompts[0].find("Path/File access error, 'test."), std::string::npos) << prompts[0];
  EXPECT_NE(prompts[0].find("': File too large"), std::string::npos) << prompts[0];
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
}

TEST_F(CalcTest, PickedRecordsDeletedSincePickingStopBeforeTheEngine) {
  struct Case {
    const char* sql;
    const char* message;
  } cases[] = {
      {"DELETE FROM Compounds WHERE CmpID = 1", "The compound with id 1 was not found, execution halted"},
      {"DELETE FROM Emission WHERE EmissionID = 1", "The emission with id 1 was not found, execution halted"},
      // The estuary is named as the others are, not as grid files that could not be written.
      {"DELETE FROM Environment WHERE Type = 'defaultavg'", "The estuary with id * was not found, execution halted"},
  };
  // One after the other on the same database: each case picks the first rows still there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    FakeEngine engine = WorkingEngine();
    process::ScopedRunner scope(engine);
    boxes.Clear();
    frmCalc& w = Open("EASY");
    std::string message = c.message;
    if (const auto star = message.find('*'); star != std::string::npos)
      message.replace(star, 1, std::to_string(modTulmo::CalcSelection.EstuaryID));
    db.Raw(c.sql);
    w.cmdRun_Click();
    EXPECT_TRUE(engine.commands.empty());
    ASSERT_EQ(boxes.boxes().size(), 1u) << testing::PrintToString(Prompts());
    EXPECT_EQ(boxes.boxes().back().prompt, message + "\r\nNo run was recorded.");
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
    w.Unload();
  }
}

// A picked record that is there but cannot be read is named as such, after the box that says
// which column holds what; it is never called missing.
TEST_F(CalcTest, APickedRecordThatCannotBeReadStopsBeforeTheEngine) {
  struct Case {
    const char* sql;
    const char* named;
    const char* message;
  } cases[] = {
      {"UPDATE Compounds SET CmpMolmass = 'abc' WHERE CmpID = 1", "its column CmpMolmass holds \"abc\"",
       "The compound with id 1 could not be read, execution halted"},
      {"UPDATE Compounds SET CmpKow = 1e39 WHERE CmpID = 1", "its column CmpKow holds a number",
       "The compound with id 1 could not be read, execution halted"},
      {"UPDATE Emission SET Load1 = 'abc' WHERE EmissionID = 1", "its column Load1 holds \"abc\"",
       "The emission with id 1 could not be read, execution halted"},
  };
  db.Raw("CREATE TABLE keptc AS SELECT * FROM Compounds WHERE CmpID = 1;"
         " CREATE TABLE kepte AS SELECT * FROM Emission WHERE EmissionID = 1;");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    db.Raw("DELETE FROM Compounds WHERE CmpID = 1; INSERT INTO Compounds SELECT * FROM keptc;"
           " DELETE FROM Emission WHERE EmissionID = 1; INSERT INTO Emission SELECT * FROM kepte;");
    FakeEngine engine = WorkingEngine();
    process::ScopedRunner scope(engine);
    boxes.Clear();
    frmCalc& w = Open("EASY");
    db.Raw(c.sql);
    w.cmdRun_Click();
    EXPECT_TRUE(engine.commands.empty());
    ASSERT_EQ(boxes.boxes().size(), 2u) << testing::PrintToString(Prompts());
    EXPECT_NE(Prompts()[0].find(" record 1 could not be read: " + std::string(c.named)), std::string::npos)
        << Prompts()[0];
    EXPECT_EQ(Prompts()[1], c.message + std::string("\r\nNo run was recorded."));
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
    w.Unload();
  }
}

// A stored estuary that the editor would not store is refused with its reason, and the run says
// so, not that grid files could not be written; one below the editor's floors runs at them.
TEST_F(CalcTest, AStoredEstuaryIsHeldToTheEditorsFloorsOrRefusedWithItsReason) {
  const struct {
    const char* set;
    const char* reason;  // empty: the run goes on
  } cases[] = {
      {"WidthAtX = WidthMouth", "Width at X (* m) must be less than the width at mouth (* m): the estuary narrows upstream"},
      {"DispersionOption = 1, DispersionX1 = 5, DispersionX2 = 15, DispersionSalinity1 = SalinitySea,"
       " DispersionSalinity2 = 1",
       "Salinity S1 (*) must be less than the salinity at mouth (*)"},
      {"FlowRiverAvg = -5", "River flow (-5 m3/s) should not be negative"},
      {"FlowRiverAvg = 0, TideAvg = 0", ""},
      {"FlowRiverAvg = 0.001", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    FakeEngine engine = WorkingEngine();
    process::ScopedRunner scope(engine);
    frmCalc& w = Open("EASY");
    const std::string id = std::to_string(modTulmo::CalcSelection.EstuaryID);
    db.Raw("CREATE TABLE IF NOT EXISTS kept AS SELECT * FROM Environment WHERE ID = " + id + ";"
           " UPDATE Environment SET " + std::string(c.set) + " WHERE ID = " + id);
    boxes.Clear();
    w.cmdRun_Click();
    const std::vector<std::string> prompts = Prompts();
    if (*c.reason == 0) {
      EXPECT_EQ(engine.commands.size(), 2u) << testing::PrintToString(prompts);
      EXPECT_GT(modTulmo::CurrentRun.RunID, 0);
    } else {
      EXPECT_TRUE(engine.commands.empty());
      ASSERT_EQ(prompts.size(), 2u) << testing::PrintToString(prompts);
      const std::string reason = c.reason, head = reason.substr(0, reason.find('*'));
      EXPECT_EQ(prompts[0].substr(0, head.size()), head) << prompts[0];
      EXPECT_EQ(prompts[1], "The estuary cannot be laid out as a grid, execution halted\r\nNo run was recorded.");
      EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
    }
    db.Raw("DELETE FROM Environment WHERE ID = " + id + "; INSERT INTO Environment SELECT * FROM kept;");
    w.Unload();
  }
}

TEST_F(CalcTest, MissingFoodChainDetailSetStopsBeforeTheEngine) {
  FakeEngine engine = WorkingEngine();
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  db.Raw("DELETE FROM AdvancedDetail");
  w.cmdRun_Click();
  EXPECT_TRUE(engine.commands.empty());
  EXPECT_EQ(Prompts(), std::vector<std::string>{
                          "The food-chain detail set 1 was not found, execution halted\r\nNo run was recorded."});
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
}

TEST_F(CalcTest, AMapThatCannotBeKeptLeavesNoRunRecorded) {
  const std::string map = ReadableMap();
  FakeEngine engine = WorkingEngine(map);
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  // The copy under the new run's id cannot be made: a folder holds that name.
  const std::string next = db.Scalar("SELECT COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'Run'), 0) + 1");
  fs::create_directory(WorkDir() / (next + ".map"));
  const int32_t before = modTulmo::CurrentRun.RunID;
  w.cmdRun_Click();
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
  EXPECT_EQ(modTulmo::CurrentRun.RunID, before);
  EXPECT_EQ(ReadFile(WorkDir() / "tulmo.map"), map);  // the result is not lost
  EXPECT_FALSE(fs::exists(WorkDir() / (next + ".map.tmp")));
  EXPECT_EQ(ChildForms::GlobalIfLoaded(ChildForms::Kind::Result), nullptr);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().prompt, "The result map could not be kept as '" + next + ".map' ('" + next +
                                             ".map': Is a directory), execution halted. The result stays in "
                                             "'tulmo.map'.\r\nNo run was recorded.");
}

// An earlier map that cannot be deleted stops the run in those words; in a working folder that
// cannot be written, where the system refuses before it looks for the name, the folder is named.
TEST_F(CalcTest, AnOldMapThatCannotBeDeletedOrAReadOnlyFolderStopsTheRunSayingWhich) {
  FakeEngine engine = WorkingEngine();
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  fs::create_directories(WorkDir() / "tulmo.map" / "x");
  w.cmdRun_Click();
  EXPECT_TRUE(engine.commands.empty());
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().prompt,
            "The result map 'tulmo.map' of an earlier run could not be deleted (Is a directory), execution "
            "halted\r\nNo run was recorded.");
  fs::remove_all(WorkDir() / "tulmo.map");

  if (!testsupport::CanMountReadOnly(WorkDir())) GTEST_SKIP() << "no read-only mount can be made here";
  const std::string said = "The working folder '" + fs::current_path().string() +
                           "' cannot be written (Read-only file system), execution halted\r\nNo run was recorded.";
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        // The folder turns read-only once the input files are written, as the run starts the engine.
        std::vector<std::string> prompts;
        bool mounted = false;
        ui::SetMsgBoxSink([&](const std::string& prompt, int, const std::string&) {
          prompts.push_back(prompt);
          if (prompt.rfind("Checking input data", 0) == 0) mounted = testsupport::MountReadOnlyHere(WorkDir());
          return ui::vbOK;
        });
        w.cmdRun_Click();
        for (const std::string& p : prompts) std::fprintf(stderr, "%s\n", p.c_str());
        _exit(mounted && engine.commands.empty() && !prompts.empty() && prompts.back() == said ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(CalcTest, ADiskThatFillsDuringTheCopyLeavesNoRowAndNoCutMapAndSaysWhy) {
  // The database stays far below the limit; the map's copy runs into it.
  const rlim_t limit = 8u << 20;
  ASSERT_LT(fs::file_size(db.file()), limit / 2);
  const std::string map = ReadableMap(2 * limit);
  FakeEngine engine = WorkingEngine(map);
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  const std::string next = db.Scalar("SELECT COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'Run'), 0) + 1");
  // The disk fills once the engine has written its map.
  std::optional<FileSizeLimit> full;
  engine.actions["tulmo"] = [&] {
    WriteFile(WorkDir() / "tulmo.map", map);
    full.emplace(limit);
    return Ok();
  };
  w.cmdRun_Click();
  full.reset();
  EXPECT_FALSE(fs::exists(WorkDir() / (next + ".map")));
  EXPECT_FALSE(fs::exists(WorkDir() / (next + ".map.tmp")));
  EXPECT_TRUE(ReadFile(WorkDir() / "tulmo.map") == map);  // the result is not lost
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
  EXPECT_EQ(ChildForms::GlobalIfLoaded(ChildForms::Kind::Result), nullptr);
  ASSERT_FALSE(boxes.boxes().empty());
  // The file and the system's reason, and what became of the run.
  // The file whose write failed is the temporary copy.
  EXPECT_EQ(boxes.boxes().back().prompt, "The result map could not be kept as '" + next + ".map' ('" + next +
                                             ".map.tmp': File too large), execution halted. The result stays in "
                                             "'tulmo.map'.\r\nNo run was recorded.");
}

// A program killed while it keeps the map (here by the full disk's own signal, in the middle of the
// copy) leaves no Run row behind whose map is missing.
TEST_F(CalcTest, AProgramKilledDuringTheCopyLeavesNoRowWithoutItsMap) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const rlim_t limit = 8u << 20;
  ASSERT_LT(fs::file_size(db.file()), limit / 2);
  const std::string map = ReadableMap(2 * limit);
  FakeEngine engine = WorkingEngine(map);
  engine.actions["tulmo"] = [&] {
    WriteFile(WorkDir() / "tulmo.map", map);
    new FileSizeLimit(limit, SIG_DFL);  // in the child only, which it kills
    return Ok();
  };
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  EXPECT_EXIT(w.cmdRun_Click(), testing::KilledBySignal(SIGXFSZ), "");
  // As after a restart: the row the killed program was adding is gone with it, and start-up
  // removes the half copy, so a user who never runs again keeps no stray file.
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
  const std::string half =
      db.Scalar("SELECT COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'Run'), 0) + 1") + ".map.tmp";
  ASSERT_TRUE(fs::exists(WorkDir() / half));
  RunLeftovers::Remove();
  EXPECT_FALSE(fs::exists(WorkDir() / half));
  // The next run records itself whole, over what the killed one left.
  boxes.Clear();
  FakeEngine next = WorkingEngine();
  process::ScopedRunner working(next);
  w.cmdRun_Click();
  const int32_t id = modTulmo::CurrentRun.RunID;
  ASSERT_GT(id, 0) << testing::PrintToString(Prompts());
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "1");
  EXPECT_EQ(ReadFile(WorkDir() / (std::to_string(id) + ".map")), ReadableMap());
}

// A disk that fills once the run is recorded: the result window cannot write its listings, and
// says that the run is safe and can be shown once there is space again.
TEST_F(CalcTest, ARunRecordedOnADiskThatThenFillsSaysItCanBeShownOnceSpaceIsFreed) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  FakeEngine engine = WorkingEngine();
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  // Every write to the listing meets a full disk.
  fs::create_symlink("/dev/full", WorkDir() / "Sorted.txt");
  w.cmdRun_Click();
  const int32_t id = modTulmo::CurrentRun.RunID;
  ASSERT_GT(id, 0) << testing::PrintToString(Prompts());
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "1");
  EXPECT_EQ(ReadFile(WorkDir() / (std::to_string(id) + ".map")), ReadableMap());
  const std::vector<std::string> prompts = Prompts();
  ASSERT_EQ(prompts.size(), 3u) << testing::PrintToString(prompts);
  EXPECT_EQ(prompts[2], "Error 75 (Path/File access error, 'Sorted.txt': No space left on device) in procedure "
                        "ReadMap of Module modTulmo\r\nRun " +
                            std::to_string(id) + " is recorded and can be shown once space is freed on the disk.");

  // Space freed: the same run shows.
  fs::remove(WorkDir() / "Sorted.txt");
  boxes.Clear();
  EXPECT_TRUE(modTulmo::ReadMap(id));
  EXPECT_TRUE(boxes.boxes().empty()) << testing::PrintToString(Prompts());
}

// What the engine read otherwise than the record holds is said once, after the run; its other
// warnings (the log Kow range, which the result window says, and round-off notes) are not.
TEST_F(CalcTest, TheEfficiencyTheEngineReadOtherwiseIsSaidOnceAfterTheRun) {
  FakeEngine engine = WorkingEngine();
  const auto corvix = engine.actions["corvix1"];
  engine.actions["corvix1"] = [corvix] {
    WriteFile(WorkDir() / "pirsel.lst",
              "Tulmo engine, step 1\nWarnings: 3\n"
              "WARNING: alfa = 3.9811 is read as the gill uptake efficiency 0.6 (an older estimate of 10^0.6).\n"
              "WARNING: log Kow = 3.7 lies outside 4.5 .. 8, the range of the food-chain model; the values are "
              "computed anyway.\n"
              "WARNING: water balance of segment 501 repaired by 1.2E-05 m3/s\n");
    return corvix();
  };
  const auto tulmo = engine.actions["tulmo"];
  engine.actions["tulmo"] = [tulmo] {
    // The second step repeats the warnings it was handed.
    std::string listing = ReadFile(WorkDir() / "pirsel.lst");
    WriteFile(WorkDir() / "pirsel.lst", listing + listing);
    return tulmo();
  };
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  w.cmdRun_Click();
  const int32_t id = modTulmo::CurrentRun.RunID;
  ASSERT_GT(id, 0);
  std::vector<std::string> told;
  for (const auto& b : boxes.boxes())
    if (b.prompt.find("efficiency") != std::string::npos || b.prompt.find("Kow") != std::string::npos ||
        b.prompt.find("balance") != std::string::npos)
      told.push_back(b.prompt);
  EXPECT_EQ(told, std::vector<std::string>{"Run " + std::to_string(id) +
                                           " was computed with an assimilation efficiency water of 0.6 for the "
                                           "compound '" +
                                           modTulmo::CurrentCompound.Cmpdescr +
                                           "', whose record holds 3.9811: an older estimate of the efficiency "
                                           "stored 10^0.6 = 3.9811 where it meant 0.6. The run's report shows the "
                                           "value used."});
  EXPECT_EQ(boxes.boxes().back().style, ui::vbExclamation);

  // A run whose listing holds no such warning says nothing of the kind.
  boxes.Clear();
  engine.actions["corvix1"] = corvix;
  w.cmdRun_Click();
  ASSERT_GT(modTulmo::CurrentRun.RunID, id);
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"Checking input data. All ok: True", "Calculating hydrodynamics"}));
}

// The close box or Alt+F4 on the main window while an engine step runs: the window system asks the
// window to close. That is refused, the run ends shown, and a later close is the normal one.
TEST_F(CalcTest, ClosingTheMainWindowDuringARunIsRefusedAndTheRunEndsShown) {
  gDAOConnect = std::make_unique<DAOConnect>();  // closes the database, as at the end of the program
  MDIMain& main = ui::Global<MDIMain>();
  main.Show();
  ASSERT_NE(main.windowHandle(), nullptr);
  FakeEngine engine = WorkingEngine();
  const auto tulmo = engine.actions["tulmo"];
  bool aliveDuringTheStep = false;
  engine.actions["tulmo"] = [&] {
    main.windowHandle()->close();
    ui::DoEvents();
    aliveDuringTheStep = main.isVisible() && ui::IsLoaded(&main) && gDatabase && gDatabase->IsOpen();
    return tulmo();
  };
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  w.cmdRun_Click();
  EXPECT_TRUE(aliveDuringTheStep);
  EXPECT_TRUE(main.isVisible());
  ASSERT_TRUE(gDatabase && gDatabase->IsOpen());
  const int32_t id = modTulmo::CurrentRun.RunID;
  ASSERT_GT(id, 0) << testing::PrintToString(Prompts());
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run WHERE RunID = " + std::to_string(id)), "1");
  EXPECT_NE(ChildForms::GlobalIfLoaded(ChildForms::Kind::Result), nullptr);

  // Once the run is over the close box closes the program's way: children first, then the database.
  QPointer<MDIMain> gone(&main);
  main.windowHandle()->close();
  ui::DoEvents();
  ui::FlushDeletes();
  EXPECT_EQ(ChildForms::GlobalIfLoaded(ChildForms::Kind::Result), nullptr);
  EXPECT_TRUE(gone.isNull() || !ui::IsLoaded(gone.data()));
  EXPECT_EQ(gDatabase, nullptr);
  gDAOConnect.reset();
}

TEST_F(CalcTest, PicksChangedWhileTheEngineRunsAreNotRecordedForThisRun) {
  FakeEngine engine = WorkingEngine();
  const auto corvix = engine.actions["corvix1"];
  engine.actions["corvix1"] = [corvix] {
    // As "View details" and the editors it opens do: other ids picked, other records current.
    modTulmo::CalcSelection.CompoundID = 2;
    modTulmo::CalcSelection.EmissionID = 3;
    modTulmo::GetData(2);
    modTulmo::GetEmissionData(3);
    return corvix();
  };
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  const std::string compound = modTulmo::CurrentCompound.Cmpdescr;
  const std::string estuary = modTulmo::CurrentEstuary.Description;
  const std::string emission = modTulmo::CurrentEmission.Description;
  w.cmdRun_Click();
  const std::string where = " FROM Run WHERE RunID = " + std::to_string(modTulmo::CurrentRun.RunID);
  EXPECT_EQ(db.Scalar("SELECT CompoundID" + where), "1");
  EXPECT_EQ(db.Scalar("SELECT EmisID" + where), "1");
  EXPECT_EQ(db.Scalar("SELECT RunDescription" + where).rfind(compound + " " + estuary + " " + emission + " ", 0), 0u);
}

TEST_F(CalcTest, RunComputesWithThePickedRecordsWhateverWasLoadedSince) {
  FakeEngine engine = WorkingEngine();
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("INTERMEDIATE");
  w.lvCompounds->SetSelectedItem(w.lvCompounds->Item(2));
  w.lvCompounds_Click();
  const std::string compound = modTulmo::CurrentCompound.Cmpdescr;
  const int32_t estuary = modTulmo::CalcSelection.EstuaryID;
  const std::string estuaryName = modTulmo::CurrentEstuary.Description;
  // As the result window does when it shows another run: other records become current.
  modTulmo::GetData(1);
  modTulmo::GetEnvironmentData(std::stoi(w.lvEstuary->Item(2)->Text()));
  modTulmo::CurrentRun.EnvirID = modTulmo::CalcSelection.EstuaryID + 1;
  ASSERT_NE(modTulmo::CurrentCompound.Cmpdescr, compound);
  w.cmdRun_Click();
  const std::string where = " FROM Run WHERE RunID = " + std::to_string(modTulmo::CurrentRun.RunID);
  EXPECT_EQ(db.Scalar("SELECT CompoundID" + where), "2");
  EXPECT_EQ(db.Scalar("SELECT EnvirID" + where), std::to_string(estuary));
  EXPECT_EQ(db.Scalar("SELECT RunDescription" + where).rfind(compound + " " + estuaryName + " ", 0), 0u);
  EXPECT_EQ(modTulmo::CurrentEstuary.Description, estuaryName);
}

// A gill uptake efficiency above 1, which the engine would refuse, is named by the compound's field
// before the engine starts; the estimator's old 10^0.6 still runs, read as 0.6 with a warning in the
// listing.
TEST_F(CalcTest, RealEngineRefusesAnEfficiencyAboveOneByName) {
  const fs::path bin = testsupport::BinaryDir() / "bin";
  if (!fs::exists(bin / "corvix1") || !fs::exists(bin / "tulmo")) GTEST_SKIP() << "engine not built";
  db.Raw("UPDATE Compounds SET AlphaWater = 2.5 WHERE CmpID = 1");
  frmCalc& w = Open("EASY");
  w.cmdRun_Click();
  const std::vector<std::string> prompts = Prompts();
  ASSERT_EQ(prompts.size(), 3u) << testing::PrintToString(prompts);
  EXPECT_EQ(prompts[0].rfind("The compound 'Lindane (gamma-HCH)': Alpha Water 2.5 must lie in 0 .. 1.\r\n", 0), 0u)
      << prompts[0];
  EXPECT_EQ(prompts[2], "Calculation NOT succeeded, execution halted\r\nNo run was recorded.");
  EXPECT_FALSE(fs::exists(WorkDir() / "pirsel.lst"));
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
  w.Unload();

  boxes.Clear();
  db.Raw("UPDATE Compounds SET AlphaWater = 3.9811 WHERE CmpID = 1");
  frmCalc& again = Open("EASY");
  again.cmdRun_Click();
  ASSERT_GT(modTulmo::CurrentRun.RunID, 0) << testing::PrintToString(Prompts());
  EXPECT_NE(ReadFile(WorkDir() / "pirsel.lst").find("read as the gill uptake efficiency 0.6"), std::string::npos);
  // The engine's own warning reaches the user, with the value it computed with, which is the one
  // the report prints.
  const std::vector<std::string> said = Prompts();
  ASSERT_EQ(said.size(), 3u) << testing::PrintToString(said);
  EXPECT_EQ(said[2].rfind("Run " + std::to_string(modTulmo::CurrentRun.RunID) +
                              " was computed with an assimilation efficiency water of 0.6 for the compound '",
                          0),
            0u)
      << said[2];
  EXPECT_NE(said[2].find("whose record holds 3.9811:"), std::string::npos) << said[2];
  EXPECT_EQ(modTulmo::EngineAlfa(modTulmo::CurrentCompound.Alphawater, modTulmo::CurrentCompound.Cmpistype), 0.6);
}

TEST_F(CalcTest, RealEngineRunsTheDefaultEstuary) {
  const fs::path bin = testsupport::BinaryDir() / "bin";
  if (!fs::exists(bin / "corvix1") || !fs::exists(bin / "tulmo")) GTEST_SKIP() << "engine not built";
  // A description with a line break and a tab, as an import may bring, does not break the title.
  db.Raw("UPDATE Compounds SET CmpDescr = 'two' || char(13) || char(10) || 'lines' || char(9) || 'tab' WHERE CmpID = 1");
  frmCalc& w = Open("EASY");
  w.cmdRun_Click();
  const int32_t id = modTulmo::CurrentRun.RunID;
  ASSERT_GT(id, 0) << testing::PrintToString(Prompts());
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run WHERE RunID = " + std::to_string(id)), "1");
  EXPECT_FALSE(fs::exists(WorkDir() / "tulmo.map"));
  EXPECT_TRUE(modTulmo::ReadMap(id));
}

}  // namespace
