// A pick made as a screen reader makes it, through a list's table interface: the row selection or a
// cell's toggle. It activates no window and moves no current row by itself; the calculation
// window's three lists, the result window's run list and the list windows follow it all the same,
// and Run then records the row shown as selected.
#include <QAccessible>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <string>

#include "lists/RecordLists.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Global.h"
#include "results/frmResult.h"
#include "shell/MDIMain.h"
#include "shell/MenuEnabling.h"
#include "shell/TreeListFunctions.h"
#include "shell/frmOpen.h"
#include "tests/calc/calc_fixture.h"
#include "tests/support/ResultMap.h"
#include "tests/support/ScreenReader.h"
#include "tests/support/TestDir.h"
#include "tests/support/WindowSystemInput.h"

namespace {

using namespace calctest;

MDIMain& Main() { return ui::Global<MDIMain>(); }

void Settle(int ms = 60) { testsupport::Settle(ms); }

QAccessibleTableInterface* Table(ui::ListView* list) {
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
  return view ? view->tableInterface() : nullptr;
}

enum class Way { SelectRow, ToggleCell };

// Selects the row (from 0) as a screen reader does.
void SelectAsScreenReader(ui::ListView* list, int row, Way way) {
  QAccessibleTableInterface* table = Table(list);
  ASSERT_NE(table, nullptr);
  if (way == Way::SelectRow) {
    EXPECT_TRUE(table->selectRow(row));
    return;
  }
  QAccessibleInterface* cell = table->cellAt(row, 1);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->actionInterface(), nullptr);
  cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

int32_t IdOf(const ui::ListItem* row) { return std::stoi(row->Key().substr(3)); }

enum class Kind { CalcCompounds, CalcEmissions, CalcEstuaries, ResultRuns, CompoundsList };

class PickTest : public CalcTest, public testing::WithParamInterface<std::tuple<Kind, Way>> {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    Main().resize(1400, 950);
    Main().Show();
    ui::Global<frmOpen>().Show();
    for (const char* d : {"first run", "second run", "third run", "fourth run"}) {
      db.Raw(std::string("INSERT INTO Run (RunDescription, CorvixID, EnvirID, CompoundID, EmisID) VALUES ('") + d +
             "', 1, 1, 1, 1)");
      const std::string id = db.Scalar("SELECT MAX(RunID) FROM Run");
      testsupport::WriteFile(id + ".map", ReadableMap());
    }
    Settle();
  }

  // Opens the window of the kind and gives its list.
  ui::ListView* OpenList(Kind kind) {
    switch (kind) {
      case Kind::CalcCompounds:
      case Kind::CalcEmissions:
      case Kind::CalcEstuaries: {
        frmCalc& w = Open("INTERMEDIATE");
        w.Show();
        Settle();
        return kind == Kind::CalcCompounds ? w.lvCompounds : kind == Kind::CalcEmissions ? w.lvEmissions : w.lvEstuary;
      }
      case Kind::ResultRuns: {
        auto& w = static_cast<frmResult&>(ChildForms::Global(ChildForms::Kind::Result));
        w.Show();
        Settle();
        return w.lvRun;
      }
      case Kind::CompoundsList:
        Main().mnuEditCompoundsList_Click();
        Settle();
        return static_cast<lists::RecordList*>(ui::FindForm("frmCompoundsList"))->lvw;
    }
    return nullptr;
  }

  // What the window took as its pick, and what it must be for a row.
  static std::string Picked(Kind kind) {
    const frmOpen& panel = ui::Global<frmOpen>();
    const modTulmo::CalcSelectionRecord& s = modTulmo::CalcSelection;
    switch (kind) {
      case Kind::CalcCompounds: return std::to_string(s.CompoundID) + " " + panel.Label1->text().toStdString();
      case Kind::CalcEmissions: return std::to_string(s.EmissionID) + " " + panel.lblEmission->text().toStdString();
      case Kind::CalcEstuaries:
        return std::to_string(s.EstuaryID) + " " + std::to_string(modTulmo::CurrentRun.EnvirID);
      case Kind::ResultRuns: {
        auto* w = static_cast<frmResult*>(ChildForms::GlobalIfLoaded(ChildForms::Kind::Result));
        return std::to_string(w->ShownRunID()) + " " + w->Caption();
      }
      case Kind::CompoundsList: {
        auto* w = static_cast<lists::RecordList*>(ui::FindForm("frmCompoundsList"));
        std::string commands;
        for (int i : {2, 4, 5, 6}) commands += w->cmdListButton(i)->isEnabled() ? "+" : "-";
        return vb::CStr(TreeListFunctions::GetSelectedKeyId(0, w->lvw)) + " " + commands;
      }
    }
    return {};
  }
  static std::string Expected(Kind kind, const ui::ListItem* row) {
    const std::string id = std::to_string(IdOf(row));
    switch (kind) {
      case Kind::CalcCompounds:
      case Kind::CalcEmissions:
      case Kind::ResultRuns: return id + " " + row->SubItem(1);
      case Kind::CalcEstuaries: return id + " " + id;
      case Kind::CompoundsList: return id + " ++++";
    }
    return {};
  }
};

