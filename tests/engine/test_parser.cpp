// The input reader on the application's own file (the golden default scenario): every fault gets its line, column, block and
// a message naming the item; accepted variants give the same problem as the canonical text.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "EngineCase.h"
#include "InputFile.h"
#include "engine/GridFiles.h"
#include "engine/Lexer.h"
#include "engine/Messages.h"
#include "engine/Numbers.h"
#include "engine/Text.h"
#include "engine/WorkFile.h"
#include "tests/support/ReadOnlyFolder.h"

namespace fs = std::filesystem;
using namespace fixture;

namespace {

// Each test gets its own folder and an editable copy of the golden input. RunWith copies the
// golden files into the folder first and only then overwrites pirsel.inp, so the written text
// replaces the golden copy rather than being replaced by it. Every run therefore differs from the
// golden set only in the input.
struct Parser : ::testing::Test {
  // Runs within one test share this folder, so a later run sees any file an earlier run left
  // unless that file is overwritten.
  TempDir dir;
  // Tests edit this object through SetConstant, SetLine or RemoveConstant, and Text() returns the
  // edited text for RunWith.
  InputFile input{GoldenDir() / "pirsel.inp"};
  std::string Text() const { return input.Text(); }
  StepResult RunWith(const std::string& text) {
    CopyGolden(dir.Path());
    WriteFile(dir.Path() / "pirsel.inp", text);
    return RunStep1(dir.Path());
  }
};

// The line numbers below are those of the application's layout.
TEST_F(Parser, TheGoldenInputHasTheApplicationsLineLayout) {
  // The unedited InputFile must reproduce the golden file byte for byte; otherwise editing through
  // it would change more than the edited item.
  const std::string t = Text();
  EXPECT_EQ(t, ReadFile(GoldenDir() / "pirsel.inp"));
  // Each anchor pins a line that the fault table or a later test replaces by number. If the golden
  // layout moved, these checks fail here instead of the faults silently hitting the wrong line.
  EXPECT_EQ(LineOf(t, 1), "200 132 ';'    ; width of input and output, comment TULMO");
  EXPECT_EQ(LineOf(t, 11), "'Lindane (gamma-HCH) - with marine box'");
  EXPECT_EQ(LineOf(t, 43), "2 3 4 5 6 7 8 9 10");
  EXPECT_EQ(LineOf(t, 93), "501");
  EXPECT_EQ(LineOf(t, 94), "  'Marine' 1  1   ;");
  EXPECT_EQ(LineOf(t, 119), "  '(7,50)' 1 486  ;");
  EXPECT_EQ(LineOf(t, 125), " 501      ; number of segments");
  // Only the leading columns are compared where the test needs no more of the line.
  EXPECT_EQ(LineOf(t, 171).substr(0, 16), "      1     1   ");
  EXPECT_EQ(LineOf(t, 176), " #5 ; delimiter for the fifth block");
  EXPECT_EQ(LineOf(t, 195), "#6 ; delimiter for the sixth block");
  EXPECT_EQ(LineOf(t, 270).substr(0, 11), "          2");
  EXPECT_EQ(LineOf(t, 317).substr(0, 18), "          3.72E+00");
  EXPECT_EQ(LineOf(t, 350), "#7 ; delimiter for the seventh block");
  EXPECT_EQ(LineOf(t, 376), " #9 ; delimiter for the ninth block");
  // The line after the ninth-block delimiter is empty; the cut test below stops at that delimiter.
  EXPECT_EQ(LineOf(t, 377), "");
}

// One malformed variant of the golden input. lines holds whole-line replacements by 1-based input
// line; a replacement may contain "\r\n" to insert lines, shifting everything below. code is the
// expected exit status: 1 for an input fault and 2 where a named file cannot be opened. message is
// searched for as a substring of stderr.
struct Fault {
  const char* name;
  std::vector<std::pair<int, std::string>> lines;  // replaced lines
  int code;
  std::string message;  // expected part of the first error line
};

TEST_F(Parser, FaultsAreReportedWithLineColumnAndItem) {
  const Fault faults[] = {
      {"missing #1", {{27, ";"}}, 1, "pirsel.inp:33:1: block 1 (identification): expected '#1' closing block 1, found '1'"},
      {"missing #5", {{176, ";"}}, 1, "pirsel.inp:179:8: block 5 (boundary conditions): expected '#5' closing block 5, found '5'"},
      {"substance count", {{21, "          3  1    ; number of active and inactive substances"}}, 1,
       "pirsel.inp:21:11: block 1 (identification): the engine computes 3 active substances"},
      {"substance roles", {{25, "3         'Tracer'"}}, 1, "pirsel.inp:23:1: block 1 (identification): the substances must be 'Salinity', 'Retention'"},
      {"area count too small", {{42, "   499 ; number of segments in area"}}, 1,
       "pirsel.inp:93:1: block 2 (timers and areas): expected a quoted name for name of area 2, found '501'"},
      {"area segment out of range", {{95, "'(7,2)'  1  600  ;"}}, 1, "pirsel.inp:95:13: block 2 (timers and areas): area '(7,2)': segment 600 is not in 1..501"},
      {"no marine area", {{94, "  'Sea' 1  1   ;"}}, 1, "no area named 'Marine'"},
      {"integer slot with a real", {{125, " 501.0      ; number of segments"}}, 1,
       "pirsel.inp:125:2: block 3 (segments): expected an integer for number of segments, found '501.0'"},
      {"missing volumes file", {{133, "'test.nov'  ; volumes file"}}, 2, "pirsel.inp:133:1: block 3 (segments): cannot open 'test.nov'"},
      {"exchange counts disagree", {{138, "   452    510      0 ; nr of exchanges in 3 directions"}}, 1,
       "test.tab:1:1: the table holds 452 511 0 exchanges, the input file says 452 510 0"},
      {"unclosed quote", {{140, "    'disp"}}, 1, "pirsel.inp:140:5: block 4 (transport): unclosed quote"},
      {"unclosed title", {{12, "'my title"}}, 1, "pirsel.inp:12:1: block 1 (identification): unclosed quote"},
      {"text after a title", {{12, "'my title' 3 ; two"}}, 1, "pirsel.inp:12:12: block 1 (identification): unexpected text '3'"},
      {"unsupported input form", {{143, "    1                ; input form 2"}}, 1,
       "pirsel.inp:143:5: block 4 (transport): exchange input form 1 is not supported (2 = table)"},
      {"boundary row cut short", {{174, "      4"}}, 1, "pirsel.inp:176:2: block 5 (boundary conditions): expected 3 values for boundary 4, found '#5'"},
      {"negative sea concentration", {{172, "      2     32.0  -1.00E-3 0.0                  ; ug/l marine south"}}, 1,
       "pirsel.inp:172:19: block 5 (boundary conditions): gamma-hexachlorocyclohexane at boundary 2 ('marine south') must not be negative"},
      {"no-value load", {{191, "       0.   0.  -9.9999E4 0.0       ; values (flow, sal, subst[g/s])"}}, 1,
       "pirsel.inp:191:17: block 6 (waste loads): gamma-hexachlorocyclohexane of load 'Site 25%' holds the no-value marker -99999"},
      {"load with flow", {{187, "       1.0 0 3.171E-5  1.0       ; scale"}, {189, "       5.   0.  0.00E0 0.0       ; values"}}, 1,
       "pirsel.inp:189:8: block 6 (waste loads): load 'marine' has a flow of 5 m3/s after scaling"},
      {"nan", {{280, "          nan             ; Water temperature"}}, 1,
       "pirsel.inp:280:11: block 7 (process parameters): expected a number for constant values, found 'nan'"},
      {"exponent without digits", {{282, "          1e             ; suspended solids zone 1"}}, 1, "pirsel.inp:282:11: block 7 (process parameters): expected a number"},
      {"two points", {{283, "          1.2.3          ; suspended solids zone 2"}}, 1, "pirsel.inp:283:11: block 7 (process parameters): expected a number"},
      {"type out of range", {{270, "          3              ; type"}}, 1,
       "pirsel.inp:270:11: block 7 (process parameters): constant 'Istype' = 3 is out of range: 1 (metal) or 2 (organic) expected"},
      {"betaprey above one", {{320, "          1.50           ; betaprey"}}, 1, "pirsel.inp:320:11: block 7 (process parameters): constant 'betaprey' = 1.5 is out of range"},
      {"zero repetition", {{355, " 0*1.0 ; scale factors"}}, 1, "pirsel.inp:355:2: block 8 (initial conditions): repetition count must be positive in '0*1.0'"},
      {"repetition without value", {{355, " 3* ; scale factors"}}, 1, "pirsel.inp:355:2: block 8 (initial conditions): repetition '3*' has no value"},
      {"repetition past the list", {{355, " 4*1.0 ; scale factors"}}, 1,
       "pirsel.inp:355:2: block 8 (initial conditions): repetition '4*1.0' runs past the end of the 3 values of initial-condition scale factors"},
      {"comment character", {{1, "200 132 ';;'    ; width"}}, 1, "pirsel.inp:1:9: the comment character must be one character"},
      {"text after the header", {{1, "200 132 ';' 5 ; width"}}, 1, "pirsel.inp:1:13: unexpected text '5'"},
      {"delimiter as comment character", {{1, "200 132 '#'    ; width"}}, 1, "pirsel.inp:1:9: the comment character must be one character other than a blank, a quote or '#', found ''#''"},
      {"huge repetition", {{355, " 99999999999*1.0 ; scale factors"}}, 1,
       "pirsel.inp:355:2: block 8 (initial conditions): repetition count in '99999999999*1.0' is larger than 10000000"},
      {"no-value scale factor", {{167, "      1.0 -99999 1.0   ; scaling factors"}}, 1,
       "pirsel.inp:167:11: block 5 (boundary conditions): boundary scale factor 2 holds the no-value marker"},
      {"parameters of a segment twice", {{342, "    2 ; overridings\r\n  5 0 0 0\r\n  5 0 0 0"}}, 1,
       "pirsel.inp:344:3: block 7 (process parameters): segment 5 is given twice"},
      {"text after the last block", {{376, " #9 ; end\r\n 5"}}, 1, "pirsel.inp:377:2: block 9 (output): unexpected text '5' after block 9"},
  };
  // Every fault starts again from the unedited golden text. Its replacements are applied in order,
  // each to the result of the previous one.
  for (const Fault& f : faults) {
    std::string t = Text();
    for (const auto& [n, line] : f.lines) t = ReplaceLine(t, n, line);
    // A stale result of an earlier run must not survive a failed one.
    WriteFile(dir.Path() / "tulmo.map", std::string(22416, 'x'));
    WriteFile(dir.Path() / "pirsel.wrk", "old");
    const StepResult r = RunWith(t);
    EXPECT_EQ(r.code, f.code) << f.name << ": " << r.err;
    // A substring search, so the "corvix1: " prefix and any further error lines do not matter.
    EXPECT_NE(r.err.find(f.message), std::string::npos) << f.name << ":\n  got      " << r.err << "  expected " << f.message;
    EXPECT_FALSE(fs::exists(dir.Path() / "tulmo.map")) << f.name;
    EXPECT_FALSE(fs::exists(dir.Path() / "pirsel.wrk")) << f.name;
    // The listing must carry the error as well, tagged "ERROR: ".
    EXPECT_NE(ReadFile(dir.Path() / "pirsel.lst").find("ERROR: "), std::string::npos) << f.name;
  }
}

TEST_F(Parser, BoundaryNumbersBeyondTheExchangeCountAreRefused) {
  // Such a number would make block 5 expect millions of boundary names.
  CopyGolden(dir.Path());
  const std::string tab = ReadFile(dir.Path() / "test.tab");
  ASSERT_EQ(LineOf(tab, 459).substr(0, 6), "    -2");  // exchange 451
  // Only the first field is replaced, so the row keeps its fixed-width layout.
  WriteFile(dir.Path() / "test.tab", ReplaceLine(tab, 459, "-99999" + LineOf(tab, 459).substr(6)));
  // The input is written unchanged, so only the table differs from the golden set.
  WriteFile(dir.Path() / "pirsel.inp", Text());
  const StepResult r = RunStep1(dir.Path());
  EXPECT_EQ(r.code, 1);
  // The limit 963 is the table's own exchange total, 452 + 511 + 0.
  EXPECT_NE(r.err.find("test.tab:459:1: exchange 451: boundary number 99999 is larger than the number of exchanges 963"),
            std::string::npos)
      << r.err;
}

TEST_F(Parser, AnOldMapThatCannotBeRemovedStopsStepOne) {
  // A non-empty folder named tulmo.map cannot be removed as an old map. The step must stop with
  // code 2, and before writing pirsel.wrk.
  fs::create_directories(dir.Path() / "tulmo.map" / "x");
  const StepResult r = RunWith(Text());
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("corvix1: cannot remove the old 'tulmo.map'"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir.Path() / "pirsel.wrk"));
}

