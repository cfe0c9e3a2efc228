// Command routing: with no active window a command only beeps; a known window gets the operation
// by name; an unknown window, or a missing operation, reaches the error box under MDIMain.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "platform/ui/CallByName.h"
#include "lists/RecordLists.h"
#include "platform/ui/Global.h"
#include "shell/ChildForms.h"
#include "shell/MDIMain.h"
#include "tests/shell/windows_fixture.h"
#include "tests/shell/windows_probe.h"
#include "tests/support/WindowSystemInput.h"

namespace {

using RoutingTest = ShellTest;

// Tests of how MDIMain routes commands to the active window. Each test builds ProbeForm windows
// named after real forms, makes one active with SetfrmActive, calls a menu handler or toolbar
// click, and then checks the calls the probe recorded together with the error boxes and beeps that
// the fixture's boxes collected. A known window first receives EnableMenus when it becomes active
// and then the operation named by the command. Each Command entry pairs a handler with its
// procedure name, which error boxes and failure messages use, the operation a probe should
// receive, and one window name the routing accepts for it.
struct Command {
  void (MDIMain::*handler)();
  const char* procedure;
  const char* operation;
  const char* window;  // a window the command accepts
};

// Nine commands whose windows mix lists and editors, so both kinds of routing are exercised by the
// loops below.
const Command kCommands[] = {
    {&MDIMain::mnuDataAdd_Click, "mnuDataAdd_Click", "AddRecord", "frmCompoundsList"},
    {&MDIMain::mnuDataUpdate_Click, "mnuDataUpdate_Click", "UpdateRecord", "frmEmissionList"},
    {&MDIMain::mnuDataDelete_Click, "mnuDataDelete_Click", "DeleteRecord", "frmRunList"},
    {&MDIMain::mnuDataProperties_Click, "mnuDataProperties_Click", "DisplayRecord", "frmCorvixList"},
    {&MDIMain::mnuDataSelect_Click, "mnuDataSelect_Click", "SelectRecord", "frmAdvancedDetailList"},
    {&MDIMain::mnuDataRefresh_Click, "mnuDataRefresh_Click", "RefreshList", "frmEnvironmentList"},
    {&MDIMain::mnuDataClear_Click, "mnuDataClear_Click", "ClearForm", "frmCompounds"},
    {&MDIMain::mnuFileClose_Click, "mnuFileClose_Click", "CloseForm", "frmRun"},
    {&MDIMain::mnuFileSave_Click, "mnuFileSave_Click", "SaveDetails", "frmEnvironment"},
};

TEST_F(RoutingTest, WithoutActiveWindowEveryCommandOnlyBeeps) {
  MDIMain& main = ui::Global<MDIMain>();
  // With no active window each handler should beep rather than raise a box.
  for (const Command& c : kCommands) (main.*c.handler)();
  main.mnuDataCopy_Click();
  // EXIT, HELP and separators are not clicked; the beep count below covers only the remaining
  // buttons.
  for (ui::ToolbarButton* b : main.tbrMain->Buttons())
    if (b->Key() != "EXIT" && b->Key() != "HELP" && b->Style() != ui::tbrSeparator) main.tbrMain_ButtonClick(b);
  EXPECT_TRUE(boxes.boxes().empty());
  // Nine commands from kCommands plus Copy make 10 beeps, and the remaining toolbar buttons are
  // expected to add 8.
  EXPECT_EQ(boxes.beeps(), 10 + 8);
}

TEST_F(RoutingTest, KnownWindowGetsTheOperationByName) {
  MDIMain& main = ui::Global<MDIMain>();
  for (const Command& c : kCommands) {
    auto* probe = new ProbeForm(c.window);
    // Loading the probe lets the menu refresh and unloading work on it as on any loaded form.
    probe->Load();
    main.SetfrmActive(probe);
    (main.*c.handler)();
    // The order matters: EnableMenus is recorded by SetfrmActive before the command calls the
    // operation, so exactly two entries mean one refresh and one routed call.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"EnableMenus", c.operation})) << c.procedure;
    // Unloading before the next round keeps each command from reaching the previous probe.
    probe->Unload();
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(RoutingTest, UnknownWindowIsAProgrammingError) {
  MDIMain& main = ui::Global<MDIMain>();
  // frmResult is a name the routing has no case for, so activation alone already produces an error
  // box.
  auto* probe = new ProbeForm("frmResult");
  probe->Load();
  main.SetfrmActive(probe);
  // Stored first; then the menu refresh does not know the window.
  EXPECT_EQ(main.frmActive(), probe);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  // Programming errors carry number 10000 and are reported under MDIMain with the procedure that
  // found the unknown window.
  EXPECT_EQ(boxes.boxes()[0].prompt,
            ErrorBoxText("MDIMain", "EnableMenus", 10000,
                         "Programming error. Case not coded. Do not know how to enable menus for form 'frmResult'."));
  // The activation box is cleared so the two command boxes below can be counted from zero.
  boxes.Clear();
  main.mnuDataAdd_Click();
  main.mnuFileSave_Click();
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].prompt,
            ErrorBoxText("MDIMain", "mnuDataAdd_Click", 10000,
                         "Programming error. Case not coded. Do not know how to add a record for form 'frmResult'."));
  EXPECT_EQ(boxes.boxes()[1].prompt,
            ErrorBoxText("MDIMain", "mnuFileSave_Click", 10000,
                         "Programming error. Case not coded. Do not know how to save details for 'frmResult'."));
  // Neither the refresh nor the commands reached the probe, since each failed on the window's name
  // before calling it.
  EXPECT_TRUE(probe->calls.empty());
}

TEST_F(RoutingTest, ListWithoutTheOperationGivesError438) {
  MDIMain& main = ui::Global<MDIMain>();
  auto* probe = new ProbeForm("frmCorvixList");  // lists of this kind have no CopyRecord
  probe->Load();
  main.SetfrmActive(probe);
  // Copy is routed by name, so a list without CopyRecord fails inside the call, and the error is
  // reported under the menu handler.
  main.mnuDataCopy_Click();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].prompt, ErrorBoxText("MDIMain", "mnuDataCopy_Click", 438,
                                                  "Object doesn't support this property or method"));
}

