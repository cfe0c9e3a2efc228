// The calculation window's picks when their record is deleted elsewhere, followed through the
// window system's own input: a real message box answered by a key or a click, the window brought
// back by a caption click, Ctrl+F6, Tab, a menu, the main window's activation. No way back picks a
// row the user did not choose, and Run then records nothing.
#include <QApplication>
#include <algorithm>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Global.h"
#include "shell/ChildForms.h"
#include "shell/MDIMain.h"
#include "shell/MenuEnabling.h"
#include "shell/frmOpen.h"
#include "tests/calc/calc_fixture.h"
#include "tests/support/WindowSystemInput.h"

namespace {

using namespace calctest;

MDIMain& Main() { return ui::Global<MDIMain>(); }

// Lets the queued input and what it sets off run, boxes included.
void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QPoint Row(ui::ListView* list, int row) { return list->visualItemRect(list->Item(row)).center(); }

// Picks a row by a real click, as the user does, and gives the id the row shows.
int32_t ClickToPick(ui::ListView* list, int row) {
  EXPECT_TRUE(testsupport::QueueClick(list->viewport(), Row(list, row)));
  Settle();
  return std::stoi(list->Item(row)->Text());
}
QPoint Caption(QMdiSubWindow* sub) {
  const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
  return {sub->width() / 2, title / 2};
}

// The main window's commands that tell a list window's menus from the calculation window's: "+" on,
// "-" off.
std::string DataCommands() {
  std::string states;
  for (const char* m : {"mnuData", "mnuDataAdd", "mnuDataDelete", "mnuWindow", "mnuEditRunList"})
    states += std::string(m) + (MenuEnabling::MenuEnabled(m) ? "+ " : "- ");
  for (const ui::ToolbarButton* b : Main().tbrMain->Buttons())
    if (b->Key() == "ADD") states += std::string("ADD") + (b->Enabled() ? "+" : "-");
  return states;
}
// The calculation window's state of them.
constexpr const char* kCalcCommands = "mnuData- mnuDataAdd- mnuDataDelete- mnuWindow- mnuEditRunList+ ADD-";

// Shows every box as the real dialog and answers it as the user does: OK by Enter, or by a click.
// What the main window's commands say while a box stands is kept beside its prompt.
class RealBoxes {
 public:
  RealBoxes() {
    previous_ = ui::SetMsgBoxSink([this](const std::string& prompt, int style, const std::string& title) {
      prompts.push_back(prompt);
      commandsAtBox.push_back(DataCommands());
      QTimer answer;
      const bool click = clickOk;
      QObject::connect(&answer, &QTimer::timeout, [&answer, click] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        answer.stop();
        if (click)
          EXPECT_TRUE(testsupport::QueueClick(box->button(QMessageBox::Ok)));
        else
          testsupport::QueueKey(box, Qt::Key_Return);
      });
      answer.start(5);
      const ui::MsgBoxSink self = ui::SetMsgBoxSink({});
      const int reply = ui::MsgBox(prompt, style, title);
      ui::SetMsgBoxSink(self);
      // The window manager gives the activation back to the main window, as a desktop's does
      // (the offscreen platform leaves no window active).
      if (!QApplication::activeWindow()) QApplication::setActiveWindow(&Main());
      return reply;
    });
  }
  ~RealBoxes() { ui::SetMsgBoxSink(previous_); }
  RealBoxes(const RealBoxes&) = delete;
  RealBoxes& operator=(const RealBoxes&) = delete;

  std::vector<std::string> prompts;
  std::vector<std::string> commandsAtBox;
  bool clickOk = false;

 private:
  ui::MsgBoxSink previous_;
};

enum class Way { CaptionClickBoxByEnter, CaptionClickBoxByClick, CtrlF6, TabOntoTheList, MenuOpenedAndLeft, MainWindowActivatedAgain };

struct PickCase {
  const char* what;
  int row;
  const char* table;
  const char* idColumn;
  bool* changed;
  ui::ListView* frmCalc::*list;
  int32_t modTulmo::CalcSelectionRecord::*picked;
  const char* choose;  // Run's message
  QLabel* frmOpen::*panel;  // the start panel's description of the pick
  const char* none;         // and its caption without one
};

const PickCase kPicks[] = {
    {"compound", 5, "Compounds", "CmpID", &gblnCompoundsChanged, &frmCalc::lvCompounds,
     &modTulmo::CalcSelectionRecord::CompoundID, "Choose a compound for the calculation.", &frmOpen::Label1,
     "Selected compound"},
    {"emission", 3, "Emission", "EmissionID", &gblnEmissionsChanged, &frmCalc::lvEmissions,
     &modTulmo::CalcSelectionRecord::EmissionID, "Choose an emission for the calculation.", &frmOpen::lblEmission,
     "Selected emission"},
};

class CalcPickTest : public CalcShownTest, public testing::WithParamInterface<std::tuple<int, Way>> {};