// A read-only file system refuses a deletion before it looks for the name: the step names the
// folder that cannot be written, not an old map that is not there.
TEST_F(Parser, AReadOnlyFolderIsNamedNotAMapThatIsNotThere) {
  // Skips rather than fails where the environment cannot make a read-only mount.
  if (!testsupport::CanMountReadOnly(dir.Path())) GTEST_SKIP() << "no read-only mount can be made here";
  CopyGolden(dir.Path());
  WriteFile(dir.Path() / "pirsel.inp", Text());
  // The expected stderr is the complete text and uses the canonical folder path, so the step must
  // name the resolved folder.
  const std::string said = "corvix1: the folder '" + fs::canonical(dir.Path()).string() + "' cannot be written: Read-only file system\n";
  // With the fast style, the death-test child is forked from this process and runs the block
  // directly.
  GTEST_FLAG_SET(death_test_style, "fast");
  // Inside the child, exit status 3 means the mount failed, 1 means a wrong code or message, and 0
  // means an exact match; only 0 passes. The message is echoed to stderr so a failure shows it.
  EXPECT_EXIT(
      {
        if (!testsupport::MountReadOnlyHere(dir.Path())) _exit(3);
        const StepResult r = RunStep1(dir.Path());
        std::fputs(r.err.c_str(), stderr);
        _exit(r.code == 2 && r.err == said ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(Parser, StepTwoRefusesAWorkFileThatBreaksWhatStepOneGuarantees) {
  // A clean step one gives the baseline work file, which is decoded into the problem each case
  // then breaks.
  ASSERT_EQ(RunWith(Text()).code, 0);
  const engine::Problem good = engine::DecodeWork(ReadFile(dir.Path() / "pirsel.wrk"), "pirsel.wrk");
  // Each entry breaks one property that step one guarantees. Re-encoding then gives a file whose
  // check sum matches its content, so DecodeWork must refuse it on content alone. A load in
  // segment 502 lies just past the 501 segments.
  const std::vector<std::pair<const char*, void (*)(engine::Problem&)>> breaks = {
      {"zero volume", [](engine::Problem& p) { p.volume[7] = 0; }},
      {"negative surface", [](engine::Problem& p) { p.surface[0] = -1; }},
      {"one substance in two roles", [](engine::Problem& p) { p.role[2] = p.role[0]; }},
      {"exchange onto itself", [](engine::Problem& p) { p.exchanges[3].to = p.exchanges[3].from; }},
      {"negative dispersion", [](engine::Problem& p) { p.exchanges[3].D = -1; }},
      {"load outside the grid", [](engine::Problem& p) { p.loads[0].segment = 502; }},
  };
  for (const auto& [name, change] : breaks) {
    engine::Problem p = good;
    change(p);
    // A consistent CRC: only the content is wrong.
    EXPECT_THROW(engine::DecodeWork(engine::EncodeWork(p), "pirsel.wrk"), engine::EngineError) << name;
  }
  // Control: the unbroken problem survives the same encode and decode, so the throws above come
  // from the broken fields and not from EncodeWork.
  EXPECT_NO_THROW(engine::DecodeWork(engine::EncodeWork(good), "pirsel.wrk"));
}

TEST_F(Parser, EveryCutOfTheInputIsRefusedWithALocatedMessage) {
  const std::string full = Text();
  CopyGolden(dir.Path());
  int cuts = 0;
  // Truncates the input after each line end in turn and runs step one on every prefix.
  for (size_t end = full.find('\n'); end != std::string::npos; end = full.find('\n', end + 1)) {
    // The last delimiter ends the input; cuts after it only lose blank lines.
    if (full.find("#9", end) == std::string::npos) break;
    WriteFile(dir.Path() / "pirsel.inp", full.substr(0, end + 1));
    const StepResult r = RunStep1(dir.Path());
    ++cuts;
    // ASSERT stops at the first accepted or wrongly reported cut instead of printing hundreds of
    // failures.
    ASSERT_EQ(r.code, 1) << "cut after byte " << end << ": " << r.err;
    // rfind with position 0 is a prefix test: every message must start with the program tag and
    // the input name, that is, be located in the input.
    ASSERT_EQ(r.err.rfind("corvix1: pirsel.inp:", 0), 0u) << r.err;
  }
  // The golden layout gives one cut per line before the "#9" line. This bound catches a loop that
  // stopped early.
  EXPECT_GT(cuts, 370);
}

TEST_F(Parser, ConstantErrorsAreCollectedAndReportedTogether) {
  // Three separate constant faults: stderr shows the first and counts the rest, while the listing
  // holds all of them.
  input.RemoveConstant("KPOC");
  input.SetConstant("logkow", "-9.9999E4");
  input.SetConstant("w_rnd", "0.0000");
  const StepResult r = RunWith(Text());
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("constant 'KPOC' is missing (needed for organic compounds)"), std::string::npos) << r.err;
  // "2 more" is logkow's no-value marker and w_rnd's zero.
  EXPECT_NE(r.err.find("(and 2 more, see the listing)"), std::string::npos) << r.err;
  const std::string lst = ReadFile(dir.Path() / "pirsel.lst");
  // One constant fewer: one name line and one value line less before logkow (line 317).
  EXPECT_NE(lst.find("pirsel.inp:315:11: block 7 (process parameters): constant 'logkow' holds the no-value marker"),
            std::string::npos)
      << lst;
  EXPECT_NE(lst.find("constant 'w_rnd' = 0 is out of range: it must be positive"), std::string::npos);
}

TEST_F(Parser, MetalsNeedNoOrganicConstants) {
  // Switching the compound type to metal (Istype 1) and setting the organic-only constants to the
  // no-value marker must still give a clean run.
  input.SetConstant("Istype", "1");
  input.SetConstant("Kd    ", "1.00E1");
  for (const char* c : {"KPOC", "logkow", "alfa", "O2-1", "w_zoo"}) input.SetConstant(c, "-9.9999E4");
  EXPECT_EQ(RunWith(Text()).code, 0);
  // With Kd removed, the metal run fails and the message names the compound type that needs Kd.
  input.RemoveConstant("Kd");
  const StepResult r = RunWith(Text());
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("constant 'Kd' is missing (needed for metals)"), std::string::npos) << r.err;
}

TEST_F(Parser, FreeTextAndNumberVariantsAreAccepted) {
  // A quote that is followed by a letter does not close the text, and ';' inside quotes is not a
  // comment.
  input.SetLine(11, "'O'Brien's solvent; batch 2 - with marine box'");
  input.SetLine(24, "2         'N,N'-di(2-ethyl)phthalate; tech.'");
  std::string t = Text();
  // Variants: a Fortran-style D exponent, a leading '+' without integer digits, a tab as
  // separator, and the repetition "3*0.".
  t = ReplaceLine(t, 171, "      1     1   5.0D-2  1000.0                 ; river (ug/l)");
  t = ReplaceLine(t, 280, "          +.12E+2             ; Water temperature");
  t = ReplaceLine(t, 356, "\t3*0.\t; values");
  // Unix line ends too.
  std::string lf;
  // Drops every carriage return, giving Unix line ends throughout.
  for (char c : t)
    if (c != '\r') lf.push_back(c);
  const StepResult r = RunWith(lf);
  ASSERT_EQ(r.code, 0) << r.err;
  // Step two must also succeed, since it writes the map read below.
  ASSERT_EQ(RunStep2(dir.Path()).code, 0);
  Map m;
  ASSERT_TRUE(ReadMap(dir.Path() / "tulmo.map", m));
  // The map keeps the first 40 characters of the title: "O'Brien's solvent; batch 2 - with marine"
  // is 40 long, so " box'" is cut.
  EXPECT_EQ(m.titles[0], "O'Brien's solvent; batch 2 - with marine");
  const std::string lst = ReadFile(dir.Path() / "pirsel.lst");
  EXPECT_NE(lst.find("'N,N'-di(2-ethyl)phthalate; tech.'"), std::string::npos);
  // 5.0D-2 ug/l is 0.05 times 1e-3 g/m3 per ug/l.
  EXPECT_NE(lst.find("5e-05"), std::string::npos);  // river value 5.0D-2 ug/l in g/m3
}

TEST_F(Parser, UnusedInputsWarnButDoNotStop) {
  input.SetConstant("Foo", "1.00");
  std::string t = Text();
  // The extra constant adds a name line and a value line: block 7's parameters and block 9
  // stand two lines further down than in the plain file.
  t = ReplaceLine(t, 158, "000000000000100");
  t = ReplaceLine(t, 343, "  0.0 0.3 0.0               ; values");
  t = ReplaceLine(t, 374, "  0 ; binary map     file on");
  const StepResult r = RunWith(t);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string lst = ReadFile(dir.Path() / "pirsel.lst");
  // Lindane's log Kow lies below the food chain's range: the fifth warning.
  for (const char* w : {"WARNING: Constant 'Foo' is not used by the engine.", "WARNING: Boundary time lags are not zero",
                        "WARNING: Parameter 'Fdis' is not zero", "WARNING: The binary map file is switched off",
                        "WARNING: log Kow = 3.72 lies outside 4.5 .. 8"})
    EXPECT_NE(lst.find(w), std::string::npos) << w;
  // Exactly five warnings: the changes trigger no further one.
  EXPECT_NE(lst.find("Warnings: 5"), std::string::npos);
}

TEST_F(Parser, SurfParameterOverridesSurfacesOfTheSegmentsItNames) {
  std::string t = Text();
  // Segment 5 gets surface 1234.5; segment 7's row of zeros must leave its file surface in place.
  t = ReplaceLine(t, 342, "    2                       ; overridings\r\n  5  1234.5 0 0\r\n  7  0 0 0");
  ASSERT_EQ(RunWith(t).code, 0);
  ASSERT_EQ(RunStep2(dir.Path()).code, 0);
  Map m;
  ASSERT_TRUE(ReadMap(dir.Path() / "tulmo.map", m));
  EXPECT_FLOAT_EQ(m.values[3][10], 1234.5f);                        // segment 5 = cell 3
  float surface7;  // SURF 0 keeps the file's value
  // The expected surface is the float at byte 24 + 4 * 6, the seventh four-byte value after 24
  // bytes, read straight from the golden surface file.
  std::memcpy(&surface7, ReadFile(GoldenDir() / "test.srf").data() + 24 + 4 * 6, 4);
  EXPECT_FLOAT_EQ(m.values[5][10], surface7);
}

TEST(Numbers, RealsAndIntegersAreReadStrictly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Accepted are D exponents, a leading '+', a bare trailing or leading point, and underflow to 0
  // as in "1e-400". Refused are nan, inf, hexadecimal, overflow such as "1e999", a second point, a
  // missing exponent, a decimal comma and empty text.
  const Case reals[] = {{"0.", true, 0},        {".5", true, 0.5},     {"1E-3", true, 1e-3},   {"1.00E0", true, 1},
                        {"-9.9999E4", true, -99999}, {"+2", true, 2},   {"1.5D3", true, 1500},  {"2d-1", true, 0.2},
                        {"1e-400", true, 0},    {"nan", false, 0},     {"inf", false, 0},      {"1e", false, 0},
                        {"1.2.3", false, 0},    {".", false, 0},       {"E5", false, 0},       {"0x10", false, 0},
                        {"1e999", false, 0},    {"", false, 0},        {"--1", false, 0},      {"1,5", false, 0}};
  for (const Case& c : reals) {
    const auto r = engine::ParseReal(c.text);
    EXPECT_EQ(r.status == engine::NumberStatus::Ok, c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
  }
  EXPECT_EQ(engine::ParseInt("-1").value, -1);
  EXPECT_EQ(engine::ParseInt("+7").value, 7);
  for (const char* bad : {"2.0", "1e3", "", "-", "3a"}) EXPECT_NE(engine::ParseInt(bad).status, engine::NumberStatus::Ok) << bad;
  // 2147483648 is one above the largest 32-bit int; it is reported as out of range, apart from
  // malformed text.
  EXPECT_EQ(engine::ParseInt("2147483648").status, engine::NumberStatus::OutOfRange);
}

// The reader converts short numbers by one exact multiplication or division and leaves the rest
// to std::from_chars; either way it must give the correctly rounded double, sign of zero
// included, as from_chars gives for the same text in its own spelling.
double Reference(std::string text, engine::NumberStatus& status) {
  // from_chars accepts neither a leading '+' nor D exponents, so the text is respelled first.
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  for (char& c : text)
    if (c == 'd' || c == 'D' || c == 'E') c = 'e';
  double v = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  // Anything not parsed, or infinite, counts as refused.
  status = res.ec == std::errc() && std::isfinite(v) ? engine::NumberStatus::Ok : engine::NumberStatus::OutOfRange;
  // from_chars reports result_out_of_range for underflow and overflow alike and leaves v at its
  // initial 0. A negative exponent marks underflow, which the reader accepts as 0.
  if (res.ec == std::errc::result_out_of_range && v == 0 && text.find("e-") != std::string::npos)
    status = engine::NumberStatus::Ok, v = 0;
  return v;
}

void ExpectSameAsReference(const std::string& text) {
  engine::NumberStatus want;
  const double ref = Reference(text, want);
  const engine::RealResult r = engine::ParseReal(text);
  ASSERT_EQ(r.status, want) << text;
  if (want == engine::NumberStatus::Ok) {
    // The bits are compared, not values, so a differing sign of zero or a last-bit rounding
    // difference fails; EXPECT_DOUBLE_EQ would allow several ulps.
    EXPECT_EQ(std::bit_cast<uint64_t>(r.value), std::bit_cast<uint64_t>(ref)) << text << " read as " << r.value;
  }
}

TEST(Numbers, EveryRealIsTheCorrectlyRoundedDoubleToTheLastBit) {
  for (const char* text :
       {"0.1", "0.3", "-0", "-0.0E5", "+.5", "5.", "1.5D3", "1.5d-3", "47.500000E-01", "2.8533E+02", "3.2000E+04",
        "0.0000E+00", "-9.9999E4", "1E22", "1E23", "1e-22", "1e-23", "123456789e-22", "9007199254740992",
        "9007199254740993", "9007199254740993.0", "99999999999999999999", "123456789012345678901234567890",
        "0.000000000000000000000000001", "1.00000000000000000000000000001", "1.7976931348623157E308",
        "1.7976931348623159E308", "2.2250738585072014E-308", "4.9E-324", "4.94065645841246544e-324",
        "2.4703282292062327E-324", "1e-400", "1E+308", "1E309", "8.98846567431158e307", "1e0000000000000000005",
        "00000000000000000000000001.5", "0.30000000000000004", "2.675", "1E-5", "7.0E-10"})
    ExpectSameAsReference(text);

  // Numbers as writers print them, from random doubles, and random digit strings.
  std::mt19937_64 rng(5);
  const char* formats[] = {"%.17g", "%.5E", "%.6f", "%.15g", "%g", "%.10e", "%.3f"};
  char buf[400];
  for (int i = 0; i < 20000; ++i) {
    double v;
    // Redraws until the random bit pattern is finite, so NaN and infinity never reach snprintf.
    do v = std::bit_cast<double>(rng()); while (!std::isfinite(v));
    // Odd iterations use a 53-bit integer (rng() >> 11) scaled by 2^-80 to 2^39, giving many exact
    // and near-tie decimals.
    if (i % 2) v = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 120) - 80);
    // The seven formats cycle with i, mixing fixed, exponent and shortest forms.
    std::snprintf(buf, sizeof buf, formats[i % 7], v);
    ExpectSameAsReference(buf);
  }
  for (int i = 0; i < 20000; ++i) {
    std::string t = rng() % 4 == 0 ? "-" : "";
    // 1 to 22 digits, with the point at position 0..digits; point == digits is never reached
    // inside the loop, so that case has no point.
    const int digits = 1 + static_cast<int>(rng() % 22), point = static_cast<int>(rng() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point) t += '.';
      t += static_cast<char>('0' + rng() % 10);
    }
    // Half the strings get an exponent from -30 to 30.
    if (rng() % 2) t += "E" + std::to_string(static_cast<int>(rng() % 61) - 30);
    ExpectSameAsReference(t);
  }
}

