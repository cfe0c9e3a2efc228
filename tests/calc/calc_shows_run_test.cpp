// The run just computed is shown, whichever window is active when Run is pressed: by a click, and
// through the button's accessibility action as a screen reader presses it, which activates no
// window and moves no focus. An open Run List lists the new run as well.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "lists/RecordLists.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Global.h"
#include "platform/ui/MsgBox.h"
#include "results/frmResult.h"
#include "runtime/Format.h"
#include "shell/MDIMain.h"
#include "tests/calc/calc_fixture.h"
#include "tests/support/ResultMap.h"
#include "tests/support/ScreenReader.h"
#include "tests/support/WindowSystemInput.h"

namespace {

using namespace calctest;

MDIMain& Main() { return ui::Global<MDIMain>(); }

// An engine whose every map holds one value, 1 for the first run, 2 for the second and so on, so
// that each run's statistics tell it apart.
FakeEngine CountingEngine(int& runs) {
  FakeEngine engine = WorkingEngine();
  engine.actions["tulmo"] = [&runs] {
    const float value = static_cast<float>(++runs);
    testsupport::WriteFile(testsupport::WorkDir() / "tulmo.map",
                           testsupport::ResultMap(500, [value](int, int) { return value; }));
    return Ok();
  };
  return engine;
}

class CalcShowsRunTest : public CalcShownTest {
 protected:
  // The calculation window shown at the intermediate level, over the counting engine.
  frmCalc& ShownCalc() {
    frmCalc& calc = Open("INTERMEDIATE");
    calc.Show();
    testsupport::Settle(100);
    return calc;
  }
  static frmResult* Results() {
    return static_cast<frmResult*>(ChildForms::GlobalIfLoaded(ChildForms::Kind::Result));
  }
  // The result window lists every stored run and shows this one: its row picked, its description
  // as caption and title, the statistics of its own map (every value `value`).
  void ExpectShown(const frmResult& w, int32_t id, int value) {
    EXPECT_EQ(std::to_string(w.lvRun->Count()), db.Scalar("SELECT COUNT(*) FROM Run"));
    ASSERT_NE(w.lvRun->SelectedItem(), nullptr);
    EXPECT_EQ(w.lvRun->SelectedItem()->Key(), "KY_" + std::to_string(id));
    EXPECT_EQ(w.lvRun->currentItem(), w.lvRun->SelectedItem());
    EXPECT_EQ(w.ShownRunID(), id);
    const std::string description = db.Scalar("SELECT RunDescription FROM Run WHERE RunID = " + std::to_string(id));
    EXPECT_EQ(w.Caption(), description);
    EXPECT_EQ(w.lblRunDescr->text().toStdString(), description);
    EXPECT_EQ(w.LabelCaption("lbl95Conc"), vb::Format(value, "0.00E+00"));
  }