// A toolbar button's click reaches its window as the command it stands for.
TEST_F(RoutingTest, EachToolbarButtonRunsItsCommand) {
  MDIMain& main = ui::Global<MDIMain>();
  const struct {
    const char* key;
    const char* window;
    const char* operation;
  } buttons[] = {
      {"SAVE", "frmEnvironment", "SaveDetails"},      {"CLOSE", "frmRun", "CloseForm"},
      {"ADD", "frmCompoundsList", "AddRecord"},       {"EDIT", "frmEmissionList", "UpdateRecord"},
      {"DELETE", "frmRunList", "DeleteRecord"},       {"PROPERTIES", "frmCorvixList", "DisplayRecord"},
      {"REFRESH", "frmEnvironmentList", "RefreshList"}, {"CLEAR", "frmCompounds", "ClearForm"},
  };
  for (const auto& b : buttons) {
    auto* probe = new ProbeForm(b.window);
    probe->Load();
    main.SetfrmActive(probe);
    ui::ToolbarButton* button = main.tbrMain->Button(b.key);
    // In Qt a disabled action's trigger() does nothing, so the button is enabled first to make the
    // click reach the handler.
    button->SetEnabled(true);
    // Triggering the action runs the same path as a user's click on the button.
    button->Action()->trigger();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"EnableMenus", b.operation})) << b.key;
    probe->Unload();
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(RoutingTest, ToolbarKeysMatchAfterUpperCasing) {
  MDIMain& main = ui::Global<MDIMain>();
  auto* probe = new ProbeForm("frmCompoundsList");
  probe->Load();
  main.SetfrmActive(probe);
  // A lower-case key has to match EDIT once upper-cased and route to UpdateRecord; Odd matches no
  // key at all.
  ui::ToolbarButton* lower = main.tbrMain->AddButton("edit", ui::tbrDefault);
  ui::ToolbarButton* odd = main.tbrMain->AddButton("Odd", ui::tbrDefault);
  main.tbrMain_ButtonClick(lower);
  // The last call is checked because activation recorded EnableMenus first.
  EXPECT_EQ(probe->calls.back(), "UpdateRecord");
  main.tbrMain_ButtonClick(odd);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().prompt,
            ErrorBoxText("MDIMain", "tbrMain_ButtonClick", 10000,
                         "Programming error. Case not coded. Do not have code to handle toolbar button 'Odd'."));
}

TEST_F(RoutingTest, UnloadedActiveWindowLeavesNoActiveWindow) {
  MDIMain& main = ui::Global<MDIMain>();
  auto* probe = new ProbeForm("frmCompounds");
  probe->Load();
  main.SetfrmActive(probe);
  main.Menu("mnuFileSave")->SetEnabled(true);
  probe->Unload();  // editors never clear it themselves
  EXPECT_EQ(main.frmActive(), nullptr);
  EXPECT_FALSE(main.Menu("mnuFileSave")->Enabled());  // the no-active-window state again
  // Pending deletes are run so the unloaded probe is really gone before the command; Save then
  // finds no active window and beeps once.
  ui::FlushDeletes();
  main.mnuFileSave_Click();
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(boxes.beeps(), 1);
}