// Listing numbers: the same text as printf's "%.6g".
TEST(Numbers, ListingNumbersReadAsPrintfWouldWriteThem) {
  // The fixed cases hit %.6g's switch between fixed and exponent form (1e-5 against 1e-4, 999999.5
  // against 1e6), negative zero, subnormals and infinities.
  std::vector<double> values = {0.0, -0.0, 1e-5, 1e-4, 9.999995e-5, 0.0001, 999999.0, 999999.5, 1e6, 123456789.0,
                                1e15, 1e-320, 5e-324, 1.7976931348623157e308, 0.1, 2.5, -3.0e-7, INFINITY, -INFINITY};
  std::mt19937_64 rng(9);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::bit_cast<double>(rng());
    if (std::isfinite(v)) values.push_back(v);
    // A 53-bit integer scaled by 2^-70 to 2^29 adds values near the form switch and rounding ties.
    values.push_back(std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 100) - 70));
  }
  char buf[64];
  for (double v : values) {
    std::snprintf(buf, sizeof buf, "%.6g", v);
    EXPECT_EQ(engine::Num(v), buf) << v;
  }
}

// The work file's check sum is CRC-32 (the zip polynomial): its check value, and every length
// against the bit-by-bit definition, so the folded 64- and 16-byte blocks, the eight-byte steps
// and the tail agree.
TEST(WorkFile, CheckSumIsCrc32ForEveryLength) {
  // 0xCBF43926 is the standard CRC-32 check value of "123456789". Empty input gives 0 because the
  // initial and final all-ones cancel.
  EXPECT_EQ(engine::Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(engine::Crc32(""), 0u);
  std::mt19937 rng(3);
  std::string bytes;
  for (int n = 0; n <= 300; ++n) {
    // Reference CRC computed one bit at a time: start with all ones, shift right with the
    // reflected polynomial 0xEDB88320, invert at the end.
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    EXPECT_EQ(engine::Crc32(bytes), c ^ 0xFFFFFFFFu) << n << " bytes";
    // One random byte more per round, so every length from 0 to 300 bytes is checked.
    bytes.push_back(static_cast<char>(rng()));
  }
}

TEST(Lexer, QuotesCloseOnlyBeforeABlankTheLineEndOrAComment) {
  // A comment after ';' runs to the line end, and "#4" ends the tokens as a delimiter.
  engine::Lexer lex("x", "'O'Brien' ' ' 2*'a b';c\n'it's' 3*7 #4\n");
  auto t = lex.Next();
  EXPECT_EQ(t.kind, engine::Token::Quoted);
  // The quote after 'O' is followed by 'B', not a blank, so it stays in the text.
  EXPECT_EQ(t.text, "O'Brien");
  t = lex.Next();
  EXPECT_EQ(t.text, " ");
  t = lex.Next();
  EXPECT_TRUE(t.repeated);
  EXPECT_EQ(t.repeat, 2);
  EXPECT_EQ(t.text, "a b");
  t = lex.Next();
  EXPECT_EQ(t.text, "it's");
  EXPECT_EQ(t.line, 2);
  t = lex.Next();
  EXPECT_EQ(t.repeat, 3);
  EXPECT_EQ(t.text, "7");
  t = lex.Next();
  EXPECT_EQ(t.kind, engine::Token::Delimiter);
  EXPECT_EQ(t.delimiter, 4);
  EXPECT_EQ(lex.Next().kind, engine::Token::End);
}

}  // namespace