// Pick a row by a click, delete its record from the list window in front, come back by the way
// of the case.
TEST_P(CalcPickTest, ADeletedPickIsNotReplacedOnTheWayBackAndRunRecordsNothing) {
  const PickCase& p = kPicks[std::get<0>(GetParam())];
  const Way way = std::get<1>(GetParam());
  FakeEngine engine = WorkingEngine();
  process::ScopedRunner scope(engine);
  RealBoxes real;
  real.clickOk = way == Way::CaptionClickBoxByClick;
  frmCalc& w = Open("INTERMEDIATE");
  w.Show();
  Settle();
  ui::ListView* list = w.*p.list;
  const int32_t id = ClickToPick(list, p.row);
  ASSERT_EQ(modTulmo::CalcSelection.*p.picked, id);
  const std::string gone = list->Item(p.row)->Text() + " \"" + list->Item(p.row)->SubItem(1) + "\"";
  if (p.row == 5) {
    EXPECT_EQ(gone, "0005 \"Copper\"");
  }
  Main().mnuEditCompoundsList_Click();
  Settle();
  ui::Form* other = static_cast<ui::Form*>(ui::FindForm("frmCompoundsList"));
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(ui::MdiArea()->currentSubWindow(), other->SubWindow());
  ASSERT_NE(DataCommands(), kCalcCommands);  // the list window's own
  db.Raw(std::string("DELETE FROM ") + p.table + " WHERE " + p.idColumn + " = " + std::to_string(id));
  *p.changed = true;
  const std::string runs = db.Scalar("SELECT COUNT(*) FROM Run");

  // Back to the calculation window; its activation says that the pick went away.
  if (way == Way::CtrlF6) {
    testsupport::QueueKey(other, Qt::Key_F6, Qt::ControlModifier);
  } else {
    ASSERT_TRUE(testsupport::QueueClick(w.SubWindow(), Caption(w.SubWindow())));
  }
  Settle();
  ASSERT_EQ(ui::MdiArea()->currentSubWindow(), w.SubWindow());
  EXPECT_EQ(real.prompts, std::vector<std::string>{"The " + std::string(p.what) + " " + gone +
                                                   " chosen for the calculation no longer exists. Choose " +
                                                   (p.what[0] == 'e' ? "an " : "a ") + p.what + " in the list."});
  // While the box stood, the menus were already the calculation window's.
  EXPECT_EQ(real.commandsAtBox, std::vector<std::string>{kCalcCommands});
  // Then focus comes back to the list once more.
  switch (way) {
    case Way::TabOntoTheList:
      w.cmdCancel->setFocus();
      for (int i = 0; i < 12 && QApplication::focusWidget() != list; ++i) {
        testsupport::QueueKey(&w, Qt::Key_Tab);
        Settle();
      }
      EXPECT_EQ(QApplication::focusWidget(), list);
      break;
    case Way::MenuOpenedAndLeft:
      list->setFocus();
      testsupport::QueueKey(&w, Qt::Key_E, Qt::AltModifier);
      Settle();
      EXPECT_NE(QApplication::activePopupWidget(), nullptr);
      for (int i = 0; i < 2; ++i) {
        testsupport::QueueKey(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &w, Qt::Key_Escape);
        Settle();
      }
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      break;
    case Way::MainWindowActivatedAgain: {
      list->setFocus();
      QWidget elsewhere;
      elsewhere.show();
      QApplication::setActiveWindow(&elsewhere);
      Settle();
      QApplication::setActiveWindow(&Main());
      Settle();
      EXPECT_EQ(QApplication::focusWidget(), list);
      break;
    }
    default:
      break;
  }
  Settle();
  // Nothing picked, highlighted or current.
  EXPECT_EQ(modTulmo::CalcSelection.*p.picked, 0);
  EXPECT_EQ(list->SelectedItem(), nullptr);
  EXPECT_EQ(list->currentItem(), nullptr);
  // Run records nothing and says which pick is missing.
  real.prompts.clear();
  ASSERT_TRUE(testsupport::QueueClick(w.cmdRun));
  Settle();
  EXPECT_EQ(real.prompts, std::vector<std::string>{p.choose});
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), runs);
  EXPECT_TRUE(engine.commands.empty());
  // A row the user moves to is a pick again.
  list->setFocus();
  testsupport::QueueKey(&w, Qt::Key_Down);
  Settle();
  EXPECT_EQ(modTulmo::CalcSelection.*p.picked, std::stoi(list->Item(1)->Text()));
}

// A list window that was open already deletes a row without raising its table's flag: the pick
// goes all the same when the window comes back by a caption click, the box says it, the deleted row
// is no longer listed, the start panel no longer names it, and Run records nothing.
class CalcPickWithoutFlagTest : public CalcShownTest, public testing::WithParamInterface<int> {};