TEST_P(PickTest, TheRowAScreenReaderSelectsIsTheOneSelectedAndCurrentRowAndThePick) {
  const auto [kind, way] = GetParam();
  ui::ListView* list = OpenList(kind);
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->Count(), 3);
  const int row = 2;  // from 0: neither the first row, which the calculation window picks on
                      // loading, nor the last, which the result window shows
  ui::ListItem* chosen = list->Item(row + 1);
  ASSERT_NE(Picked(kind), Expected(kind, chosen)) << "the row must not be the pick already";

  SelectAsScreenReader(list, row, way);
  Settle();
  EXPECT_EQ(Table(list)->selectedRowCount(), 1);
  EXPECT_EQ(list->selectedItems(), QList<ui::ListItem*>{chosen});
  EXPECT_EQ(list->currentItem(), chosen);
  EXPECT_EQ(Picked(kind), Expected(kind, chosen));

  // A click on another row still picks it, once the screen reader's pick is made.
  ui::ListItem* clicked = list->Item(1);
  list->scrollToItem(clicked);
  ASSERT_TRUE(testsupport::QueueClick(list->viewport(), list->visualItemRect(clicked).center()));
  Settle();
  EXPECT_EQ(list->selectedItems(), QList<ui::ListItem*>{clicked});
  EXPECT_EQ(list->currentItem(), clicked);
  EXPECT_EQ(Picked(kind), Expected(kind, clicked));
}

std::string CaseName(const testing::TestParamInfo<std::tuple<Kind, Way>>& info) {
  static const char* const kinds[] = {"CalcCompounds", "CalcEmissions", "CalcEstuaries", "ResultRuns", "CompoundsList"};
  return std::string(kinds[static_cast<int>(std::get<0>(info.param))]) +
         (std::get<1>(info.param) == Way::SelectRow ? "_SelectRow" : "_ToggleCell");
}

INSTANTIATE_TEST_SUITE_P(Windows, PickTest,
                         testing::Combine(testing::Values(Kind::CalcCompounds, Kind::CalcEmissions,
                                                          Kind::CalcEstuaries, Kind::ResultRuns, Kind::CompoundsList),
                                          testing::Values(Way::SelectRow, Way::ToggleCell)),
                         CaseName);

// The compound picked went away, so the list has no current row and Run names the missing pick; a
// screen reader then selects the fourth compound and presses Run: the run records that compound.
TEST_F(PickTest, RunRecordsTheCompoundAScreenReaderSelectedAfterThePickWentAway) {
  FakeEngine engine = WorkingEngine();
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("INTERMEDIATE");
  w.Show();
  Settle();
  ui::ListView* list = w.lvCompounds;
  ASSERT_EQ(modTulmo::CalcSelection.CompoundID, 1);
  db.Raw("DELETE FROM Compounds WHERE CmpID = 1");
  db.Raw("DELETE FROM Run");
  gblnCompoundsChanged = true;
  w.Form_Activate();
  ASSERT_EQ(modTulmo::CalcSelection.CompoundID, 0);
  ASSERT_EQ(list->currentItem(), nullptr);
  ASSERT_EQ(list->SelectedItem(), nullptr);

  ui::ListItem* cadmium = list->Find("KY_4");
  ASSERT_NE(cadmium, nullptr);
  ASSERT_EQ(cadmium->SubItem(1), "Cadmium");
  SelectAsScreenReader(list, 2, Way::SelectRow);  // the first row went: Cadmium is the third now
  ASSERT_EQ(list->SelectedItem(), cadmium);
  EXPECT_EQ(list->currentItem(), cadmium);
  EXPECT_EQ(ui::Global<frmOpen>().Label1->text().toStdString(), "Cadmium");
  const size_t before = Prompts().size();
  ASSERT_TRUE(testsupport::PressAsScreenReader(w.cmdRun, 400));
  const std::vector<std::string> prompts = Prompts();
  for (size_t i = before; i < prompts.size(); ++i) EXPECT_EQ(prompts[i].find("Choose"), std::string::npos) << prompts[i];
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "1");
  EXPECT_EQ(db.Scalar("SELECT CompoundID FROM Run"), "4");
}

