/*
 * Checks CalcGridParameters against an independent recomputation for a funnel-shaped estuary,
 * under both computed (option 0) and measured (option 1) dispersion. It then checks that
 * inconsistent records and geometries without a usable head are refused in one message box, with
 * the results zeroed. Stored values below the floors must be raised and described in the run's
 * note, and runtime errors reported with procedure and number. Each test places a record in the
 * global CurrentEstuary, calls CalcGridParameters and reads the globals GridParameters and
 * DispersionCalc. SetUp resets module state, and message boxes are captured by a recorder.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "modelrun/modTulmo.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/MsgBoxRecorder.h"

using namespace modTulmo;

namespace {

// A funnel-shaped estuary: 5 km wide at the mouth, half that 30 km upstream.
EstuaryRecord Funnel() {
  // Tidal period 12.4 h, river flow 100 m3/s, depth 10 m and tidal range 4 m. The width halves
  // over 30 km of a 100 km estuary. Option 0 computes the dispersion, while the salinities 25 and
  // 10 measured at 10 and 30 km serve option 1.
  EstuaryRecord e;
  e.Tidalperiod = 12.4f;
  e.Flowriveravg = 100.0f;
  e.estdepth = 10;
  e.Widthmouth = 5000.0f;
  e.WidthAtX = 2500.0f;
  e.Tideavg = 4;
  e.XfromMouth = 30;
  e.EstLength = 100;
  e.DispersionOption = 0;
  e.Salinitysea = 32;
  e.DispersionX1 = 10;
  e.DispersionX2 = 30;
  e.DispersionSalinity1 = 25;
  e.DispersionSalinity2 = 10;
  return e;
}

// The same quantities, computed here with the inputs as their decimal values.
struct Expected {
  // a is the convergence length in metres, A0 the mouth cross-section, L the length in metres and
  // A the surface area; E, Dc, K and betaC are the intermediate quantities the checks are built
  // from.
  double a, A0, L, A, E, Dc, K, betaC;
};
Expected Compute(const EstuaryRecord& e) {
  Expected x{};
  // T is 12.4 / 24 × 86400 = 44640 s exactly, and the other inputs are the Funnel values written
  // as decimals.
  const double T = 12.4 / 24 * 86400, Q = 100, h = 10, B0 = 5000, Bx = 2500, H = 4;
  // With the width B0 e^(−x/a) halving at 30 km, a = 30000 / ln 2 ≈ 43281 m.
  x.a = -30000 / std::log(Bx / B0);
  x.A0 = B0 * h;
  x.L = e.EstLength * 1000;
  // The width integrated from mouth to head, B0 a (1 − e^(−L/a)), is about 1.949E8 m² here.
  x.A = (-B0 * x.a) * std::exp(-x.L / x.a) + B0 * x.a;
  // Algebraically H A / A0, here 4 × 1.949E8 / 50000 ≈ 15594 m.
  x.E = (H * x.A / (0.5 * T)) / x.A0 * T / 2;
  x.Dc = (220 * h / x.a) * std::sqrt(x.E * T * 9.8 * h / (Q * x.A0)) * Q;
  x.K = 4.38 * std::pow(h, 0.36) / (std::pow(x.a, 0.14) * std::pow(B0, 0.21));
  // betaC stays on the computed dispersion, so both tests use it for the salt intrusion.
  x.betaC = x.K * x.a * Q / (x.A0 * x.Dc);
  return x;
}

class GridParametersTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetModuleState(); }
  ui::MsgBoxRecorder boxes;
};

TEST_F(GridParametersTest, ComputedDispersionDerivesEveryQuantity) {
  CurrentEstuary = Funnel();
  // Set before the pass to show that option 0 leaves the zone fields of option 1 as they were. The
  // fields ResetModuleState zeroed stay 0.
  GridParameters.Dispersion2 = 7;  // an earlier pass's values stay with the computed option
  GridParameters.Dfix1 = 8;
  ASSERT_TRUE(CalcGridParameters());
  EXPECT_TRUE(boxes.boxes().empty());
  const Expected x = Compute(CurrentEstuary);
  const GridParametersRecord& g = GridParameters;

  // Unrounded, from T = 44640 s exactly: a binary widening of 12.4f would be off by ~1E-8.
  EXPECT_NEAR(DispersionCalc, x.Dc, x.Dc * 1e-13);
  EXPECT_NEAR(g.Beta, x.K * x.a * 100 / (x.A0 * x.Dc), 1e-13);

  // Convergence in km to one decimal: 43280.85 m gives 43.3.
  EXPECT_DOUBLE_EQ(g.CalcConvergence, 43.3);  // 43.2809 km
  EXPECT_DOUBLE_EQ(g.CalcEstLength, 100.0);
  EXPECT_DOUBLE_EQ(g.WidthFraction, 70);
  EXPECT_DOUBLE_EQ(g.Dtra, 0.75);  // 1.5 * 10 m * 0.05
  EXPECT_DOUBLE_EQ(g.Dispersion1, std::round(x.Dc * 10) / 10);
  // E / 1000 rounded to 0.1 km: 15594 m gives 15.6.
  EXPECT_DOUBLE_EQ(g.CalcTidalExcursion, std::round(x.E / 100) / 10);
  // a ln(1 + 1/beta), converted to km and rounded to one decimal.
  EXPECT_DOUBLE_EQ(g.CalcSaltIntrusion, std::round(x.a * std::log(1 + 1 / x.betaC) / 100) / 10);
  // 0.4 L² / Dc converted from seconds to days and rounded to one decimal.
  EXPECT_DOUBLE_EQ(g.CalcRefreshTime, std::round(0.4 * x.L * x.L / x.Dc / 86400 * 10) / 10);
  // Four significant digits for the large quantities.
  auto four = [](double v) {
    // scale keeps four digits. For A ≈ 1.9494E8, floor(log10) is 8 and scale is 1E5, so 1949.4
    // rounds to 1949 and gives 1.949E8.
    const double scale = std::pow(10.0, std::floor(std::log10(v)) - 3);
    return std::round(v / scale) * scale;
  };
  EXPECT_NEAR(g.CalcArea, four(x.A), 1e-6);
  // Volume is depth × area and the tidal prism is tidal range × area, each rounded after the
  // multiplication.
  EXPECT_NEAR(g.CalcVolume, four(10 * x.A), 1e-5);
  EXPECT_NEAR(g.CalcTidalPrism, four(4 * x.A), 1e-5);

  EXPECT_EQ(g.Dispersion2, 7);
  EXPECT_EQ(g.Dfix1, 8);
  EXPECT_EQ(g.Dispersion3, 0);
  EXPECT_EQ(g.Dfix0, 0);
}

TEST_F(GridParametersTest, MeasuredDispersionDrivesBetaAndFlushingButNotSaltIntrusion) {
  CurrentEstuary = Funnel();
  CurrentEstuary.DispersionOption = 1;
  ASSERT_TRUE(CalcGridParameters());
  const Expected x = Compute(CurrentEstuary);
  const GridParametersRecord& g = GridParameters;
  const double Q = 100, X1 = 10000, X2 = 30000;
  const double lnS10 = std::log(25.0 / 32);
  // D0 takes the mean of the velocities Q/A0 at the mouth and Q/(A0 e^(−X1/a)) at X1, multiplies
  // it by −X1 and divides by ln(S1/S0).
  const double D0 = ((Q / x.A0 + Q / (x.A0 * std::exp(-X1 / x.a))) / 2 * -X1) / lnS10;
  // Each zone value uses the velocity at the zone's start, the exponential widening to its end and
  // the log of the salinity ratio across it: 25/32, then 10/25, then 1/10 towards the head.
  const double Dfix0 = (x.a * Q / x.A0) * (1 - std::exp(X1 / x.a)) / lnS10;
  const double Dfix1 = (x.a * Q / (x.A0 * std::exp(-X1 / x.a))) * (1 - std::exp((X2 - X1) / x.a)) / std::log(10.0 / 25);
  const double Dfix2 = (x.a * Q / (x.A0 * std::exp(-X2 / x.a))) * (1 - std::exp((x.L - X2) / x.a)) / std::log(1.0 / 10);

  EXPECT_NEAR(g.Dfix0, Dfix0, std::abs(Dfix0) * 1e-12);
  EXPECT_NEAR(g.Dfix1, Dfix1, std::abs(Dfix1) * 1e-12);
  EXPECT_NEAR(g.Dfix2, Dfix2, std::abs(Dfix2) * 1e-12);
  EXPECT_DOUBLE_EQ(g.Dispersion1, std::round(Dfix0 * 10) / 10);
  EXPECT_DOUBLE_EQ(g.Dispersion2, std::round(Dfix1 * 10) / 10);
  EXPECT_DOUBLE_EQ(g.Dispersion3, std::round(Dfix2 * 10) / 10);
  // Beta and the refresh time use D0, not the rounded zone values, while the salt intrusion and
  // DispersionCalc keep the computed dispersion.
  EXPECT_NEAR(g.Beta, x.K * x.a * Q / (x.A0 * D0), 1e-13);
  EXPECT_DOUBLE_EQ(g.CalcRefreshTime, std::round(0.4 * x.L * x.L / D0 / 86400 * 10) / 10);
  EXPECT_DOUBLE_EQ(g.CalcSaltIntrusion, std::round(x.a * std::log(1 + 1 / x.betaC) / 100) / 10);
  EXPECT_NEAR(DispersionCalc, x.Dc, x.Dc * 1e-13);
}

// An estuary the editor would not store is refused with the editor's reason, shown once; the
// record is zeroed and nothing of the pass stays.
TEST_F(GridParametersTest, InconsistentInputIsRefusedWithItsReasonAndTheRecordZeroed) {
  // name labels the SCOPED_TRACE, spoil breaks one field of a valid Funnel, and reason is the
  // exact prompt expected.
  struct Case {
    const char* name;
    void (*spoil)(EstuaryRecord&);
    const char* reason;
  } cases[] = {
      {"width does not narrow", [](EstuaryRecord& e) { e.WidthAtX = e.Widthmouth; },
       "Width at X (5000 m) must be less than the width at mouth (5000 m): the estuary narrows upstream"},
      {"S1 equals S0", [](EstuaryRecord& e) { e.DispersionOption = 1, e.DispersionSalinity1 = 32; },
       "Salinity S1 (32 psu) must be less than the salinity at mouth (32 psu)"},
      {"S2 above S1", [](EstuaryRecord& e) { e.DispersionOption = 1, e.DispersionSalinity2 = 26; },
       "Salinity zone 2 must be less than salinity zone 1"},
      {"X1 equals X2", [](EstuaryRecord& e) { e.DispersionOption = 1, e.DispersionX2 = 10; },
       "X1 must be less than X2"},
      {"flow against the river", [](EstuaryRecord& e) { e.Flowriveravg = -5; },
       "River flow (-5 m3/s) should not be negative"},
      {"no width at the mouth", [](EstuaryRecord& e) { e.Widthmouth = 0; },
       "Width at mouth (0 m) should be a positive numeric value"},
      {"negative width at X", [](EstuaryRecord& e) { e.WidthAtX = -1; },
       "Width at X (-1 m) should be a positive numeric value"},
      {"second width at the mouth", [](EstuaryRecord& e) { e.XfromMouth = 0; },
       "Distance X from mouth (0 km) should be a positive numeric value"},
      // A column without a value is no small number to be raised to a floor.
      {"no stored depth", [](EstuaryRecord& e) { e.estdepth = kNoValue; },
       "Estuary depth has no value in the estuary's record (it shows as -99999): edit the estuary and give it one"},
      {"no stored tidal range", [](EstuaryRecord& e) { e.Tideavg = kNoValue; },
       "Tidal range has no value in the estuary's record (it shows as -99999): edit the estuary and give it one"},
      // A single-precision column reads Null as 0; -99999 there is a value another program stored.
      {"river flow -99999", [](EstuaryRecord& e) { e.Flowriveravg = kNoValue; },
       "River flow (-99999 m3/s) should not be negative"},
      {"width at the mouth -99999", [](EstuaryRecord& e) { e.Widthmouth = kNoValue; },
       "Width at mouth (-99999 m) should be a positive numeric value"},
      {"width at X -99999", [](EstuaryRecord& e) { e.WidthAtX = kNoValue; },
       "Width at X (-99999 m) should be a positive numeric value"},
      {"no stored estuary length", [](EstuaryRecord& e) { e.EstLength = kNoValue; },
       "Estuary length has no value in the estuary's record (it shows as -99999): edit the estuary and give it one"},
      {"no stored salinity at the mouth", [](EstuaryRecord& e) { e.DispersionOption = 1, e.Salinitysea = kNoValue; },
       "Salinity at mouth has no value in the estuary's record (it shows as -99999): edit the estuary and give it one"},
      // The distances read Null as -1.
      {"no stored distance X1", [](EstuaryRecord& e) { e.DispersionOption = 1, e.DispersionX1 = -1; },
       "Distance X1 has no value in the estuary's record (it shows as -1): edit the estuary and give it one"},
      {"no stored distance X2", [](EstuaryRecord& e) { e.DispersionOption = 1, e.DispersionX2 = -1; },
       "Distance X2 has no value in the estuary's record (it shows as -1): edit the estuary and give it one"},
      {"no stored salinity S1", [](EstuaryRecord& e) { e.DispersionOption = 1, e.DispersionSalinity1 = kNoValue; },
       "Salinity S1 has no value in the estuary's record (it shows as -99999): edit the estuary and give it one"},
      {"no stored salinity S2", [](EstuaryRecord& e) { e.DispersionOption = 1, e.DispersionSalinity2 = kNoValue; },
       "Salinity S2 has no value in the estuary's record (it shows as -99999): edit the estuary and give it one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentEstuary = Funnel();
    // A valid pass runs first, so the refusal must overwrite real results instead of finding them
    // already zero.
    ASSERT_TRUE(CalcGridParameters());
    // DispersionCalc is outside the zeroed record, so a refused pass must leave it at the earlier
    // pass's value.
    const double dispersionBefore = DispersionCalc;
    boxes.Clear();
    c.spoil(CurrentEstuary);
    bool refused = false;
    // The pointer argument receives whether the pass was a refusal; it must come back true for
    // every case.
    EXPECT_FALSE(CalcGridParameters(&refused));
    EXPECT_TRUE(refused);
    const GridParametersRecord& g = GridParameters;
    for (double v : {g.CalcConvergence, g.CalcSaltIntrusion, g.CalcTidalExcursion, g.CalcVolume, g.CalcRefreshTime,
                     g.CalcArea, g.CalcEstLength, g.WidthFraction, g.Dispersion1, g.Dispersion2, g.Dispersion3,
                     g.CalcTidalPrism, g.Dfix0, g.Dfix1, g.Dfix2, g.Dtra, g.Beta})
      EXPECT_EQ(v, 0);
    EXPECT_EQ(DispersionCalc, dispersionBefore);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, c.reason);
    // A refused pass leaves no raised values behind.
    EXPECT_TRUE(RaisedByLastGrid().empty());
  }
}

// A stored estuary below the editor's floors (river flow, tidal range, depth) or with no tidal
// period is computed as the editor would store it, with the record held to those values: the grid
// step neither divides by a vanished flow nor runs below the floor. The run then says each value
// it raised, with the stored value and the floor.
TEST_F(GridParametersTest, StoredValuesBelowTheEditorsFloorsAreComputedAtTheFloorsAndSaid) {
  // stored puts the record below a floor, floor sets the value the editor would store, and said is
  // the exact text the note must contain.
  struct Case {
    const char* name;
    void (*stored)(EstuaryRecord&);
    void (*floor)(EstuaryRecord&);
    const char* said;
  } cases[] = {
      {"no river flow", [](EstuaryRecord& e) { e.Flowriveravg = 0; }, [](EstuaryRecord& e) { e.Flowriveravg = 0.01f; },
       "River flow 0 m3/s raised to 0.01 m3/s"},
      {"a flow below the floor", [](EstuaryRecord& e) { e.Flowriveravg = 0.005f; },
       [](EstuaryRecord& e) { e.Flowriveravg = 0.01f; }, "River flow 0.005 m3/s raised to 0.01 m3/s"},
      {"no tide", [](EstuaryRecord& e) { e.Tideavg = 0; }, [](EstuaryRecord& e) { e.Tideavg = 0.1; },
       "Tidal range 0 m raised to 0.1 m"},
      {"a tide below the floor", [](EstuaryRecord& e) { e.Tideavg = 0.05; }, [](EstuaryRecord& e) { e.Tideavg = 0.1; },
       "Tidal range 0.05 m raised to 0.1 m"},
      {"no depth", [](EstuaryRecord& e) { e.estdepth = 0; }, [](EstuaryRecord& e) { e.estdepth = 0.1; },
       "Estuary depth 0 m raised to 0.1 m"},
      {"a depth below the floor", [](EstuaryRecord& e) { e.estdepth = 0.05; }, [](EstuaryRecord& e) { e.estdepth = 0.1; },
       "Estuary depth 0.05 m raised to 0.1 m"},
      {"no tidal period", [](EstuaryRecord& e) { e.Tidalperiod = 0; }, [](EstuaryRecord& e) { e.Tidalperiod = 12.4f; },
       "Tidal period 0 h replaced by the default 12.4 h"},
      // A Null tidal period reads as 0; -99999 is a value another program stored.
      {"tidal period -99999", [](EstuaryRecord& e) { e.Tidalperiod = kNoValue; },
       [](EstuaryRecord& e) { e.Tidalperiod = 12.4f; }, "Tidal period -99999 h replaced by the default 12.4 h"},
      {"all four at once",
       [](EstuaryRecord& e) { e.Flowriveravg = 0.005f, e.Tideavg = 0, e.estdepth = 0.05, e.Tidalperiod = -1; },
       [](EstuaryRecord& e) { e.Flowriveravg = 0.01f, e.Tideavg = 0.1, e.estdepth = 0.1, e.Tidalperiod = 12.4f; },
       "Estuary depth 0.05 m raised to 0.1 m\r\nRiver flow 0.005 m3/s raised to 0.01 m3/s\r\n"
       "Tidal range 0 m raised to 0.1 m\r\nTidal period -1 h replaced by the default 12.4 h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentEstuary = Funnel();
    // The reference pass runs on a record already at the floor, so it raises nothing and the note
    // for its run is empty.
    c.floor(CurrentEstuary);
    ASSERT_TRUE(CalcGridParameters());
    EXPECT_EQ(RaisedValuesNote(3), "");
    const EstuaryRecord atFloor = CurrentEstuary;
    const GridParametersRecord expected = GridParameters;
    const double dispersion = DispersionCalc;

    // Cleared between the passes so the second starts from the same zeroed globals as the
    // reference.
    ResetModuleState();
    boxes.Clear();
    CurrentEstuary = Funnel();
    // The description is quoted in the note.
    CurrentEstuary.Description = "Shallow";
    c.stored(CurrentEstuary);
    const EstuaryRecord stored = CurrentEstuary;
    ASSERT_TRUE(CalcGridParameters());
    // gtest evaluates the streamed prompt only when the check fails, that is when a box exists, so
    // boxes()[0] is never read from an empty list.
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].prompt;
    EXPECT_EQ(DispersionCalc, dispersion);
    EXPECT_EQ(GridParameters.CalcVolume, expected.CalcVolume);
    EXPECT_EQ(GridParameters.Dispersion1, expected.Dispersion1);
    EXPECT_EQ(GridParameters.CalcTidalExcursion, expected.CalcTidalExcursion);
    EXPECT_EQ(GridParameters.Beta, expected.Beta);
    EXPECT_EQ(GridParameters.Dtra, expected.Dtra);
    // The grid that follows reads the same values from the record.
    EXPECT_EQ(CurrentEstuary.Flowriveravg, atFloor.Flowriveravg);
    EXPECT_EQ(CurrentEstuary.Tideavg, atFloor.Tideavg);
    EXPECT_EQ(CurrentEstuary.estdepth, atFloor.estdepth);
    EXPECT_EQ(CurrentEstuary.Tidalperiod, atFloor.Tidalperiod);
    // What the run said, and what its report reads back from the stored record.
    EXPECT_EQ(RaisedValuesNote(7), "Run 7 was computed with values of the estuary 'Shallow' other than its record holds, "
                                   "as the estuary editor would have stored them:\r\n" +
                                       std::string(c.said) +
                                       "\r\nThe record is unchanged; the run's report shows the values used.");
    // Both calls start from the unchanged stored record, so a report can rebuild the values the
    // run used without the raised copy.
    const EstuaryRecord used = AsRunTakesIt(stored);
    EXPECT_EQ(used.Flowriveravg, atFloor.Flowriveravg);
    EXPECT_EQ(used.Tideavg, atFloor.Tideavg);
    EXPECT_EQ(used.estdepth, atFloor.estdepth);
    EXPECT_EQ(used.Tidalperiod, atFloor.Tidalperiod);
    EXPECT_EQ(RaisedText(RaisedToFloors(stored), "\r\n"), c.said);
  }
  // At and above the floors a value is used as stored, and nothing is said.
  CurrentEstuary = Funnel();
  CurrentEstuary.Flowriveravg = 0.01f;
  CurrentEstuary.Tideavg = 0.1;
  CurrentEstuary.estdepth = 0.1;
  ASSERT_TRUE(CalcGridParameters());
  EXPECT_EQ(CurrentEstuary.Flowriveravg, 0.01f);
  EXPECT_EQ(CurrentEstuary.estdepth, 0.1);
  EXPECT_TRUE(RaisedByLastGrid().empty());
  EXPECT_EQ(RaisedValuesNote(8), "");
}

// A geometry on which no grid can be laid out is refused in the estuary editor's words, before
// any division by its vanished cells.
TEST_F(GridParametersTest, AGeometryWithoutAHeadIsRefusedWithTheEditorsWords) {
  struct Case {
    double length;
    const char* message;
  } cases[] = {
      {0, "Estuary length (0 km) should be a positive numeric value"},
      {-3, "Estuary length (-3 km) should be a positive numeric value"},
      {500, "Width at the head of the estuary (0.048 m) must be at least 0.1 m: shorten the Estuary length or raise the "
            "Width at X"},
  };
  // Funnel's convergence rounds to 43.3 km, so 500 km leaves 5000 × e^(−500 / 43.3) ≈ 0.048 m at
  // the head.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    boxes.Clear();
    CurrentEstuary = Funnel();
    CurrentEstuary.EstLength = c.length;
    EXPECT_FALSE(CalcGridParameters());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, c.message);
    // The refused pass leaves the convergence at 0.
    EXPECT_EQ(GridParameters.CalcConvergence, 0);
  }
  // At the floor itself the grid is laid out.
  boxes.Clear();
  CurrentEstuary = Funnel();
  // About 5000 × e^(−350 / 43.3) ≈ 1.5 m at the head, above the 0.1 m floor.
  CurrentEstuary.EstLength = 350;
  EXPECT_TRUE(CalcGridParameters());
  EXPECT_TRUE(boxes.boxes().empty());
}

// A dispersion option that is neither 0 nor 1 ends in the error path, which names the error and
// the procedure in one OK-only box titled Tulmo.
TEST_F(GridParametersTest, RunTimeErrorsAreReportedInTheOwnMessage) {
  struct Case {
    const char* name;
    void (*spoil)(EstuaryRecord&);
    const char* message;
  } cases[] = {
      {"unknown dispersion option", [](EstuaryRecord& e) { e.DispersionOption = 2; },
       "Error 11 (Division by zero) in procedure CalcGridParameters of Module modTulmo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.Clear();
    CurrentEstuary = Funnel();
    c.spoil(CurrentEstuary);
    EXPECT_FALSE(CalcGridParameters());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].prompt, c.message);
    EXPECT_EQ(boxes.boxes()[0].style, ui::vbOKOnly);
    EXPECT_EQ(boxes.boxes()[0].title, "Tulmo");
  }
}

}  // namespace