TEST_P(CalcPickWithoutFlagTest, APickDeletedInAListAlreadyOpenGoesAllTheSame) {
  {
    const PickCase& p = kPicks[GetParam()];
    FakeEngine engine = WorkingEngine();
    process::ScopedRunner scope(engine);
    RealBoxes real;
    frmOpen& panel = ui::Global<frmOpen>();
    panel.Show();
    frmCalc& w = Open("INTERMEDIATE");
    w.Show();
    Settle();
    ui::ListView* list = w.*p.list;
    const int32_t id = ClickToPick(list, p.row);
    ASSERT_EQ(modTulmo::CalcSelection.*p.picked, id);
    EXPECT_EQ((panel.*p.panel)->text().toStdString(), list->Item(p.row)->SubItem(1));
    const int rows = list->Count();
    Main().mnuEditCompoundsList_Click();
    Settle();
    ui::Form* other = static_cast<ui::Form*>(ui::FindForm("frmCompoundsList"));
    ASSERT_NE(other, nullptr);
    gblnCompoundsChanged = gblnEmissionsChanged = gblnEstuariesChanged = false;
    db.Raw(std::string("DELETE FROM ") + p.table + " WHERE " + p.idColumn + " = " + std::to_string(id));
    const std::string runs = db.Scalar("SELECT COUNT(*) FROM Run");

    ASSERT_TRUE(testsupport::QueueClick(w.SubWindow(), Caption(w.SubWindow())));
    Settle();
    ASSERT_EQ(ui::MdiArea()->currentSubWindow(), w.SubWindow());
    ASSERT_EQ(real.prompts.size(), 1u);
    EXPECT_NE(real.prompts[0].find("chosen for the calculation no longer exists"), std::string::npos) << real.prompts[0];
    EXPECT_EQ(modTulmo::CalcSelection.*p.picked, 0);
    EXPECT_EQ(list->Count(), rows - 1);
    EXPECT_EQ(list->SelectedItem(), nullptr);
    EXPECT_EQ((panel.*p.panel)->text().toStdString(), p.none);
    real.prompts.clear();
    ASSERT_TRUE(testsupport::QueueClick(w.cmdRun));
    Settle();
    EXPECT_EQ(real.prompts, std::vector<std::string>{p.choose});
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), runs);
    EXPECT_TRUE(engine.commands.empty());
    // Another row picked is described again.
    ASSERT_TRUE(testsupport::QueueClick(list->viewport(), Row(list, 1)));
    Settle();
    EXPECT_EQ((panel.*p.panel)->text().toStdString(), list->Item(1)->SubItem(1));
  }
}

INSTANTIATE_TEST_SUITE_P(Picks, CalcPickWithoutFlagTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) { return std::string(kPicks[info.param].what); });


// The run's boxes answered by Enter: the calculation window keeps the front between them (its
// controls are disabled meanwhile, and focus must not wander into the start panel beside it), and a
// failed run leaves it in front with the focus back on Run.
TEST_F(CalcShownTest, TheWindowKeepsTheFrontThroughTheRunsBoxes) {
  FakeEngine engine;  // both steps end well but leave no map: the run fails after its boxes
  engine.actions["corvix1"] = engine.actions["tulmo"] = [] { return Ok(); };
  process::ScopedRunner scope(engine);
  ChildForms::Global(ChildForms::Kind::StartPanel).Show();
  Settle();
  frmCalc& w = Open("INTERMEDIATE");
  w.Show();
  Settle();
  std::vector<bool> inFront;
  RealBoxes real;
  QObject context;
  QObject::connect(ui::MdiArea(), &QMdiArea::subWindowActivated, &context,
                   [&](QMdiSubWindow* sub) { inFront.push_back(sub == w.SubWindow()); });
  ASSERT_TRUE(testsupport::QueueClick(w.cmdRun));
  Settle();
  EXPECT_GE(real.prompts.size(), 2u);
  EXPECT_EQ(std::count(inFront.begin(), inFront.end(), false), 0);
  EXPECT_EQ(ui::MdiArea()->currentSubWindow(), w.SubWindow());
  EXPECT_EQ(QApplication::focusWidget(), w.cmdRun);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
}

std::string CaseName(const testing::TestParamInfo<std::tuple<int, Way>>& info) {
  static const char* const ways[] = {"CaptionClickBoxByEnter", "CaptionClickBoxByClick", "CtrlF6",
                                     "TabOntoTheList", "MenuOpenedAndLeft", "MainWindowActivatedAgain"};
  return std::string(kPicks[std::get<0>(info.param)].what) + "_" + ways[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(WaysBack, CalcPickTest,
                         testing::Combine(testing::Values(0, 1),
                                          testing::Values(Way::CaptionClickBoxByEnter, Way::CaptionClickBoxByClick,
                                                          Way::CtrlF6, Way::TabOntoTheList, Way::MenuOpenedAndLeft,
                                                          Way::MainWindowActivatedAgain)),
                         CaseName);

}  // namespace
