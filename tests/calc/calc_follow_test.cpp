// The calculation window follows compounds, emissions and estuaries changed in the list windows and
// editors while it stays open behind them: the buttons are pressed through their accessibility
// action, as a screen reader presses them, which activates no window.
#include <algorithm>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "editors/frmCompounds.h"
#include "lists/RecordLists.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Global.h"
#include "records/Compounds.h"
#include "shell/MDIMain.h"
#include "shell/frmDialog.h"
#include "shell/frmOpen.h"
#include "tests/calc/calc_fixture.h"
#include "tests/support/ScreenReader.h"
#include "tests/support/WindowSystemInput.h"

namespace {

using namespace calctest;

MDIMain& Main() { return ui::Global<MDIMain>(); }

void Idle(int msec = 80) { testsupport::Settle(msec); }

// A press as a screen reader gives it: the button's accessibility action, no input event.
void Press(QAbstractButton* button) {
  ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
  ASSERT_TRUE(testsupport::PressAsScreenReader(button, 400)) << button->objectName().toStdString();
}

// The same press by a real click, as the mouse gives it.
void Click(QAbstractButton* button) {
  ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
  ASSERT_TRUE(testsupport::QueueClick(button));
  Idle(200);
}

// A row selected in a list window, which registers itself for the commands as a click on it does.
void Select(lists::RecordList& list, ui::ListItem* row) {
  list.lvw->SetSelectedItem(row);
  Main().SetfrmActive(&list);
}

std::string Highlighted(ui::ListView* list) { return list->SelectedItem() ? list->SelectedItem()->Key() : "none"; }

class CalcFollowTest : public CalcShownTest {
 protected:
  void SetUp() override {
    CalcShownTest::SetUp();
    ui::Global<frmOpen>().Show();
    Idle();
  }
  frmCalc& Shown(const std::string& level) {
    frmCalc& w = Open(level);
    w.Show();
    Idle();
    return w;
  }
  // The list window of the table opened from the Edit menu, in front, with the row of `id` selected.
  lists::RecordList& ListWith(void (MDIMain::*open)(), const char* name, int32_t id) {
    (Main().*open)();
    Idle();
    auto* list = static_cast<lists::RecordList*>(ui::FindForm(name));
    EXPECT_NE(list, nullptr);
    Select(*list, list->lvw->Find("KY_" + std::to_string(id)));
    Idle();
    return *list;
  }
  QMdiSubWindow* Front() const { return ui::MdiArea()->currentSubWindow(); }
  std::string PanelCompound() const { return ui::Global<frmOpen>().Label1->text().toStdString(); }
};

class CalcFollowDeleteTest : public CalcFollowTest, public testing::WithParamInterface<bool> {};

// The list window's Delete pressed through its accessibility action, and by a mouse click.
TEST_P(CalcFollowDeleteTest, ADeleteInTheCompoundListIsFollowedAtOnceAndThePickGoesWithItsRow) {
  const auto press = GetParam() ? &Press : &Click;
  frmCalc& w = Shown("INTERMEDIATE");
  w.lvCompounds->SetSelectedItem(w.lvCompounds->Find("KY_5"));
  w.lvCompounds_Click();
  ASSERT_EQ(modTulmo::CalcSelection.CompoundID, 5);
  const std::string copper = w.lvCompounds->Find("KY_5")->SubItem(1);
  ASSERT_EQ(PanelCompound(), copper);
  lists::RecordList& list = ListWith(&MDIMain::mnuEditCompoundsList_Click, "frmCompoundsList", 5);
  QMdiSubWindow* front = Front();
  boxes.Clear();

  press(list.cmdListButton(5));  // Delete, answered Yes

  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Compounds WHERE CmpID = 5"), "0");
  EXPECT_EQ(w.lvCompounds->Find("KY_5"), nullptr);
  EXPECT_EQ(w.lvCompounds->Count(), 4);
  EXPECT_EQ(modTulmo::CalcSelection.CompoundID, 0);
  EXPECT_EQ(Highlighted(w.lvCompounds), "none");
  EXPECT_EQ(PanelCompound(), "Selected compound");
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"Are you sure you wish to delete the selected record",
                                                 "The compound 0005 \"" + copper +
                                                     "\" chosen for the calculation no longer exists. Choose a "
                                                     "compound in the list."}));
  // Nothing was activated: the list window stays in front, with its own commands.
  EXPECT_EQ(Front(), front);
  // A row deleted that is not the pick leaves the pick and its highlight.
  w.lvCompounds->SetSelectedItem(w.lvCompounds->Find("KY_2"));
  w.lvCompounds_Click();
  Select(list, list.lvw->Find("KY_3"));
  boxes.Clear();
  press(list.cmdListButton(5));
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Are you sure you wish to delete the selected record"});
  EXPECT_EQ(w.lvCompounds->Count(), 3);
  EXPECT_EQ(modTulmo::CalcSelection.CompoundID, 2);
  EXPECT_EQ(Highlighted(w.lvCompounds), "KY_2");
  EXPECT_TRUE(w.cmdRun->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Ways, CalcFollowDeleteTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Action" : "Click"; });

TEST_F(CalcFollowTest, EditAndCopyByTheEditorsSaveAreFollowedAndThePanelNamesTheHighlightedRow) {
  frmCalc& w = Shown("INTERMEDIATE");
  w.lvCompounds->SetSelectedItem(w.lvCompounds->Find("KY_2"));
  w.lvCompounds_Click();
  lists::RecordList& list = ListWith(&MDIMain::mnuEditCompoundsList_Click, "frmCompoundsList", 2);

  // Edit: the picked compound renamed.
  Press(list.cmdListButton(4));
  auto* editor = static_cast<frmCompounds*>(ui::FindForm("frmCompounds"));
  ASSERT_NE(editor, nullptr);
  editor->txtCmpdescr->setText("Renamed compound");
  Press(editor->cmdOK);
  ASSERT_EQ(ui::FindForm("frmCompounds"), nullptr) << testing::PrintToString(Prompts());
  EXPECT_EQ(w.lvCompounds->Find("KY_2")->SubItem(1), "Renamed compound");
  EXPECT_EQ(Highlighted(w.lvCompounds), "KY_2");
  EXPECT_EQ(modTulmo::CalcSelection.CompoundID, 2);
  EXPECT_EQ(PanelCompound(), "Renamed compound");
  EXPECT_EQ(modTulmo::CurrentCompound.Cmpdescr, "Renamed compound");

  // Copy: a new row, the pick stays.
  const int before = w.lvCompounds->Count();
  Select(list, list.lvw->Find("KY_2"));
  Press(list.cmdListButton(2));
  editor = static_cast<frmCompounds*>(ui::FindForm("frmCompounds"));
  ASSERT_NE(editor, nullptr);
  Press(editor->cmdOK);
  ASSERT_EQ(ui::FindForm("frmCompounds"), nullptr) << testing::PrintToString(Prompts());
  ASSERT_EQ(w.lvCompounds->Count(), before + 1);
  const std::string copy = db.Scalar("SELECT MAX(CmpID) FROM Compounds");
  ASSERT_NE(w.lvCompounds->Find("KY_" + copy), nullptr);
  EXPECT_EQ(w.lvCompounds->Find("KY_" + copy)->SubItem(1), "Renamed compound (copy)");
  EXPECT_EQ(Highlighted(w.lvCompounds), "KY_2");
  EXPECT_EQ(PanelCompound(), "Renamed compound");
  EXPECT_EQ(modTulmo::CalcSelection.CompoundID, 2);
}

// A change followed from behind is not read a second time when the window is next activated: a
// list of thousands of compounds costs one reading per change.
TEST_F(CalcFollowTest, AChangeFollowedFromBehindIsNotReadAgainAtTheNextActivation) {
  frmCalc& w = Shown("INTERMEDIATE");
  ListWith(&MDIMain::mnuEditCompoundsList_Click, "frmCompoundsList", 2);
  const int32_t id = Compounds().Add({.vstrCmpdescr = "new"});
  ASSERT_GT(id, 0);
  Idle();
  ASSERT_NE(w.lvCompounds->Find("KY_" + std::to_string(id)), nullptr);
  // A mark that only a reading of the table would take away.
  w.lvCompounds->Item(1)->SetSubItem(1, "not read again");
  ui::MdiArea()->setActiveSubWindow(w.SubWindow());
  Idle();
  ASSERT_EQ(Front(), w.SubWindow());
  EXPECT_EQ(w.lvCompounds->Item(1)->SubItem(1), "not read again");
}

// A record deleted past the record classes (another program on the same database) is met when
// its details are asked for: the user hears that it went, no blank sheet opens, the list follows.
TEST_F(CalcFollowTest, ViewDetailsOfARecordThatWentSaysSoAndOpensNoSheet) {
  frmCalc& w = Shown("INTERMEDIATE");
  w.lvEmissions->SetSelectedItem(w.lvEmissions->Find("KY_3"));
  w.lvEmissions_Click();
  const std::string picked = "00003 \"" + w.lvEmissions->Find("KY_3")->SubItem(1) + "\"";
  db.Raw("DELETE FROM Emission WHERE EmissionID IN (3, 4)");
  boxes.Clear();

  Press(w.cmdEmissions);  // the pick's row
  EXPECT_EQ(ui::FindForm("frmEmission"), nullptr);
  EXPECT_EQ(Prompts(), std::vector<std::string>{"The emission " + picked +
                                                " chosen for the calculation no longer exists. Choose an emission "
                                                "in the list."});
  EXPECT_EQ(modTulmo::CalcSelection.EmissionID, 0);
  EXPECT_EQ(w.lvEmissions->Find("KY_4"), nullptr);  // the list read again

  // Asked by name for a record that is not the pick.
  w.lvEmissions->SetSelectedItem(w.lvEmissions->Find("KY_1"));
  w.lvEmissions_Click();
  boxes.Clear();
  w.lvEmissions->Add("KY_4", "00004", {"stale row"});
  w.DisplayEmisRecordbyKey(4);
  EXPECT_EQ(ui::FindForm("frmEmission"), nullptr);
  EXPECT_EQ(Prompts(), std::vector<std::string>{"The emission 00004 \"stale row\" no longer exists: there are no "
                                                "details to view."});
  EXPECT_EQ(modTulmo::CalcSelection.EmissionID, 1);
  EXPECT_EQ(w.lvEmissions->Find("KY_4"), nullptr);
  // A record that is there opens as before.
  Press(w.cmdEmissions);
  EXPECT_NE(ui::FindForm("frmEmission"), nullptr);
}

// "User defined estuaries" before any exists: the caption names that level, and the estuary the
// user then adds (a copy of a generic one, saved by accessibility presses) fills the list, is
// picked, and Run is offered.
TEST_F(CalcFollowTest, TheFirstUserEstuaryFillsTheAdvancedWindowUnderItsCaption) {
  for (const bool openBefore : {false, true}) {
    SCOPED_TRACE(openBefore ? "window open at the easy level" : "first opening");
    db.Raw("DELETE FROM Environment WHERE Type = 'user'");
    if (openBefore) Shown("EASY");
    frmDialog& dialog = ui::Global<frmDialog>();
    dialog.Show();
    dialog.Option1[2]->setChecked(true);
    dialog.OKButton_Click();
    Idle();
    frmCalc& w = static_cast<frmCalc&>(ChildForms::Global(ChildForms::Kind::Calculation));
    EXPECT_EQ(w.lvEstuary->Count(), 0);
    EXPECT_EQ(w.Caption(), "TULMO - advanced level : user defined estuaries");
    EXPECT_FALSE(w.cmdRun->isEnabled());
    EXPECT_EQ(modTulmo::CalcSelection.EstuaryID, 0);
    auto* list = static_cast<lists::RecordList*>(ui::FindForm("frmEnvironmentList"));
    ASSERT_NE(list, nullptr);
    Select(*list, list->lvw->Item(1));
    Idle();
    Press(list->cmdListButton(2));  // Copy
    ui::Form* editor = static_cast<ui::Form*>(ui::FindForm("frmEnvironment"));
    ASSERT_NE(editor, nullptr);
    Press(editor->findChild<QAbstractButton*>("cmdOK"));
    ASSERT_EQ(ui::FindForm("frmEnvironment"), nullptr) << testing::PrintToString(Prompts());
    const std::string added = db.Scalar("SELECT MAX(ID) FROM Environment WHERE Type = 'user'");
    ASSERT_EQ(w.lvEstuary->Count(), 1);
    EXPECT_EQ(w.lvEstuary->Item(1)->Key(), "KY_" + added);
    EXPECT_EQ(Highlighted(w.lvEstuary), "KY_" + added);
    EXPECT_EQ(modTulmo::CalcSelection.EstuaryID, std::stoi(added));
    EXPECT_TRUE(w.cmdRun->isEnabled());
    EXPECT_EQ(w.Caption(), "TULMO - advanced level : user defined estuaries");
    ui::UnloadAllForms();
    Main().Show();
    Idle();
  }
}

// A change made while the run goes on (here inside its first box) leaves the run's pick alone, and
// the run is not recorded on a compound that went; the window follows once the run has ended.
TEST_F(CalcFollowTest, AChangeDuringTheRunIsFollowedAfterItAndTheRunKeepsItsPick) {
  FakeEngine engine = WorkingEngine();
  process::ScopedRunner scope(engine);
  frmCalc& w = Shown("INTERMEDIATE");
  w.lvCompounds->SetSelectedItem(w.lvCompounds->Find("KY_4"));
  w.lvCompounds_Click();
  std::vector<std::string> prompts;
  std::vector<int32_t> pickDuringRun;
  const ui::MsgBoxSink previous = ui::SetMsgBoxSink([&](const std::string& prompt, int, const std::string&) {
    prompts.push_back(prompt);
    if (prompt.rfind("Checking input data", 0) == 0) {
      EXPECT_TRUE(Compounds().Delete(4));
      Idle();
    }
    pickDuringRun.push_back(modTulmo::CalcSelection.CompoundID);
    return ui::vbOK;
  });
  const std::string name = w.lvCompounds->Find("KY_4")->SubItem(1);
  w.cmdRun_Click();
  Idle();
  ui::SetMsgBoxSink(previous);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
  EXPECT_NE(std::find(prompts.begin(), prompts.end(),
                      "The compound 0004 '" + name +
                          "' was deleted while the calculation ran. No run was recorded; calculate again."),
            prompts.end())
      << testing::PrintToString(prompts);
  ASSERT_FALSE(pickDuringRun.empty());
  EXPECT_EQ(pickDuringRun.front(), 4);
  // After the run: the row gone, the pick dropped and said.
  EXPECT_EQ(w.lvCompounds->Find("KY_4"), nullptr);
  EXPECT_EQ(modTulmo::CalcSelection.CompoundID, 0);
  ASSERT_FALSE(prompts.empty());
  EXPECT_NE(prompts.back().find("chosen for the calculation no longer exists"), std::string::npos) << prompts.back();
}

TEST_F(CalcFollowTest, AScreenReaderHearsWhatEachListLists) {
  frmCalc& w = Shown("EASY");
  const std::pair<ui::ListView*, const char*> lists[] = {
      {w.lvCompounds, "Compounds"}, {w.lvEmissions, "Emissions"}, {w.lvEstuary, "Estuaries"}};
  for (const auto& [list, name] : lists) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), name);
  }
}

}  // namespace