  int runs = 0;
  FakeEngine engine = CountingEngine(runs);
  process::ScopedRunner scope{engine};
};

TEST_F(CalcShowsRunTest, RunPressedByItsActionWhileTheResultWindowIsActiveShowsEachNewRun) {
  frmCalc& calc = ShownCalc();
  // The first run by a click: the result window opens on it, the active window.
  ASSERT_TRUE(testsupport::QueueClick(calc.cmdRun));
  testsupport::Settle(100);
  int32_t last = modTulmo::CurrentRun.RunID;
  ASSERT_GT(last, 0) << testing::PrintToString(Prompts());
  frmResult* w = Results();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(ui::MdiArea()->currentSubWindow(), w->SubWindow());
  ExpectShown(*w, last, 1);
  // The next runs through the action, the result window staying the active one.
  for (int value = 2; value <= 3; ++value) {
    SCOPED_TRACE(value);
    ASSERT_TRUE(testsupport::PressAsScreenReader(calc.cmdRun));
    const int32_t id = modTulmo::CurrentRun.RunID;
    ASSERT_GT(id, last) << testing::PrintToString(Prompts());
    EXPECT_EQ(ui::MdiArea()->currentSubWindow(), w->SubWindow());
    ExpectShown(*w, id, value);
    last = id;
  }
  // Closed meanwhile, the window opens on the run the action computed.
  w->Unload();
  ui::FlushDeletes();
  ASSERT_TRUE(testsupport::PressAsScreenReader(calc.cmdRun));
  w = Results();
  ASSERT_NE(w, nullptr);
  ExpectShown(*w, modTulmo::CurrentRun.RunID, 4);
}

TEST_F(CalcShowsRunTest, AfterADeletionInTheRunListTheNextRunIsListedThereAndShownInTheResultWindow) {
  frmCalc& calc = ShownCalc();
  ASSERT_TRUE(testsupport::PressAsScreenReader(calc.cmdRun));
  const int32_t first = modTulmo::CurrentRun.RunID;
  ASSERT_TRUE(testsupport::PressAsScreenReader(calc.cmdRun));
  const int32_t second = modTulmo::CurrentRun.RunID;
  ASSERT_GT(second, first) << testing::PrintToString(Prompts());
  frmResult* w = Results();
  ASSERT_NE(w, nullptr);

  // The Run List, from the Edit menu; the first run deleted by its Delete button's action.
  Main().mnuEditRunList_Click();
  testsupport::Settle(100);
  auto* list = qobject_cast<lists::RecordList*>(ui::FindForm("frmRunList"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->lvw->Count(), 2);
  list->lvw->SetSelectedItem(list->lvw->Find("KY_" + std::to_string(first)));
  testsupport::Settle(100);
  boxes.Answer(ui::vbYes);
  ASSERT_TRUE(testsupport::PressAsScreenReader(list->cmdListButton(5)));
  ASSERT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "1") << testing::PrintToString(Prompts());
  EXPECT_EQ(w->ShownRunID(), second);

  // The next run with the result window active, then with the Run List active: each is shown in
  // the result window and listed in the Run List, which nobody clicked into.
  struct Step {
    const char* active;
    QMdiSubWindow* window;
  } steps[] = {{"result window", w->SubWindow()}, {"Run List", list->SubWindow()}};
  int value = 2;
  // The new rows come in without a refill of the whole list (years of runs, a sort by date).
  int refills = 0;
  QObject counting;  // the connection ends with the test, not with the window
  QObject::connect(list->lvw->model(), &QAbstractItemModel::modelReset, &counting, [&] { ++refills; });
  for (const Step& step : steps) {
    SCOPED_TRACE(step.active);
    ui::MdiArea()->setActiveSubWindow(step.window);
    // The row the user chose in the Run List stays chosen while new runs come in.
    list->lvw->SetSelectedItem(list->lvw->Find("KY_" + std::to_string(second)));
    testsupport::Settle(100);
    ASSERT_TRUE(testsupport::PressAsScreenReader(calc.cmdRun));
    const int32_t id = modTulmo::CurrentRun.RunID;
    ASSERT_GT(id, second) << testing::PrintToString(Prompts());
    ExpectShown(*w, id, ++value);
    const std::string stored = db.Scalar("SELECT COUNT(*) FROM Run");
    EXPECT_EQ(std::to_string(list->lvw->Count()), stored);
    EXPECT_NE(list->lvw->Find("KY_" + std::to_string(id)), nullptr);
    EXPECT_EQ(list->lvw->Find("KY_" + std::to_string(first)), nullptr);
    ASSERT_NE(list->lvw->SelectedItem(), nullptr);
    EXPECT_EQ(list->lvw->SelectedItem()->Key(), "KY_" + std::to_string(second));
  }
  EXPECT_EQ(refills, 0);
}

// A run picked in the result window while the run's last box stands (a screen reader selects in a
// window behind a box) does not take the place of the run just computed.
TEST_F(CalcShowsRunTest, ARunPickedInTheResultWindowDuringTheRunsLastBoxIsNotShownInPlaceOfTheNewRun) {
  frmCalc& calc = ShownCalc();
  ASSERT_TRUE(testsupport::QueueClick(calc.cmdRun));
  testsupport::Settle(100);
  ASSERT_TRUE(testsupport::PressAsScreenReader(calc.cmdRun));
  const int32_t first = modTulmo::CurrentRun.RunID;
  frmResult* w = Results();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->ShownRunID(), first);
  ASSERT_EQ(w->lvRun->Count(), 2);
  // The next run's estuary value raised to its floor: a box after the run is recorded.
  db.Raw("UPDATE Environment SET FlowRiverAvg = 0.005 WHERE ID = " +
         std::to_string(modTulmo::CalcSelection.EstuaryID));
  std::vector<std::string> prompts;
  const ui::MsgBoxSink previous = ui::SetMsgBoxSink([&](const std::string& prompt, int, const std::string&) {
    prompts.push_back(prompt);
    if (prompt.find("was computed with values") != std::string::npos) {
      QAccessibleInterface* view = QAccessible::queryAccessibleInterface(w->lvRun);
      EXPECT_TRUE(view && view->tableInterface() && view->tableInterface()->selectRow(0));
      testsupport::Settle(50);
    }
    return ui::vbOK;
  });
  const bool pressed = testsupport::PressAsScreenReader(calc.cmdRun);
  ui::SetMsgBoxSink(previous);
  ASSERT_TRUE(pressed);
  const int32_t second = std::stoi(db.Scalar("SELECT MAX(RunID) FROM Run"));
  ASSERT_GT(second, first) << testing::PrintToString(prompts);
  ASSERT_NE(std::find_if(prompts.begin(), prompts.end(),
                         [](const std::string& p) { return p.find("was computed with values") != std::string::npos; }),
            prompts.end())
      << testing::PrintToString(prompts);
  ExpectShown(*w, second, 3);
}

}  // namespace
