/*
 * Checks how PrintCorvixInputFile turns the module's current compound, estuary, emission and
 * food-chain detail values into the engine input file pirsel.inp, and when it refuses to write it.
 * The fixture fills the module globals with a small organic compound and positive estuary and
 * weight values. The table-driven tests rerun that set-up for each case, change one field, write
 * the file and compare single lines read back from disk. The default-record tests instead load
 * records from a scenario database, optionally altered by raw SQL, through GetData,
 * GetEmissionData, GetAdvancedDetailData and CreateGrid before writing. A refused write must leave
 * no file and raise exactly one box naming each offending record and field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modelrun/modTulmo.h"
#include "tests/records/ScenarioDb.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TestDir.h"

using namespace modTulmo;

namespace {

// Splits text with testsupport::Lines, which hands back whatever follows the last line end in tail
// rather than in the returned lines. Every caller checks that the written file ends on a complete
// line, so a final line without its terminator fails the current test here.
std::vector<std::string> Lines(const std::string& text) {
  std::string tail;
  std::vector<std::string> lines = testsupport::Lines(text, &tail);
  EXPECT_EQ(tail.size(), 0u) << "text after the last line end";
  return lines;
}

// Line n of pirsel.inp, counted from 1.
std::string Line(int n) {
  // Rereads the file on every call, so each table case compares against the file its own write
  // produced, not one cached from an earlier case.
  const std::vector<std::string> lines = Lines(testsupport::ReadFile("pirsel.inp"));
  // n is 1-based, so line n is lines[n - 1]. A line past the end gives "<missing>", which fails
  // the caller's EXPECT_EQ with a readable value instead of indexing out of range.
  return n <= static_cast<int>(lines.size()) ? lines[n - 1] : "<missing>";
}

// Each TEST_F gets a fresh fixture and one SetUp. The table tests call SetUp again by hand before
// each case, so every case starts from the same values.
class EngineInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset first so that fields not assigned below come from the module's reset state rather than
    // from whatever the previous test or case left in the globals.
    ResetModuleState();
    CurrentCompound.Cmpdescr = "Benzene";
    CurrentCompound.Cmpname = "benzene";
    // Type 2 is organic and 1 is a metal, as the refusal text "must be 1 (metal) or 2 (organic)"
    // shows. Molar mass 48 is the base for the Kl and Kg lines checked at 275 and 276.
    CurrentCompound.Cmpistype = 2;
    CurrentCompound.Cmpmolmass = 48;
    CurrentEstuary.Salinitysea = 32;
    // The values the engine takes only above 0.
    for (double* v : {&CurrentEstuary.Silt1, &CurrentEstuary.Silt3, &CurrentEstuary.Silt4, &CurrentEstuary.ThickLayer1,
                      &CurrentEstuary.ThickLayer2, &CurrentEstuary.ThickLayer3, &CurrentEstuary.ThickLayer4,
                      &CurrentEstuary.dissolvedo21, &CurrentEstuary.dissolvedo22, &CurrentEstuary.dissolvedo23,
                      &CurrentEstuary.EnvMarineLength, &CurrentEstuary.EnvMarineWidth, &CurrentEstuary.EnvMarineDepth,
                      &CurrentAdvancedDetail.Weight_zoopl, &CurrentAdvancedDetail.Weight_secprod,
                      &CurrentAdvancedDetail.Weight_roundfish, &CurrentAdvancedDetail.Weight_org1tel,
                      &CurrentAdvancedDetail.Weight_org2dab})
      *v = 1;
    // Silt2 is assigned on its own, outside the list of double pointers; the table later writes it
    // from a float (0.285f).
    CurrentEstuary.Silt2 = 1;
  }
  // Captures every message box the code under test raises, so tests can count them, read their
  // prompt and Clear them between cases.
  ui::MsgBoxRecorder boxes;
};

// The old file of 100000 'x' characters and one LF is first checked to be replaced as a whole: any
// leftover byte would change the line count of 376 or a tail after the last line end.
TEST_F(EngineInputTest, WritesTheWholeFileWithCrLfAndReplacesAnOldOne) {
  testsupport::WriteFile("pirsel.inp", std::string(100000, 'x') + "\n");
  ASSERT_TRUE(PrintCorvixInputFile());
  const std::string first = testsupport::ReadFile("pirsel.inp");
  const std::vector<std::string> lines = Lines(first);
  ASSERT_EQ(lines.size(), 376u);
  // No tab may reach the engine, and the first LF must sit right after a CR, so lines end in CRLF.
  EXPECT_EQ(first.find('\t'), std::string::npos);
  EXPECT_EQ(first.find('\n'), first.find("\r\n") + 1);
  // Block ends where the engine expects them.
  const std::pair<int, const char*> delimiters[] = {
      {27, "#1 ; delimiter for the first block"},   {122, "#2 ; delimiter for the second block"},
      {135, "#3 ; delimiter for the third block"},  {147, "#4 ; delimiter for the fourth block"},
      {176, " #5 ; delimiter for the fifth block"}, {195, "#6 ; delimiter for the sixth block"},
      {350, "#7 ; delimiter for the seventh block"}, {359, " #8 ; delimiter for the eighth block"},
      {376, " #9 ; delimiter for the ninth block"},
  };
  // Some delimiters carry a leading space; the comparison is exact, so that space is part of the
  // format the engine reads.
  for (const auto& [n, text] : delimiters) EXPECT_EQ(lines[n - 1], text) << n;
  EXPECT_EQ(lines[42], "2 3 4 5 6 7 8 9 10");
  EXPECT_EQ(lines[43], "11 12 13 14 15 16 17 18 19 20");
  EXPECT_EQ(lines[91], "491 492 493 494 495 496 497 498 499 500");
  EXPECT_EQ(lines[92], "501");
  EXPECT_EQ(lines[196], "; seventh block of model input (process parameters)");
  EXPECT_EQ(lines[272], "          0.16           ; Xdoc-relative to POC                     (-)     ;");
  EXPECT_EQ(lines[301], "          1000           ; density sediment                        (kg/m3)");
  EXPECT_EQ(lines[303], "; biota");
  EXPECT_EQ(lines[318], "          0.045          ; lip                                     (g/g)   ");
  EXPECT_EQ(lines[351], "; eighth block of model input (initial conditions)");

  // A second write must give the same bytes, so the output depends only on the module state. It
  // must also raise no box.
  ASSERT_TRUE(PrintCorvixInputFile());
  EXPECT_EQ(testsupport::ReadFile("pirsel.inp"), first);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(EngineInputTest, ValuesGoThroughTheirPictures) {
  // One case per line check. set is a captureless lambda, turned into a plain function pointer,
  // that changes globals after SetUp. The title case shows the escaping rule:
  // "two\r\nlines\tand\x7F" becomes "two  lines and " with one space per control character (CR,
  // LF, tab, DEL), and an apostrophe stays as it is inside the single quotes.
  struct Case {
    const char* name;
    void (*set)();
    int line;
    const char* text;
  } cases[] = {
      {"title", [] {}, 11, "'Benzene - with marine box'"},
      {"apostrophe kept", [] { CurrentCompound.Cmpdescr = "2,4'-DDT"; }, 11, "'2,4'-DDT - with marine box'"},
      {"empty title", [] { CurrentCompound.Cmpdescr.clear(); }, 11, "' - with marine box'"},
      // A line break (an imported description may hold one) or a tab would break the quoted title.
      {"control characters in the title", [] { CurrentCompound.Cmpdescr = "two\r\nlines\tand\x7F"; }, 11,
       "'two  lines and  - with marine box'"},
      {"line break in the name", [] { CurrentCompound.Cmpname = "ben\nzene"; }, 24, "2         'ben zene'"},
      {"substance name", [] {}, 24, "2         'benzene'"},
      // Record texts go out in the engine's single-byte code page, Windows-1252.
      {"en dash, euro sign and curly quotes", [] { CurrentCompound.Cmpname = "PFOS \u2013 \u20AC \u2018x\u2019 \u201Cy\u201D"; }, 24,
       "2         'PFOS \x96 \x80 \x91x\x92 \x93y\x94'"},
      {"river boundary", [] { CurrentEmission.EmRiverConc = 0.5; }, 171,
       "      1     1   5.00E-1  1000.0                 ; river (ug/l)"},
      {"marine south", [] { CurrentEmission.EmSeaConc = 0.0002; }, 172,
       "      2     32.0  2.00E-4 0.0                  ; ug/l marine south"},
      {"marine north", [] { CurrentEmission.EmSeaConc = 0.0002; }, 174,
       "      4     32.0  2.00E-4 0.0                  ; ug/l marine north"},
      {"marine load first", [] { CurrentEmission.Load5 = 100; }, 189,
       "       0.   0.  1.00E2 0.0       ; values (flow, sal, subst[g/s])"},
      {"Site 75% takes Load1", [] { CurrentEmission.Load1 = 12345; }, 193,
       "       0.   0.  1.2345E4 0.0       ; values (flow, sal, subst[g/s])"},
      {"zero load", [] { CurrentEmission.Load5 = 100; }, 190,
       "       0.   0.  0.00E0 0.0       ; values (flow, sal, subst[g/s])"},
      {"compound type", [] {}, 270,
       "          2              ; type                                    (-  ) ; .........> Let op !!"},
      {"Kl of molar mass 48", [] {}, 275,
       "          4.80E+00     ; Mass transfer coefficient in liquid phase (m/d)  ;"},
      {"Kg of molar mass 48", [] {}, 276,
       "          4.4091E+02        ; Mass transfer coefficient in gas phase    (m/d)  ; "},
      {"Kl of molar mass 18", [] { CurrentCompound.Cmpmolmass = 18; }, 275,
       "          7.8384E+00     ; Mass transfer coefficient in liquid phase (m/d)  ;"},
      {"Kg of molar mass 18", [] { CurrentCompound.Cmpmolmass = 18; }, 276,
       "          7.20E+02        ; Mass transfer coefficient in gas phase    (m/d)  ; "},
      {"degradation in water",
       [] { CurrentCompound.Cmpdegrhydwater = 0.1, CurrentCompound.Cmpdegrbiowater = 0.02; }, 277,
       "          1.20E-1          ; Degradation rate in water (1/d)"},
      {"no degradation in sediment", [] {}, 278, "          0.00E0            ; Degradation rate in sediment  (1/d)"},
      {"atmospheric load after nine blanks", [] { CurrentEmission.Loadatmos = 150; }, 281,
       "         1.50E+02             ; Atmospheric deposition                  (g/km2/yr)"},
      // A Single is rounded on its own decimal value: 0.285f is not written 0.28.
      {"single-precision silt", [] { CurrentEstuary.Silt2 = 0.285f; }, 283,
       "          0.29             ; suspended solids zone 2                 (mg/l)"},
      // Small negative values that round to zero keep their sign.
      {"temperature just below zero", [] { CurrentEstuary.Tempavg = -0.004; }, 280,
       "          -0.00             ; Water temperature                         (C)"},
      {"negative fraction OC", [] { CurrentEstuary.FOCSed2 = -0.001; }, 299,
       "          -0.00           ; fraction OC in sediment   zone 2        (-)"},
      {"sediment background", [] { CurrentEmission.SedBack = 0; }, 303,
       "          0.000E+00            ; historic background conc               (ug/g)"},
      {"log Kow", [] { CurrentCompound.Cmpkow = 3.45f; }, 317,
       "          3.45E+00           ; logkow                                  (    )  "},
      {"dab weight", [] { CurrentAdvancedDetail.Weight_org2dab = 50; }, 331, "          50.0000            ; weight_org1dab"},
  };
  // The name goes into SCOPED_TRACE, so a failing EXPECT_EQ reports which case broke.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp is called again because the fixture ran it only once for the whole TEST_F; without it,
    // each case would inherit the previous case's change.
    SetUp();
    c.set();
    // ASSERT ends the whole test at the first refused write, since the following Line check would
    // then read a stale or missing file.
    ASSERT_TRUE(PrintCorvixInputFile());
    EXPECT_EQ(Line(c.line), c.text);
  }
}

// A value the compound record does not hold (a Null, read back as -99999) never enters the
// degradation sums or the mass-transfer roots, nor does a molar mass the root cannot take: an
// organic compound is refused before the file is written, every such field named as the compound
// editor captions it; a metal's rates do not apply (the editor stores 0 for them), so one without a
// value is computed as no degradation.
TEST_F(EngineInputTest, AValueTheCompoundDoesNotHoldEntersNoSum) {
  // set receives CurrentCompound. When refusal is set, the write must fail with that box text.
  // Otherwise, rwm and rsm are the degradation lines for water (277) and sediment (278), each the
  // sum of the three rates of that place, with absent values left out.
  struct Case {
    const char* name;
    void (*set)(CompoundRecord&);
    const char* refusal;  // nullptr: written
    const char* rwm;      // line 277
    const char* rsm;      // line 278
  } cases[] = {
      {"organic without hydrolysis and photolysis in water",
       [](CompoundRecord& c) { c.Cmpdegrbiowater = 0.02, c.Cmpdegrhydwater = kNoValue, c.Cmpdegrphowater = kNoValue; },
       "The compound 'Benzene' has no value for: Hydrolysis (water), Photolysis (water).\r\nGive each one a value the "
       "calculation can take in the record's editor (a rate of 0 where the process does not occur) and calculate "
       "again.",
       nullptr, nullptr},
      {"organic without a molar mass or a sediment rate",
       [](CompoundRecord& c) { c.Cmpmolmass = kNoValue, c.Cmpdegrbiosed = kNoValue; },
       "The compound 'Benzene' has no value for: Molecular mass, Biodegradation (sediment).\r\nGive each one a value "
       "the calculation can take in the record's editor (a rate of 0 where the process does not occur) and calculate "
       "again.",
       nullptr, nullptr},
      // 0.02 + (absent) + (absent) = 0.02; 0.5 + 0.25 + (absent) = 0.75.
      {"metal without hydrolysis and photolysis",
       [](CompoundRecord& c) {
         // A metal: water rate 0.02 with hydrolysis and photolysis absent sums to 0.02. In
         // sediment, 0.5 + 0.25 with photolysis absent gives 0.75, written 7.50E-1.
         c.Cmpistype = 1, c.Cmpdegrbiowater = 0.02, c.Cmpdegrhydwater = kNoValue, c.Cmpdegrphowater = kNoValue;
         c.Cmpdegrhydsed = 0.5, c.Cmpdegrbiosed = 0.25, c.Cmpdegrphosed = kNoValue;
       },
       nullptr, "          2.00E-2          ; Degradation rate in water (1/d)",
       "          7.50E-1            ; Degradation rate in sediment  (1/d)"},
      {"metal without any rate",
       [](CompoundRecord& c) {
         // With all six rates absent, both sums are empty and come out as 0.00E0 rather than a
         // refusal, because the compound is a metal.
         c.Cmpistype = 1;
         c.Cmpdegrbiowater = c.Cmpdegrhydwater = c.Cmpdegrphowater = kNoValue;
         c.Cmpdegrbiosed = c.Cmpdegrhydsed = c.Cmpdegrphosed = kNoValue;
       },
       nullptr, "          0.00E0          ; Degradation rate in water (1/d)",
       "          0.00E0            ; Degradation rate in sediment  (1/d)"},
      // A metal's molar mass still enters the roots.
      {"metal without a molar mass", [](CompoundRecord& c) { c.Cmpistype = 1, c.Cmpmolmass = kNoValue; },
       "The compound 'Benzene' has no value for: Molecular mass.\r\nGive each one a value the calculation can take "
       "in the record's editor and calculate again.",
       nullptr, nullptr},
      // A molar mass the root cannot take, as the compound editor stores "0" or "-0".
      {"molar mass 0", [](CompoundRecord& c) { c.Cmpmolmass = 0; },
       "The compound 'Benzene': Molecular mass 0 g/mol must be above 0.\r\nGive each one a value the calculation can "
       "take in the record's editor and calculate again.",
       nullptr, nullptr},
      {"molar mass -0", [](CompoundRecord& c) { c.Cmpistype = 1, c.Cmpmolmass = -0.0; },
       "The compound 'Benzene': Molecular mass 0 g/mol must be above 0.\r\nGive each one a value the calculation can "
       "take in the record's editor and calculate again.",
       nullptr, nullptr},
      // The three rates of a place enter one sum, which the engine takes only when it is not negative.
      {"rates adding up below 0", [](CompoundRecord& c) { c.Cmpdegrbiowater = 0.02, c.Cmpdegrhydwater = -0.1; },
       "The compound 'Benzene': Biodegradation, Hydrolysis and Photolysis (water) add up to -0.08 1/d, which must "
       "not be negative.\r\nGive each one a value the calculation can take in the record's editor and calculate "
       "again.",
       nullptr, nullptr},
      {"a negative rate in a sum that is not", [](CompoundRecord& c) { c.Cmpdegrbiosed = 0.5, c.Cmpdegrhydsed = -0.1; },
       nullptr, "          0.00E0          ; Degradation rate in water (1/d)",
       "          4.00E-1            ; Degradation rate in sediment  (1/d)"},
  };
  // In these cases the closing hint "(a rate of 0 where the process does not occur)" appears only
  // when a missing degradation rate is named; boxes about molar mass or a negative rate sum end
  // without it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The recorder lives in the fixture, so boxes from earlier cases would otherwise break the
    // count of exactly one.
    boxes.Clear();
    // A file left by an earlier case would make the check that nothing was written fail even when
    // this case's refusal came first.
    std::filesystem::remove("pirsel.inp");
    c.set(CurrentCompound);
    if (c.refusal) {
      EXPECT_FALSE(PrintCorvixInputFile());
      ASSERT_EQ(boxes.boxes().size(), 1u);
      // The first case of the table checks a rate sum: 0.02 + (-0.1) = -0.08 is refused. In the
      // last case, 0.5 + (-0.1) = 0.4 in sediment is accepted and written 4.00E-1, because only
      // the sum must not be negative.
      EXPECT_EQ(boxes.boxes()[0].prompt, c.refusal);
      // Stopped before the file: nothing of the record reaches a line the engine reads.
      EXPECT_FALSE(std::filesystem::exists("pirsel.inp"));
      // A refused case has no lines to check.
      continue;
    }
    ASSERT_TRUE(PrintCorvixInputFile());
    // A successful write must raise no box at all, not even a warning.
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(Line(277), c.rwm);
    EXPECT_EQ(Line(278), c.rsm);
  }
}

}  // namespace

namespace {

// Lines 171 to 193 and 270 to 331 for the delivered lindane, point load and yearly estuary: every
// value through its picture (31.75 psu gives 31.8; Load2 stands at "Site 50%", line 192).
constexpr const char* kDefaultValueLines = R"(      1     1   0.00E0  1000.0                 ; river (ug/l)
      2     31.8  0.00E0 0.0                  ; ug/l marine south
      3     31.8  0.00E0 0.0                  ; ug/l marine west
      4     31.8  0.00E0 0.0                  ; ug/l marine north
;
 #5 ; delimiter for the fifth block
;
; sixth block of model input (waste loads)
       5                       ; nr of loads
       1    'marine'           ; location
       62   'Site 12%'         ; location
       132  'Site 25%'         ; location
       252  'Site 50%'         ; location
       372  'Site 75%'         ; location
       1                       ; in this file
       1                       ; with defaults
       2*0 3.171E-5  1.0       ; scale 2*0 daarna kg/y -> g/s
;     flow  sal  load     retention 
       0.   0.  0.00E0 0.0       ; values (flow, sal, subst[g/s])
       0.   0.  0.00E0 0.0       ; values (flow, sal, subst[g/s])
       0.   0.  0.00E0 0.0       ; values (flow, sal, subst[g/s])
       0.   0.  5.00E1 0.0       ; values (flow, sal, subst[g/s])
       0.   0.  0.00E0 0.0       ; values (flow, sal, subst[g/s])
          2              ; type                                    (-  ) ; .........> Let op !!
          0.00E0        ; Kd                                      (l/g)
          3.03E0        ; Partition coefficient OC                (10logl/kgOC)
          0.16           ; Xdoc-relative to POC                     (-)     ;
          2.231E-1       ; Henry constant                        (Pa/m^3mol)
          1.95E+00     ; Mass transfer coefficient in liquid phase (m/d)  ;
          1.7912E+02        ; Mass transfer coefficient in gas phase    (m/d)  ; 
          3.30E-3          ; Degradation rate in water (1/d)
          1.39E-2            ; Degradation rate in sediment  (1/d)
          0.50            ; sedimentation velocity                    (m/d)
          12.50             ; Water temperature                         (C)
         0.00E+00             ; Atmospheric deposition                  (g/km2/yr)
          60.00             ; suspended solids zone 1                 (mg/l)
          180.00             ; suspended solids zone 2                 (mg/l)
          40.00             ; suspended solids zone 3                 (mg/l)
          11.00             ; suspended solids zone 4                 (mg/l)
          2.60             ; POC              zone 1                 (mg/l)
          5.00             ; POC              zone 2                 (mg/l)
          1.00             ; POC              zone 3                 (mg/l)
          0.30             ; POC              zone 4                 (mg/l)
          5.20             ; DOC              zone 1                 (mg/l)
          3.60             ; DOC              zone 2                 (mg/l)
          2.20             ; DOC              zone 3                 (mg/l)
          1.10             ; DOC              zone 4                 (mg/l)
          0.10             ; mixing layer     zone 1                (m)
          0.10             ; mixing layer     zone 2                (m)
          0.10             ; mixing layer     zone 3                (m)
          0.05             ; mixing layer     zone 4                (m)
          0.04           ; fraction OC in sediment   zone 1        (-)
          0.03           ; fraction OC in sediment   zone 2        (-)
          0.02           ; fraction OC in sediment   zone 3        (-)
          0.01           ; fraction OC in sediment   zone 4        (-)
          1000           ; density sediment                        (kg/m3)
          0.000E+00            ; historic background conc               (ug/g)
; biota
          7.900            ; o2               zone 1                 (mg/l)
          7.600            ; o2               zone 2                 (mg/l)
          8.600            ; o2               zone 3                 (mg/l)
          18.000           ; chl              zone 1                 (ugchl/l)
          6.000           ; chl              zone 2                 (ugchl/l)
          8.000           ; chl              zone 3                 (ugchl/l)
          2.8400           ; phy              zone 1                 (mg/l)
          0.9500           ; phy              zone 2                 (mg/l)
          1.2600           ; phy              zone 3                 (mg/l)
          0.3000           ; zoo              zone 1                 (mg/l)
          0.3500           ; zoo              zone 2                 (mg/l)
          0.3000           ; zoo              zone 3                 (mg/l)
          3.72E+00           ; logkow                                  (    )  
          0.6000          ; alfa                                    (  )    
          0.045          ; lip                                     (g/g)   
          0.50           ; betaprey                                (      )
          0.35           ; betadet                                 (      )
          0.000              ; biotrans_zoo                            (      )
          0.000              ; biotrans_secprod                        (      )
          0.000              ; biotrans_round                          (      )
          0.000              ; biotrans_org1                           (      )
          0.000              ; biotrans_org2                           (      )
          10.0000          ; weight_zoo                              ( ug )
          100.0000          ; weight_secprod                          ( mg   )
          100.0000          ; weight_round                            ( g    )
          500.0000            ; weight_org1tel                          ( mg   )
          50.0000            ; weight_org1dab)";

// Uses the delivered scenario records instead of fixture values, and checks the value lines
// against kDefaultValueLines, from the boundary lines up to the last weight.
TEST(EngineInputDefaults, DeliveredRecordsGiveTheirValueLines) {
  ResetModuleState();
  testdb::OpenScenario db{true};
  ui::MsgBoxRecorder boxes;
  // Loads compound 1, emission 1, detail set 1 and grid 1 in the order the run uses, before
  // writing; each step must succeed.
  ASSERT_TRUE(GetData(1));
  ASSERT_TRUE(GetEmissionData(1));
  ASSERT_TRUE(GetAdvancedDetailData(1));
  ASSERT_TRUE(CreateGrid(1));
  ASSERT_TRUE(PrintCorvixInputFile());
  const std::vector<std::string> lines = Lines(testsupport::ReadFile("pirsel.inp"));
  ASSERT_EQ(lines.size(), 376u);
  std::string actual;
  for (int n = 171; n <= 331; n = n == 193 ? 270 : n + 1) actual += (actual.empty() ? "" : "\n") + lines[n - 1];
  EXPECT_EQ(actual, kDefaultValueLines);
  EXPECT_EQ(lines[10], "'Lindane (gamma-HCH) - with marine box'");
  EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace

namespace {

// Each line of a refusal box starts with one of these prefixes: the kind of record and its
// description in quotes, or the set's number for the detail set. Compound 4 is the metal, cadmium.
constexpr const char* kLindane = "The compound 'Lindane (gamma-HCH)'";
constexpr const char* kCadmium = "The compound 'Cadmium'";
constexpr const char* kPointLoad = "The emission 'Point load: outfall of 50 kg/y halfway up the estuary'";
constexpr const char* kYearly = "The estuary 'Generic macro-tidal estuary, yearly average'";
constexpr const char* kDetailSet = "The food-chain detail set 1";

// The delivered records of a run, one of them changed by another program or an import, loaded and
// written as the run does. The box, or "" when the file was written.
std::string WrittenOrRefused(const std::string& change, int32_t compound) {
  ResetModuleState();
  // Each case on the delivered records as they come.
  std::filesystem::remove(testsupport::WorkDir() / "tulmo-final.db");
  testdb::OpenScenario db{true};
  ui::MsgBoxRecorder boxes;
  // change is raw SQL run on the freshly opened database before any loader reads it. It may hold
  // several statements separated by ';', as the combined test uses.
  db.Raw(change);
  // Removed so that the existence check below reflects this call's write alone.
  std::filesystem::remove("pirsel.inp");
  // EXPECT rather than ASSERT, because gtest allows ASSERT only in functions returning void, and
  // this helper returns the box text.
  EXPECT_TRUE(GetData(compound));
  EXPECT_TRUE(GetEmissionData(1));
  EXPECT_TRUE(GetAdvancedDetailData(1));
  EXPECT_TRUE(CreateGrid(1));
  const bool written = PrintCorvixInputFile();
  // Written and file present must agree: a refused write leaves no pirsel.inp behind.
  EXPECT_EQ(written, std::filesystem::exists("pirsel.inp"));
  if (written) {
    // The streamed prompt is only evaluated when the expectation fails, that is when a box was
    // raised after all; it then shows that box's text.
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().prompt;
    return {};
  }
  EXPECT_EQ(boxes.boxes().size(), 1u);
  // A refusal without a box gives "<no box>", so the caller's comparison fails with a visible
  // value instead of reading an empty vector.
  return boxes.boxes().empty() ? "<no box>" : boxes.boxes()[0].prompt;
}

// Every value the engine input takes from a record, without a value (Null) or one the engine cannot
// compute with, is refused before "pirsel.inp" is written, in one box that names the record and the
// field by its editor's caption, never in the engine's words for its constants.
TEST(EngineInputRefusal, AValueTheEngineCannotTakeIsNamedBeforeTheFileIsWritten) {
  // compound defaults to 1, Lindane; cases that change cadmium pass 4. record and said are joined
  // into the first line the box must show.
  struct Case {
    const char* change;
    const char* record;
    const char* said;  // what the box says of the record
    int32_t compound = 1;
  } cases[] = {
      {"UPDATE Compounds SET CmpMolmass = NULL WHERE CmpID = 1", kLindane, " has no value for: Molecular mass."},
      {"UPDATE Compounds SET CmpMolmass = 0 WHERE CmpID = 1", kLindane, ": Molecular mass 0 g/mol must be above 0."},
      {"UPDATE Compounds SET CmpMolmass = -0.0 WHERE CmpID = 4", kCadmium, ": Molecular mass 0 g/mol must be above 0.",
       4},
      {"UPDATE Compounds SET CmpMolmass = -290.83 WHERE CmpID = 1", kLindane,
       ": Molecular mass -290.83 g/mol must be above 0."},
      {"UPDATE Compounds SET CmpIsType = NULL WHERE CmpID = 1", kLindane, " has no value for: Type."},
      {"UPDATE Compounds SET CmpIsType = 3 WHERE CmpID = 1", kLindane, ": Type 3 must be 1 (metal) or 2 (organic)."},
      {"UPDATE Compounds SET CmpKd = NULL WHERE CmpID = 4", kCadmium, " has no value for: Kd.", 4},
      {"UPDATE Compounds SET cmphe = NULL WHERE CmpID = 1", kLindane, " has no value for: Henry Coefficient."},
      {"UPDATE Compounds SET CmpKoc = NULL WHERE CmpID = 1", kLindane, " has no value for: log(Koc)."},
      {"UPDATE Compounds SET CmpKow = -99999 WHERE CmpID = 1", kLindane, ": log(Kow) -99999 must lie in -3 .. 12."},
      {"UPDATE Compounds SET CmpDegrPhoSed = NULL WHERE CmpID = 1", kLindane,
       " has no value for: Photolysis (sediment)."},
      {"UPDATE Compounds SET AlphaWater = NULL WHERE CmpID = 1", kLindane, " has no value for: Alpha Water."},
      {"UPDATE Compounds SET AlphaWater = 2.5 WHERE CmpID = 1", kLindane, ": Alpha Water 2.5 must lie in 0 .. 1."},
      {"UPDATE Compounds SET BetaPrey = NULL WHERE CmpID = 1", kLindane, " has no value for: Beta Prey."},
      {"UPDATE Compounds SET BetaDet = NULL WHERE CmpID = 1", kLindane, " has no value for: Beta Detritus."},
      {"UPDATE Compounds SET BioTransZoo = NULL WHERE CmpID = 1", kLindane,
       " has no value for: Zooplankton (biotransformation correction factor)."},
      {"UPDATE Compounds SET BioTransOrg2Dab = 1.5 WHERE CmpID = 1", kLindane,
       ": Bentic fish (biotransformation correction factor) 1.5 must lie in 0 .. 1."},
      {"UPDATE Emission SET Load1 = NULL WHERE EmissionID = 1", kPointLoad, " has no value for: Load at location 4."},
      {"UPDATE Emission SET Load2 = -50 WHERE EmissionID = 1", kPointLoad,
       ": Load at location 3 -50 kg/y must not be negative."},
      {"UPDATE Emission SET Load5 = NULL WHERE EmissionID = 1", kPointLoad,
       " has no value for: Direct marine emission."},
      {"UPDATE Emission SET LoadAtmos = NULL WHERE EmissionID = 1", kPointLoad, " has no value for: Atmospheric load."},
      {"UPDATE Emission SET EmRiverConc = NULL WHERE EmissionID = 1", kPointLoad,
       " has no value for: Concentration in river."},
      {"UPDATE Emission SET EmSeaConc = NULL WHERE EmissionID = 1", kPointLoad,
       " has no value for: Concentration in sea."},
      {"UPDATE Emission SET SedBack = NULL WHERE EmissionID = 1", kPointLoad,
       " has no value for: Concentration in sed."},
      {"UPDATE Environment SET TempAvg = NULL WHERE ID = 1", kYearly, " has no value for: Temperature."},
      {"UPDATE Environment SET TempAvg = 50 WHERE ID = 1", kYearly, ": Temperature 50 degrees C must lie in -5 .. 45."},
      {"UPDATE Environment SET SalinitySea = NULL WHERE ID = 1", kYearly, " has no value for: Salinity at mouth."},
      {"UPDATE Environment SET SedimentationVelocityAvg = NULL WHERE ID = 1", kYearly,
       " has no value for: Sedimentation velocity (net)."},
      {"UPDATE Environment SET Silt1 = NULL WHERE ID = 1", kYearly,
       " has no value for: Suspended Solids (Fresh <8 psu)."},
      // A single-precision column reads Null as 0, a value: the engine cannot divide by it.
      {"UPDATE Environment SET Silt2 = NULL WHERE ID = 1", kYearly,
       ": Suspended Solids (Intermediate 8-20 psu) 0 mg/l must be above 0."},
      {"UPDATE Environment SET Silt3 = 0.004 WHERE ID = 1", kYearly,
       ": Suspended Solids (Saline >20 psu) 0.004 mg/l, which the calculation takes as 0.00, must be above 0."},
      {"UPDATE Environment SET Silt4 = NULL WHERE ID = 1", kYearly,
       " has no value for: Suspended Solids (Marine box)."},
      {"UPDATE Environment SET Poc3 = NULL WHERE ID = 1", kYearly, " has no value for: POC (Saline >20 psu)."},
      {"UPDATE Environment SET DOC4 = NULL WHERE ID = 1", kYearly, " has no value for: DOC (Marine box)."},
      {"UPDATE Environment SET focsed1 = NULL WHERE ID = 1", kYearly,
       " has no value for: Fraction OC in sediment (Fresh <8 psu)."},
      {"UPDATE Environment SET FOCSed4 = 1.5 WHERE ID = 1", kYearly,
       ": Fraction OC in sediment (Marine box) 1.5 must lie in 0 .. 1."},
      {"UPDATE Environment SET ThickLayer1 = 0 WHERE ID = 1", kYearly,
       ": Mixed sediment layer thickness (Fresh <8 psu) 0 m must be above 0."},
      {"UPDATE Environment SET ThickLayer4 = NULL WHERE ID = 1", kYearly,
       " has no value for: Mixed sediment layer thickness (Marine box)."},
      {"UPDATE Environment SET dissolvedo22 = NULL WHERE ID = 1", kYearly,
       " has no value for: Dissolved O2 (Intermediate 8-20 psu)."},
      {"UPDATE Environment SET EnvMarineCurrent = NULL WHERE ID = 1", kYearly,
       " has no value for: Marine longshore current."},
      {"UPDATE Environment SET EnvMarineLength = NULL WHERE ID = 1", kYearly, " has no value for: Marine box length."},
      {"UPDATE Environment SET EnvMarineDepth = 0 WHERE ID = 1", kYearly, ": Marine box depth 0 m must be above 0."},
      {"UPDATE AdvancedDetail SET Weight_zoopl = NULL WHERE AdvancedID = 1", kDetailSet,
       " has no value for: Weight zoopl."},
      {"UPDATE AdvancedDetail SET Weight_org2dab = 0 WHERE AdvancedID = 1", kDetailSet,
       ": Weight org2dab 0 must be above 0."},
      {"UPDATE AdvancedDetail SET Weight_secprod = 0.00001 WHERE AdvancedID = 1", kDetailSet,
       ": Weight_secprod 1E-05, which the calculation takes as 0.0000, must be above 0."},
  };
  // The emission captions number the locations in reverse of the fields: Load1 is location 4,
  // Load2 is location 3, Load3 is location 2, and Load5 is the direct marine emission.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const std::string box = WrittenOrRefused(c.change, c.compound);
    // A value is checked as its picture rounds it. Silt3 0.004 goes through the two-decimal
    // picture of the suspended solids lines as 0.00. Weight_secprod 0.00001 goes through the
    // four-decimal weight picture as 0.0000. Both are therefore refused as not above 0.
    const std::string line = std::string(c.record) + c.said;
    // Only the first line is compared. If the box has no CRLF, find returns npos and substr keeps
    // the whole string, so an empty result from a written file fails against the expected text.
    EXPECT_EQ(box.substr(0, box.find("\r\n")), line);
    // The box names the compound by its description, never by the title as written to the file.
    EXPECT_EQ(box.find(" - with marine box"), std::string::npos);
  }
}

// What the engine does not take from a record, or takes as it stands, is not refused: a metal has no
// food chain, volatilisation or degradation; a single-precision column reads Null as the value 0,
// stored when a user typed 0 (log Kow 0, POC 0); the chlorophyll, phytoplankton and zooplankton of
// the zones are not computed with; a value its picture writes as -0.00 is read as 0.
TEST(EngineInputRefusal, WhatTheEngineTakesAsItStandsIsWritten) {
  const std::pair<const char*, int32_t> cases[] = {
      {"UPDATE Compounds SET AlphaWater = NULL, BioTransZoo = NULL, CmpDegrHydwater = NULL WHERE CmpID = 4", 4},
      {"UPDATE Environment SET TempAvg = NULL, dissolvedo21 = NULL, Doc1 = NULL WHERE ID = 1", 4},
      {"UPDATE AdvancedDetail SET Weight_zoopl = NULL WHERE AdvancedID = 1", 4},
      {"UPDATE Compounds SET CmpKow = NULL WHERE CmpID = 1", 1},
      {"UPDATE Environment SET Poc1 = NULL, Poc2 = NULL, ZooBiomass1 = NULL WHERE ID = 1", 1},
      {"UPDATE Environment SET ChlorophylConc1 = NULL, PhytoBiomass2 = NULL, ZooBiomass3 = NULL WHERE ID = 1", 1},
      {"UPDATE Environment SET FOCSed2 = -0.001 WHERE ID = 1", 1},
      {"UPDATE Compounds SET AlphaWater = 3.9811 WHERE CmpID = 1", 1},
  };
  for (const auto& [change, compound] : cases) {
    SCOPED_TRACE(change);
    // An empty string is what WrittenOrRefused returns when the file was written without a box.
    EXPECT_EQ(WrittenOrRefused(change, compound), "");
  }
}

// Every such field of the four records in one box, record by record in the editors' order.
TEST(EngineInputRefusal, OneBoxNamesEveryFieldOfEveryRecord) {
  // One call changes all four records at once. The expected box holds one line for each kind of
  // finding per record: missing values first, then each out-of-range value. Records come in the
  // order compound, emission, estuary, detail set, followed by a single closing sentence and no
  // CRLF after it.
  const std::string box = WrittenOrRefused(
      "UPDATE Compounds SET CmpMolmass = 0, AlphaWater = NULL, CmpDegrHydwater = NULL WHERE CmpID = 1;"
      "UPDATE Emission SET SedBack = NULL, Load3 = -1 WHERE EmissionID = 1;"
      "UPDATE Environment SET Silt1 = NULL, TempAvg = -20, ThickLayer2 = NULL WHERE ID = 1;"
      "UPDATE AdvancedDetail SET Weight_roundfish = NULL WHERE AdvancedID = 1",
      1);
  // Within a line, fields follow the editor's order, not the SQL's: AlphaWater is set before
  // CmpDegrHydwater, yet Hydrolysis (water) is named first. The rate-of-0 hint appears because a
  // degradation rate is among the missing values.
  EXPECT_EQ(box, std::string(kLindane) + " has no value for: Hydrolysis (water), Alpha Water.\r\n" + kLindane +
                     ": Molecular mass 0 g/mol must be above 0.\r\n" + kPointLoad +
                     " has no value for: Concentration in sed.\r\n" + kPointLoad +
                     ": Load at location 2 -1 kg/y must not be negative.\r\n" + kYearly +
                     " has no value for: Suspended Solids (Fresh <8 psu), Mixed sediment layer thickness (Intermediate "
                     "8-20 psu).\r\n" +
                     kYearly + ": Temperature -20 degrees C must lie in -5 .. 45.\r\n" + kDetailSet +
                     " has no value for: Weight roundfish.\r\n"
                     "Give each one a value the calculation can take in the record's editor (a rate of 0 where the "
                     "process does not occur) and calculate again.");
}

}  // namespace
