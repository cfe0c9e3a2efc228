/*
 * Tests the loaders that read compound, emission, food-chain, estuary and run rows from the
 * scenario database into the module's global records, and the captions they put on the start
 * panel. A Panel subclass registers itself as the start panel while it lives and stores each
 * caption under its label name, so tests can read what a loader showed. The cases cover rounding
 * of dispersion positions, missing rows that leave records untouched, Null markers, an unreadable
 * row reported once, and FileExists.
 */
#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <string>

#include "modelrun/StartPanel.h"
#include "modelrun/modTulmo.h"
#include "runtime/VbError.h"
#include "tests/records/ScenarioDb.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TestDir.h"

using namespace modTulmo;

namespace {

// The start panel with the three captions the loaders set, under the panel's label names.
struct Panel : modTulmo::StartPanel {
  // Registers on construction and unregisters on destruction, so the module is left with no
  // pointer to a destroyed panel.
  Panel() { modTulmo::SetStartPanel(this); }
  ~Panel() override { modTulmo::SetStartPanel(nullptr); }
  void ShowCompound(const std::string& text) override { captions["Label1"] = text; }
  void ShowEmission(const std::string& text) override { captions["lblEmission"] = text; }
  void ShowEstuary(const std::string& text) override { captions["lblEnvironment"] = text; }
  // A failed pick shows "none" under the label of that record kind.
  void ShowNoPick(Pick pick) override {
    captions[pick == Pick::Compound ? "Label1" : pick == Pick::Emission ? "lblEmission" : "lblEnvironment"] = "none";
  }
  // at throws for a label name the map lacks.
  QString Caption(const char* name) const { return QString::fromStdString(captions.at(name)); }
  // "designed" marks a label that no loader has touched.
  std::map<std::string, std::string> captions{
      {"Label1", "designed"}, {"lblEmission", "designed"}, {"lblEnvironment", "designed"}};
};

class LoadersTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetModuleState(); }
  testdb::OpenScenario db{true};
  ui::MsgBoxRecorder boxes;
  // Declared after db and boxes, so it registers before SetUp runs and is destroyed first.
  Panel panel;
};