namespace {

// The exchange table beside the input: its fixed-width rows and hand-made blank-separated rows
// give the same exchanges whatever the line ends, tabs and comments; a fault names its line,
// column and field.
std::string FixedRow(int from, int to, double d, double a, double f, double l1, double l2) {
  // Four six-wide integers (from, to and two zeros), then dispersion, area, flow and two lengths
  // as 12- and 11-wide E fields. Dispersion therefore starts at column 25.
  char row[128];
  std::snprintf(row, sizeof row, "%6d%6d%6d%6d%12.4E%11.4E%11.4E%11.4E%11.4E", from, to, 0, 0, d, a, f, l1, l2);
  return row;
}

engine::ExchangeTable ReadTable(const std::string& text) {
  // Exchange counts for the three directions, 1 + 1 + 0, so the table must hold two rows.
  const int counts[3] = {1, 1, 0};
  return engine::ReadExchangeTable("test.poi", text, ';', counts, 3);
}

// Returns the message text, or "no error" when the table is accepted, so EXPECT_EQ prints what was
// actually said.
std::string TableError(const std::string& text) {
  try {
    ReadTable(text);
  } catch (const engine::EngineError& e) {
    return e.what();
  }
  return "no error";
}

TEST(ExchangeTable, FixedAndBlankSeparatedRowsReadAlikeWithAnyLineEnd) {
  const std::string fixed = FixedRow(-1, 1, 1.5, 2, 3, 4, 5);
  for (const std::string& end : {std::string("\n"), std::string("\r\n")}) {
    for (bool finalEnd : {true, false}) {
      // A comment line, the counts, four scale factors with a trailing comment, one fixed row, a
      // blank line, a tab- and blank-separated row, and an optional final line end.
      const std::string text = "; exchanges" + end + "1 1 0" + end + "1.0 2.0 1.0 0.5 ; scales" + end + fixed + end +
                               end + "1\t2 0\t0 0.25 1 -2 3 3" + (finalEnd ? end : "");
      SCOPED_TRACE(testing::PrintToString(text));
      const engine::ExchangeTable t = ReadTable(text);
      ASSERT_EQ(t.exchanges.size(), 2u);
      // The negative 'from' -1 of the first row makes one boundary.
      EXPECT_EQ(t.nobnd, 1);
      EXPECT_EQ(t.exchanges[0].from, -1);
      EXPECT_EQ(t.exchanges[0].to, 1);
      EXPECT_DOUBLE_EQ(t.exchanges[0].D, 1.5);
      // The scale factors are applied: area 2 * 2.0 = 4, L2 5 * 0.5 = 2.5, and for the second row
      // flow -2 * 1.0 = -2 and L1 3 * 0.5 = 1.5.
      EXPECT_DOUBLE_EQ(t.exchanges[0].A, 4);
      EXPECT_DOUBLE_EQ(t.exchanges[0].L2, 2.5);
      EXPECT_EQ(t.exchanges[1].to, 2);
      EXPECT_DOUBLE_EQ(t.exchanges[1].F, -2);
      EXPECT_DOUBLE_EQ(t.exchanges[1].L1, 1.5);
    }
  }
}

TEST(ExchangeTable, AFaultNamesItsLineColumnAndField) {
  const std::string head = "1 1 0\n1 1 1 1\n";
  std::string bad = FixedRow(1, 2, 1, 1, 1, 1, 1);
  // Overwrites the twelve-wide dispersion field at offset 24. With the two header lines before it,
  // the fault is reported at 3:25.
  bad.replace(24, 12, "        abc ");
  EXPECT_EQ(TableError(head + bad + "\n" + FixedRow(2, 3, 1, 1, 1, 1, 1) + "\n"),
            "test.poi:3:25: exchange 1: dispersion field 'abc' is not a number");
  EXPECT_EQ(TableError(head + FixedRow(1, 2, 1, 1, 1, 1, 1) + "\n" + FixedRow(3, 3, 1, 1, 1, 1, 1) + "\n"),
            "test.poi:4:1: exchange 2: 'from' and 'to' are the same");
  // The counts promise two exchanges but one row follows, so the table ends early.
  EXPECT_EQ(TableError(head + FixedRow(1, 2, 1, 1, 1, 1, 1) + "\n"), "test.poi:3:1: the table ends after 1 of 2 exchanges");
}

}  // namespace