TEST_F(RoutingTest, ListOpenerBringsTheOpenListForwardAndSkipsHiddenOnes) {
  OpenDatabase();
  MDIMain& main = ui::Global<MDIMain>();
  main.Show();
  // Counts loaded emission lists, visible or not, to tell reuse from a second load.
  auto count = [] {
    int n = 0;
    for (QWidget* w : ui::Forms()) n += w->objectName() == "frmEmissionList";
    return n;
  };
  main.mnuEditEmissionList_Click();
  main.mnuEditEmissionList_Click();
  EXPECT_EQ(count(), 1);
  QWidget* first = ui::FindForm("frmEmissionList");
  ASSERT_NE(first, nullptr);
  // The opener sets the list's Mode to 5 and its parent to the main window before the list loads.
  EXPECT_EQ(ui::GetProperty(first, "Mode").toInt(), 5);
  EXPECT_EQ(ui::GetProperty(first, "frmParent").value<QWidget*>(), &main);
  EXPECT_EQ(main.frmActive(), first);  // the list registers itself while it loads
  static_cast<ui::Form*>(first)->Hide();
  // A hidden list is not brought forward, so this click loads a second one and the count becomes
  // 2.
  main.mnuEditEmissionList_Click();
  EXPECT_EQ(count(), 2);
  EXPECT_TRUE(boxes.boxes().empty());
}