TEST_F(LoadersTest, LoadsTheDeliveredRecordsAndShowsThemOnTheStartPanel) {
  ASSERT_TRUE(GetData(1));
  EXPECT_EQ(CurrentCompound.Cmpdescr, "Lindane (gamma-HCH)");
  EXPECT_EQ(CurrentCompound.Cmpistype, 2);
  EXPECT_EQ(CurrentCompound.Cmpkow, 3.72f);
  EXPECT_EQ(CurrentCompound.Cmpmolmass, 290.83);
  EXPECT_EQ(panel.Caption("Label1"), "Lindane (gamma-HCH)");

  ASSERT_TRUE(GetEmissionData(1));
  EXPECT_EQ(CurrentEmission.Load2, 50);
  EXPECT_EQ(panel.Caption("lblEmission"), QString::fromStdString(CurrentEmission.Description));

  // The food-chain set every calculation uses.
  ASSERT_TRUE(GetAdvancedDetailData(1));
  EXPECT_EQ(CurrentAdvancedDetail.Weight_org2dab, 50);
  EXPECT_EQ(CurrentAdvancedDetail.Weight_zoopl, 10);
  EXPECT_EQ(CurrentAdvancedDetail.GrowthRateRound, 0.00079);

  ASSERT_TRUE(GetEnvironmentData(1));
  EXPECT_EQ(CurrentEstuary.Widthmouth, 6000.0f);
  EXPECT_EQ(CurrentEstuary.Tidalperiod, 12.42f);
  EXPECT_EQ(CurrentEstuary.EstLength, 160);
  EXPECT_EQ(CurrentEstuary.ThickLayer4, 0.05);
  EXPECT_EQ(CurrentEstuary.EnvMarineCurrent, 0.1);
  EXPECT_EQ(CurrentEstuary.DispersionX2, 70);
  EXPECT_EQ(panel.Caption("lblEnvironment"), QString::fromStdString(CurrentEstuary.Description));
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(LoadersTest, DispersionPositionsRoundHalvesToEven) {
  db.Raw("UPDATE Environment SET DispersionX1 = 12.5, DispersionX2 = 13.5 WHERE ID = 1");
  ASSERT_TRUE(GetEnvironmentData(1));
  // Halves round to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
  EXPECT_EQ(CurrentEstuary.DispersionX1, 12);
  EXPECT_EQ(CurrentEstuary.DispersionX2, 14);
}

TEST_F(LoadersTest, MissingRowsKeepTheEarlierRecordsSilently) {
  // Real records are loaded first, so each failure below must preserve them.
  ASSERT_TRUE(GetData(2));
  ASSERT_TRUE(GetEnvironmentData(1));
  const std::string compound = CurrentCompound.Cmpdescr;
  const float width = CurrentEstuary.Widthmouth;
  // A value no database row holds, so any rewrite of the record would show.
  CurrentAdvancedDetail.Weight_zoopl = 77;
  EXPECT_FALSE(GetData(999));
  EXPECT_FALSE(GetEmissionData(999));
  EXPECT_FALSE(GetAdvancedDetailData(999));
  EXPECT_FALSE(GetEnvironmentData(999));
  EXPECT_FALSE(GetRunData(999));
  EXPECT_EQ(CurrentCompound.Cmpdescr, compound);
  EXPECT_EQ(CurrentEstuary.Widthmouth, width);
  EXPECT_EQ(CurrentAdvancedDetail.Weight_zoopl, 77);
  EXPECT_EQ(panel.Caption("Label1"), QString::fromStdString(compound));
  // No emission was loaded in this test, so its label keeps the initial text.
  EXPECT_EQ(panel.Caption("lblEmission"), "designed");
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(LoadersTest, RunLoaderLeavesTheRunIdAlone) {
  db.Raw("INSERT INTO Run (RunID, RunDescription, CorvixID, EnvirID, CompoundID, EmisID) "
         "VALUES (4, 'Lindane at the outfall', 1, 1, 1, 2)");
  // Set to a value other than the row's 4, to show the loader does not copy the run ID.
  CurrentRun.RunID = 17;
  ASSERT_TRUE(GetRunData(4));
  EXPECT_EQ(CurrentRun.RunID, 17);
  EXPECT_EQ(CurrentRun.RunDescription, "Lindane at the outfall");
  EXPECT_EQ(CurrentRun.EnvirID, 1);
  EXPECT_EQ(CurrentRun.CompoundID, 1);
  EXPECT_EQ(CurrentRun.EmisID, 2);
}

TEST_F(LoadersTest, NullValuesArriveAsTheirMarkers) {
  db.Raw("UPDATE Compounds SET CmpKow = NULL, CmpMolmass = NULL, CASnr = NULL WHERE CmpID = 1");
  // Preset so the Null visibly overwrites it with 0, while the molar mass gets −99999 and the text
  // an empty string.
  CurrentCompound.Cmpkow = 5;
  ASSERT_TRUE(GetData(1));
  EXPECT_EQ(CurrentCompound.Cmpkow, 0.0f);
  EXPECT_EQ(CurrentCompound.Cmpmolmass, -99999);
  EXPECT_EQ(CurrentCompound.CASnr, "");
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(LoadersTest, AnUnreadableRowIsReportedOnceAndChangesNothing) {
  db.Raw("UPDATE Environment SET DispersionOption = 1E12 WHERE ID = 1");  // no 32-bit integer
  CurrentEstuary.Description = "before";
  // The row fails as a whole: the description and the caption keep their earlier values.
  EXPECT_FALSE(GetEnvironmentData(1));
  EXPECT_EQ(CurrentEstuary.Description, "before");
  EXPECT_EQ(panel.Caption("lblEnvironment"), "designed");
  ASSERT_EQ(boxes.boxes().size(), 1u);  // by the record class, which reads the row
  // It names the record and the column, not a failing procedure.
  EXPECT_EQ(boxes.boxes()[0].prompt.rfind("The Environment record 1 could not be read: its column DispersionOption "
                                          "holds \"1000000000000\"",
                                          0),
            0u)
      << boxes.boxes()[0].prompt;
  // The loader returns false without leaving an error pending in Err.
  EXPECT_EQ(vb::Err().Number, 0);
}

TEST(FileExistsTest, OnlyReadableFilesExistAndNoErrorIsLeft) {
  testsupport::WriteFile("7.map", "x");
  EXPECT_TRUE(FileExists("7.map"));
  EXPECT_FALSE(FileExists("8.map"));
  // A directory is not reported as an existing file.
  EXPECT_FALSE(FileExists("."));
  EXPECT_EQ(vb::Err().Number, 0);
}

}  // namespace