// A list window behind another one: a screen reader's selection enables its row buttons and leaves
// the main window's commands to the window in front.
TEST_F(PickTest, AListWindowsButtonsFollowAScreenReadersSelectionAlsoBehindAnotherWindow) {
  Main().mnuEditCompoundsList_Click();
  Settle();
  auto* list = static_cast<lists::RecordList*>(ui::FindForm("frmCompoundsList"));
  ASSERT_NE(list, nullptr);
  Main().mnuEditRunList_Click();
  Settle();
  ASSERT_NE(Main().frmActive(), list);
  const bool runDelete = MenuEnabling::MenuEnabled("mnuDataDelete");
  auto buttons = [&] {
    std::string b;
    for (int i : {2, 3, 4, 5, 6}) b += list->cmdListButton(i)->isEnabled() ? "+" : "-";
    return b;
  };
  ASSERT_EQ(buttons(), "-+---");

  SelectAsScreenReader(list->lvw, 1, Way::SelectRow);
  EXPECT_EQ(buttons(), "+++++");
  EXPECT_NE(Main().frmActive(), list);
  EXPECT_EQ(MenuEnabling::MenuEnabled("mnuDataDelete"), runDelete);  // still the run list's
  EXPECT_FALSE(MenuEnabling::MenuEnabled("mnuDataCopy"));
}

// The same behind the result window, which registers as no list does: the list window stays the
// one the main window's commands would go to, but they are the result window's while it is in front.
TEST_F(PickTest, AListWindowBehindTheResultWindowLeavesItTheMainWindowsCommands) {
  auto& results = static_cast<frmResult&>(ChildForms::Global(ChildForms::Kind::Result));
  results.Show();
  Settle();
  Main().mnuEditRunList_Click();
  Settle();
  auto* runs = static_cast<lists::RecordList*>(ui::FindForm("frmRunList"));
  ASSERT_NE(runs, nullptr);
  ui::MdiArea()->setActiveSubWindow(results.SubWindow());
  Settle();
  ASSERT_EQ(ui::MdiArea()->currentSubWindow(), results.SubWindow());
  ASSERT_FALSE(MenuEnabling::MenuEnabled("mnuDataDelete"));

  SelectAsScreenReader(runs->lvw, 1, Way::SelectRow);
  Settle();
  EXPECT_TRUE(runs->cmdListButton(5)->isEnabled());
  EXPECT_FALSE(MenuEnabling::MenuEnabled("mnuDataDelete"));
  // The chosen run's whole description is the list's tip, as after a click.
  EXPECT_EQ(runs->lvw->toolTip().toStdString(), runs->lvw->Item(2)->SubItem(1));
}

// A list window whose editor is open is disabled: a screen reader's selection there is refused, so
// that the editor's save updates the row it was opened for.
TEST_F(PickTest, AListWindowWhoseEditorIsOpenKeepsItsSelectionAgainstAScreenReader) {
  Main().mnuEditCompoundsList_Click();
  Settle();
  auto* list = static_cast<lists::RecordList*>(ui::FindForm("frmCompoundsList"));
  ASSERT_NE(list, nullptr);
  SelectAsScreenReader(list->lvw, 1, Way::SelectRow);
  ui::ListItem* opened = list->lvw->SelectedItem();
  ASSERT_NE(opened, nullptr);
  list->cmdListButton(6)->click();  // View
  Settle();
  ASSERT_FALSE(list->lvw->isEnabled());
  SelectAsScreenReader(list->lvw, 3, Way::SelectRow);
  SelectAsScreenReader(list->lvw, 4, Way::ToggleCell);
  EXPECT_EQ(list->lvw->selectedItems(), QList<ui::ListItem*>{opened});
  EXPECT_EQ(list->lvw->currentItem(), opened);
}

}  // namespace