// The Edit menu finds each table's list by what the list registered.
TEST_F(RoutingTest, EachListCommandOpensTheListOfItsTable) {
  OpenDatabase();
  MDIMain& main = ui::Global<MDIMain>();
  main.Show();
  const struct {
    void (MDIMain::*handler)();
    const char* list;
    lists::Table table;
  } cases[] = {
      {&MDIMain::mnuEditCompoundsList_Click, "frmCompoundsList", lists::Table::Compounds},
      {&MDIMain::mnuEditEmissionList_Click, "frmEmissionList", lists::Table::Emission},
      {&MDIMain::mnuEditEnvironmentList_Click, "frmEnvironmentList", lists::Table::Environment},
      {&MDIMain::mnuEditCorvixList_Click, "frmCorvixList", lists::Table::Corvix},
      {&MDIMain::mnuEditAdvancedDetailList_Click, "frmAdvancedDetailList", lists::Table::AdvancedDetail},
      {&MDIMain::mnuEditRunList_Click, "frmRunList", lists::Table::Run},
  };
  for (const auto& c : cases) {
    (main.*c.handler)();
    // qobject_cast gives null when the active window is not a RecordList, so the assertion stops
    // the case before it reads table().
    auto* list = qobject_cast<lists::RecordList*>(main.frmActive());
    ASSERT_NE(list, nullptr) << c.list;
    EXPECT_EQ(list->objectName(), c.list);
    EXPECT_EQ(list->table(), c.table) << c.list;
    // A routed command reaches it as a list.
    main.mnuDataRefresh_Click();
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(RoutingTest, WindowMenuCascadesTilesAndArrangesIcons) {
  MDIMain& main = ui::Global<MDIMain>();
  main.resize(900, 700);
  main.Show();
  auto* a = new ProbeForm("frmA");
  auto* b = new ProbeForm("frmB");
  auto* c = new ProbeForm("frmC");
  for (ProbeForm* f : {a, b, c}) f->Show();
  // The minimised window should take no part in tiling: the vertical tile below splits the whole
  // width between a and b alone.
  c->SubWindow()->showMinimized();
  const QRect area = main.mdiArea->viewport()->rect();
  main.mnuWindowTileHorizontally_Click();
  EXPECT_EQ(a->SubWindow()->width(), area.width());
  EXPECT_EQ(b->SubWindow()->width(), area.width());
  EXPECT_NE(a->SubWindow()->y(), b->SubWindow()->y());
  main.mnuWindowTileVertically_Click();
  EXPECT_EQ(a->SubWindow()->y(), 0);
  EXPECT_EQ(b->SubWindow()->y(), 0);
  EXPECT_EQ(a->SubWindow()->width() + b->SubWindow()->width(), area.width());
  main.mnuWindowCascade_Click();
  // One behind the other, each shifted down and right from the one behind it.
  const QPoint pa = a->SubWindow()->pos(), pb = b->SubWindow()->pos();
  EXPECT_NE(pa, pb);
  // Both coordinates grow in the same direction, whichever window ends up in front.
  EXPECT_EQ(pa.x() < pb.x(), pa.y() < pb.y());
  EXPECT_LT(a->SubWindow()->width(), area.width());
  main.mnuWindowArrangeIcons_Click();
  // Arranging icons places the minimised window at the left of the area's bottom edge.
  EXPECT_EQ(c->SubWindow()->x(), 0);
  EXPECT_EQ(c->SubWindow()->y() + c->SubWindow()->height(), area.height());
  EXPECT_TRUE(boxes.boxes().empty());
}

// A window designed larger than the area, with the default buttons, like the result window.
class LargeForm : public ProbeForm {
 public:
  // The design size is far beyond the 900 by 700 main window, so the window cannot fit without
  // being narrowed.
  explicit LargeForm(const QString& name) : ProbeForm(name) { SetDesignClientSize(20000, 15000); }
};

TEST_F(RoutingTest, AMaximisedWindowClosedLeavesEveryWindowRestorableAndCascadeKeepsTheButtonsInView) {
  MDIMain& main = ui::Global<MDIMain>();
  main.resize(900, 700);
  main.Show();
  QApplication::setActiveWindow(&main);
  // A panel without buttons (as the start panel), a fixed dialog-border window, and a large one.
  auto* panel = new ProbeForm("frmPanel");
  panel->SetControlBox(false);
  auto* fixed = new ProbeForm("frmFixed");
  fixed->SetFixedDialogBorder(true);
  auto* large = new LargeForm("frmLarge");
  for (ProbeForm* f : {static_cast<ProbeForm*>(panel), fixed, static_cast<ProbeForm*>(large)}) f->Show();
  QCoreApplication::processEvents();
  // Only panel and fixed are checked; the large window is meant to stay maximised between rounds.
  const auto restorable = [&] {
    for (ProbeForm* f : {static_cast<ProbeForm*>(panel), fixed})
      EXPECT_FALSE(f->SubWindow()->isMaximized()) << f->objectName().toStdString();
  };
  // Maximised, then another window activated: the area would maximise that one as well.
  large->SubWindow()->showMaximized();
  QCoreApplication::processEvents();
  ASSERT_TRUE(large->SubWindow()->isMaximized());
  // While one window is maximised the area maximises whichever window becomes active, so each of
  // the others is activated in turn.
  for (ProbeForm* f : {static_cast<ProbeForm*>(panel), fixed}) {
    ui::ActivateForm(f);
    // Several rounds of event processing let the queued activation work finish before the check.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    restorable();
    ui::ActivateForm(large);
    // Large is maximised again so the next window is tested against the same starting state.
    large->SubWindow()->showMaximized();
    QCoreApplication::processEvents();
  }
  // Maximised and closed by its close button in the menu bar.
  QWidget* buttons = main.menuBar()->cornerWidget(Qt::TopRightCorner);
  ASSERT_NE(buttons, nullptr);
  ASSERT_TRUE(buttons->isVisible());
  // The click lands 4 pixels from the corner widget's right edge, where the close button sits;
  // QueueClick reports whether the click was queued.
  EXPECT_TRUE(testsupport::QueueClick(buttons, QPoint(buttons->width() - 4, buttons->height() / 2)));
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  // Runs the pending delete so FindForm no longer sees the closed window.
  ui::FlushDeletes();
  ASSERT_EQ(ui::FindForm("frmLarge"), nullptr);
  restorable();

  // Cascade: every window, a large one among them, wholly inside the area.
  large = new LargeForm("frmLarge");
  large->Show();
  large->SubWindow()->showMaximized();
  auto* second = new LargeForm("frmLarge2");
  second->Show();
  main.mnuWindowCascade_Click();
  QCoreApplication::processEvents();
  const QRect area = main.mdiArea->viewport()->rect();
  for (ProbeForm* f : {static_cast<ProbeForm*>(panel), fixed, static_cast<ProbeForm*>(large), static_cast<ProbeForm*>(second)}) {
    EXPECT_FALSE(f->SubWindow()->isMaximized()) << f->objectName().toStdString();
    // Cascade must undo the maximised state and fit every window, the large ones included, inside
    // the viewport.
    EXPECT_TRUE(area.contains(f->SubWindow()->geometry())) << f->objectName().toStdString();
  }
  // The two large windows get distinct cascade positions rather than being stacked on one spot.
  EXPECT_NE(large->SubWindow()->pos(), second->SubWindow()->pos());
  EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
