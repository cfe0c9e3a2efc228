// The six record lists on the delivered database: opening from the main window, rows and row
// limits, command states, refusals of records that a run uses, deletes, selects, modes and layout.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QToolTip>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editors/Editors.h"
#include "lists/RecordLists.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Global.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "records/Compounds.h"
#include "records/Run.h"
#include "runtime/VbError.h"
#include "shell/ChildForms.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "shell/MenuEnabling.h"
#include "shell/frmOpen.h"
#include "tests/records/ScenarioDb.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TestDir.h"
#include "tests/support/Undeletable.h"

namespace {

using lists::RecordList;

// The confirmation every confirmed delete shows. Tests compare whole prompts against it, so the
// list code must produce exactly this text.
const std::string kDeleteQuestion = "Are you sure you wish to delete the selected record";

// Builds the message a load shows when it stops at its row cap. For example, LimitText(100) gives
// "...returned more then '100'. Please change...". Tests compare it whole, so the wording must
// stay character for character as the list code produces it.
std::string LimitText(int limit) {
  return "Your query returned more then '" + std::to_string(limit) +
         "'. Please change your search criteria to narrow the results.";
}

// Each test gets a fresh scenario database and a message box recorder, so boxes and their answers
// are captured instead of shown. Tests open lists through the main window's menu handlers and
// check the results in rows, menus, buttons and recorded prompts.
class ListTest : public testing::Test {
 protected:
  // Registration comes before any test opens a list or an editor, since the menu handlers and
  // FindForm find forms of registered kinds. The error object and the three changed flags are
  // reset, so checks on them see only what the test itself did.
  void SetUp() override {
    editors::RegisterEditors();
    lists::RegisterLists();
    vb::Err().Clear();
    // Several tests assert that reading a list leaves these flags false, so they must start false
    // in every test.
    gblnCompoundsChanged = gblnEmissionsChanged = gblnEstuariesChanged = false;
    // Room for every list at its designed size: no window opens larger than the main window's area.
    Main().resize(1180, 860);
    Main().show();
  }
  // Unloads every form, so the next test's FindForm and Global lookups start with no window left
  // over from this one.
  void TearDown() override { ui::UnloadAllForms(); }

  MDIMain& Main() { return ui::Global<MDIMain>(); }

  // Opens the list as the Edit menu does (mode 5, the main window as parent).
  RecordList* Open(const char* name) {
    // Derives the menu handler from the form name by dropping the leading "frm" (3 characters) and
    // the trailing "List" (4 characters, 3 + 4 = 7). For "frmCompoundsList" (16 characters),
    // substr(3, 9) gives "Compounds", so the handler is "mnuEditCompoundsList_Click". For
    // "frmRunList", it gives "mnuEditRunList_Click". Every name passed in must therefore start
    // with "frm" and end with "List".
    const std::string opener = std::string("mnuEdit") + (std::string(name).substr(3, std::string(name).size() - 7)) +
                               "List_Click";
    // The handler is called by name through the meta-object system, so it must be invokable that
    // way; a failed call reports the handler name.
    EXPECT_TRUE(QMetaObject::invokeMethod(&Main(), opener.c_str())) << opener;
    // qobject_cast gives null when no form of that name is loaded or the form is no RecordList.
    // The EXPECT lets the test go on, so callers that need the list assert on it themselves.
    auto* list = qobject_cast<RecordList*>(ui::FindForm(name));
    EXPECT_NE(list, nullptr) << name;
    return list;
  }
  // Rows are keyed "KY_<id>". A missing id makes Find return null, so no row ends up selected.
  // EnableMenus then brings the main window's commands and the list's buttons in line with the new
  // selection.
  static void Select(RecordList* list, int id) {
    list->lvw->SetSelectedItem(list->lvw->Find("KY_" + std::to_string(id)));
    list->EnableMenus();
  }
  // Texts of the boxes recorded since the last Clear, in the order they were shown.
  std::vector<std::string> Prompts() const { return boxes.prompts(); }

  // The scenario database that Raw changes and Scalar reads. Its counts back the row-count checks.
  testdb::OpenScenario db{true};
  // Records each message box. Answer sets the reply that later questions get, and beeps() counts
  // the beeps that went with the boxes.
  ui::MsgBoxRecorder boxes;
};

// A left click on the list control's rows area, as the mouse gives it.
void ClickList(RecordList* list, QPoint at) {
  // The mouse events go to the viewport, not to the list widget. Item rectangles and clicks are in
  // viewport coordinates.
  QWidget* viewport = list->lvw->viewport();
  // The global position is mapped from the viewport point, so handlers that read either position
  // agree.
  QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // sendEvent delivers synchronously, so the press is handled before the release is built and
  // sent.
  QApplication::sendEvent(viewport, &press);
  // The release carries no buttons still held (Qt::NoButton), as a real release does. This
  // completes the click that selects or clears.
  QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(viewport, &release);
}
// Clicks the centre of the row keyed by the id. The row must exist, since Find gives null for a
// missing key.
void ClickRow(RecordList* list, int id) {
  ClickList(list, list->lvw->visualItemRect(list->lvw->Find("KY_" + std::to_string(id))).center());
}
// Clicks 4 pixels above the viewport's bottom, 20 pixels in. This lands on empty space only while
// the rows don't reach the bottom, which holds for the small lists used here.
void ClickBelowRows(RecordList* list) { ClickList(list, QPoint(20, list->lvw->viewport()->height() - 4)); }

// A run naming the compound, emission and estuary; returns nothing, the id is 1 on a fresh table.
void AddRun(const testdb::OpenScenario& db, const std::string& compound, const std::string& emission,
            const std::string& estuary) {
  // The three ids go into the SQL unquoted, so they must be numeric text. RunID comes from the
  // table, so successive calls give 1, 2, 3 and so on.
  db.Raw("INSERT INTO Run (RunDescription, CorvixID, RunDate, EnvirID, CompoundID, EmisID) VALUES ('r', 1, "
         "'2026-12-10 09:00:00', " + estuary + ", " + compound + ", " + emission + ");");
}

// Each case names a list form, its expected title, the table it reads and its expected column
// count.
TEST_F(ListTest, EditMenuOpensEveryListInSelectMaintainModeWithItsRows) {
  struct Case {
    const char* name;
    const char* caption;
    const char* table;
    // The expected column count. For example, 33 for the advanced detail list, whose cells are
    // checked in HeadersAndCellsOfTheListsThatLayThemAtLoad.
    int headers;
  } cases[] = {{"frmCompoundsList", "Compounds List", "Compounds", 4},
               {"frmEmissionList", "Emission List", "Emission", 2},
               {"frmEnvironmentList", "Estuaries List", "Environment", 3},
               {"frmCorvixList", "Corvix List", "Corvix", 13},
               {"frmAdvancedDetailList", "Advanced detail List", "AdvancedDetail", 33},
               {"frmRunList", "Run List", "Run", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordList* list = Open(c.name);
    ASSERT_NE(list, nullptr);
    // modSelectMaintain is the mode the Edit menu gives (the "mode 5" of Open's comment).
    EXPECT_EQ(list->Mode(), modSelectMaintain);
    EXPECT_EQ(list->windowTitle().toStdString(), c.caption);
    // A screen reader names the table by what it lists.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(list->lvw)->text(QAccessible::Name).toStdString(), c.caption);
    // Holds only while each table has fewer rows than its list's cap: the emission list stops at
    // 100 rows and the run list at 10000.
    EXPECT_EQ(list->lvw->Count(), std::stoi(db.Scalar(std::string("SELECT COUNT(*) FROM ") + c.table)));
    EXPECT_EQ(list->lvw->columnCount(), c.headers);
    // Opening through the menu makes the new list the main window's active form.
    EXPECT_EQ(Main().frmActive(), list);
    // A second opening brings the open window to the front instead of opening another.
    Open(c.name);
    // Counts the loaded forms by object name. A second window of the same list would make this 2.
    int same = 0;
    for (QWidget* f : ui::Forms())
      if (f->objectName() == c.name) ++same;
    EXPECT_EQ(same, 1);
  }
  // gtest evaluates the streamed message only when the expectation fails, so front() is read only
  // when at least one box was recorded.
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().prompt;
  // Reading a list changes no record: the calculation window has nothing to read again.
  EXPECT_FALSE(gblnCompoundsChanged || gblnEmissionsChanged || gblnEstuariesChanged);
}

// Button indexes used throughout: 2 Copy, 3 Add, 4 Edit, 5 Delete, 6 View and 7 Close. The mapping
// to commands is shown by the tests that click them.
TEST_F(ListTest, CommandsFollowTheSelectionInSelectMaintainMode) {
  RecordList* list = Open("frmCompoundsList");
  auto on = [](const char* menu) { return MenuEnabling::MenuEnabled(menu); };
  // Without a selected row, only commands that need no row are on.
  EXPECT_TRUE(on("mnuDataAdd") && on("mnuDataRefresh") && on("mnuDataClear") && on("mnuFileClose"));
  EXPECT_FALSE(on("mnuDataCopy") || on("mnuDataUpdate") || on("mnuDataDelete") || on("mnuDataProperties") ||
               on("mnuDataSelect") || on("mnuFileSave") || on("mnuFileImport"));
  EXPECT_FALSE(on("mnuEditCorvixList") || on("mnuEditAdvancedDetailList"));
  // Edit (button 4) needs a selected row. Add (button 3) does not.
  EXPECT_FALSE(list->cmdListButton(4)->isEnabled());
  EXPECT_TRUE(list->cmdListButton(3)->isEnabled());

  Select(list, 1);
  EXPECT_TRUE(on("mnuDataCopy") && on("mnuDataUpdate") && on("mnuDataDelete") && on("mnuDataProperties") &&
              on("mnuDataSelect"));
  // With row 1 selected, Copy, Edit, Delete and View are all on.
  for (int i : {2, 4, 5, 6}) EXPECT_TRUE(list->cmdListButton(i)->isEnabled()) << i;

  // The run list offers only View and Delete for a selected row.
  RecordList* runs = Open("frmRunList");
  // The run list, opened last, is now the active form, so the main window's commands are its own.
  // It offers no Add.
  EXPECT_FALSE(on("mnuDataAdd"));
  // The new run list has no selected row, so none of its five row buttons is on.
  for (int i : {2, 3, 4, 5, 6}) EXPECT_FALSE(runs->cmdListButton(i)->isEnabled()) << i;

  // Closing the active list leaves the main window with no active form.
  list->CloseForm();
  // Closing the compounds list first, then the run list, leaves neither as the active form.
  runs->CloseForm();
  EXPECT_EQ(Main().frmActive(), nullptr);
}

// Id cells are zero-padded: compound 7 shows as "00007" (five digits) and estuary 12 as "0012"
// (four). An id longer than the pad, such as 12345, shows unchanged.
TEST_F(ListTest, CellsArePaddedAndKeyedByTheId) {
  db.Raw("INSERT INTO Compounds (CmpID) VALUES (7);"
         "INSERT INTO Environment (ID, Description, Type) VALUES (12, 'small', 'user');"
         "INSERT INTO Environment (ID, Description, Type) VALUES (12345, 'big', 'user');");
  RecordList* compounds = Open("frmCompoundsList");
  ui::ListItem* row = compounds->lvw->Find("KY_7");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Text(), "00007");
  // The compound row was inserted with only its id, so its other cells are empty strings.
  EXPECT_EQ(row->SubItem(1), "");
  EXPECT_EQ(row->SubItem(3), "");
  RecordList* estuaries = Open("frmEnvironmentList");
  EXPECT_EQ(estuaries->lvw->Find("KY_12")->Text(), "0012");
  EXPECT_EQ(estuaries->lvw->Find("KY_12345")->Text(), "12345");
  EXPECT_EQ(estuaries->lvw->Find("KY_12")->SubItem(2), "user");
}

// Checks the cap on the emission list at exactly 100 rows (no message) and at 101 rows (the cap
// message).
TEST_F(ListTest, ALoadStopsAtTheRowLimitWithOneMessage) {
  // Replaces every emission with rows 1 to upTo, built as one SQL string run by a single Raw call.
  auto fill = [&](int upTo) {
    std::string sql = "DELETE FROM Emission;";
    for (int i = 1; i <= upTo; ++i) sql += "INSERT INTO Emission (EmissionID, Description) VALUES (" +
                                           std::to_string(i) + ", 'e" + std::to_string(i) + "');";
    db.Raw(sql);
  };
  fill(100);
  RecordList* list = Open("frmEmissionList");
  EXPECT_EQ(list->lvw->Count(), 100);
  EXPECT_TRUE(boxes.boxes().empty());

  fill(101);
  // Reloads the already open window, so the cap message comes from the reload and not from
  // opening.
  list->RefreshList();
  EXPECT_EQ(list->lvw->Count(), 100);
  EXPECT_EQ(list->lvw->Find("KY_101"), nullptr);
  // One information box and one beep, however many rows lie beyond the cap.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].prompt, LimitText(100));
  EXPECT_EQ(boxes.boxes()[0].style, ui::vbInformation);
  EXPECT_EQ(boxes.beeps(), 1);
}

// Checks the run list's cap of 10000 rows, and that a reload builds each row whole.
TEST_F(ListTest, ARunListOfMoreRowsThanItsCapStopsAtTheCapWithRowsThatJoinWhole) {
  // The recursive query yields i from 1 to 10001, one run more than the cap, with RunIDs 1 to
  // 10001.
  db.Raw("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 10001) "
         "INSERT INTO Run (RunID, RunDescription, RunDate) SELECT i, 'run ' || i, '2026-12-10 09:00:00' FROM k;");
  float maxAtLimit = -1;
  // SetMsgBoxSink returns the sink it replaces, and recorder keeps it. The lambda captures
  // recorder by reference and is called only after the assignment. It notes the progress bar's
  // maximum when the cap message shows, then forwards the box so boxes still records it.
  ui::MsgBoxSink recorder = ui::SetMsgBoxSink([&](const std::string& prompt, int style, const std::string& title) {
    maxAtLimit = Main().prgBar->Max();
    return recorder(prompt, style, title);
  });
  RecordList* list = Open("frmRunList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->lvw->Count(), 10000);
  EXPECT_EQ(list->lvw->Find("KY_10001"), nullptr);
  EXPECT_EQ(list->lvw->Find("KY_10000")->SubItem(1), "run 10000");
  EXPECT_EQ(Prompts(), std::vector<std::string>{LimitText(10000)});
  // At the moment of the cap message, the bar's maximum is the cap (10000), not the 10001 rows in
  // the table.
  EXPECT_EQ(maxAtLimit, 10000);

  // A reload adds each row with its cells and icon: no cell changes once the row is listed, which
  // would have the control lay out the whole list again for every cell.
  int changes = 0;
  // The lambda's connection lives only as long as this context object.
  QObject counting;  // the connection ends with the test, whatever becomes of the window
  // Every change to a cell of an already listed row emits dataChanged, so the counter catches any
  // cell set after its row was added.
  QObject::connect(list->lvw->model(), &QAbstractItemModel::dataChanged, &counting, [&] { ++changes; });
  // The reload runs with the wrapping sink still installed, and the cap message shows again, since
  // 10001 runs remain. Restoring recorder afterwards puts the recorder's sink back.
  list->RefreshList();
  ui::SetMsgBoxSink(recorder);
  EXPECT_EQ(list->lvw->Count(), 10000);
  EXPECT_FALSE(list->lvw->Find("KY_1")->icon(0).isNull());
  EXPECT_EQ(list->lvw->Find("KY_1")->SubItem(2), "2026-12-10 09:00:00");
  // Zero changes means every reloaded row arrived with all its cells and its icon already set.
  EXPECT_EQ(changes, 0);
}

// Update and delete on a record a run names must each show their refusal without a beep, and the
// row must remain.
TEST_F(ListTest, RecordsThatARunUsesAreNeitherEditedNorDeleted) {
  // Compound 1, emission 2 and estuary 1 (a generic one, refused by its type first).
  AddRun(db, "1", "2", "1");
  struct Case {
    const char* list;
    int id;
    const char* editRefusal;
    const char* deleteRefusal;
  } cases[] = {
      {"frmCompoundsList", 1,
       "Compound 1 already used in run. Please delete the run first, before you update this compound\r"
       "or copy the compound and then edit the copy",
       "Compound 1 already used in run. Please delete the run first, before you delete this compound"},
      {"frmEmissionList", 2,
       "Emission 2 already used in run. You can not change this data unless you delete the run first\r"
       "or copy the emission and then edit the copy",
       "Emission already used in run. Please delete the run first"},
      {"frmEnvironmentList", 1,
       "You can't remove or edit estuaries of type \"default\" and \"defaultavg\". \rPlease copy the scenario and "
       "then edit the copy",
       "You can't remove or edit default estuaries. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    RecordList* list = Open(c.list);
    Select(list, c.id);
    // Clears the boxes of opening and selecting, so only the refusals are compared.
    boxes.Clear();
    list->UpdateRecord();
    list->DeleteRecord();
    // Exactly two prompts: UpdateRecord's refusal first, then DeleteRecord's, with no delete
    // question between them.
    EXPECT_EQ(Prompts(), (std::vector<std::string>{c.editRefusal, c.deleteRefusal}));
    EXPECT_EQ(boxes.beeps(), 0);
    EXPECT_NE(list->lvw->Find("KY_" + std::to_string(c.id)), nullptr);
  }
  // The refused delete left compound 1 in the table as well as in the list.
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Compounds WHERE CmpID = 1"), "1");
  // Emission 1 is named by no run (only the compound column holds a 1): it opens for editing.
  RecordList* emissions = Open("frmEmissionList");
  Select(emissions, 1);
  boxes.Clear();
  emissions->UpdateRecord();
  // No box means the check found no run naming emission 1, so the editor opened.
  EXPECT_TRUE(boxes.boxes().empty());
  ASSERT_NE(ui::FindForm("frmEmission"), nullptr);
  // The editor gets its mode and record id as properties: modEdit and emission 1.
  EXPECT_EQ(ui::FindForm("frmEmission")->property("Mode").toInt(), modEdit);
  EXPECT_EQ(ui::FindForm("frmEmission")->property("EmissionID").toInt(), 1);
}

// Estuary 20 has type "Default", which differs from the protected types only in case. Estuary 21
// is a "user" estuary that a run names.
TEST_F(ListTest, OnlyTheExactGenericTypesProtectAnEstuary) {
  db.Raw("INSERT INTO Environment (ID, Description, Type) VALUES (20, 'capital', 'Default');"
         "INSERT INTO Environment (ID, Description, Type) VALUES (21, 'used', 'user');");
  AddRun(db, "1", "1", "21");
  RecordList* list = Open("frmEnvironmentList");
  Select(list, 21);
  boxes.Clear();
  list->UpdateRecord();
  list->DeleteRecord();
  // For estuary 21, the type check passes, so the refusals come from the run check: update first,
  // then delete.
  EXPECT_EQ(Prompts(), (std::vector<std::string>{
                           "Environment already used in run. Please remove run before you remove or update this "
                           "record\ror copy the estuary and then edit the copy.",
                           "Environment already used in run. Please remove run before you remove or update this "
                           "record"}));
  // Estuary 20 is named by no run and its type is not an exact protected type, so the delete asks
  // its question. With Yes, it removes both the row and the record.
  Select(list, 20);
  boxes.Clear();
  boxes.Answer(ui::vbYes);
  list->DeleteRecord();
  EXPECT_EQ(Prompts(), std::vector<std::string>{kDeleteQuestion});
  EXPECT_EQ(list->lvw->Find("KY_20"), nullptr);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Environment WHERE ID = 20"), "0");
}

// Two runs: run 1 names compound 1 and run 2 names compound 2. Only run 1 gets files, and only run
// 1 is deleted.
TEST_F(ListTest, DeletingARunRemovesItsRowRecordAndFilesAndFreesItsRecords) {
  AddRun(db, "1", "1", "1");
  AddRun(db, "2", "2", "1");
  // The seven files a run leaves, each named by the run id followed by the suffix.
  const char* suffixes[] = {".map", "-stat.txt", "-report.txt", "-data.txt", ".shp", ".shx", ".dbf"};
  for (const char* s : suffixes) testsupport::WriteFile(testsupport::WorkDir() / ("1" + std::string(s)), "x");
  RecordList* runs = Open("frmRunList");
  ASSERT_EQ(runs->lvw->Count(), 2);
  // With two runs listed, the Delete button is shown.
  EXPECT_FALSE(runs->cmdListButton(5)->isHidden());

  Select(runs, 1);
  // A No answer leaves the row and the files in place.
  boxes.Answer(ui::vbNo);
  runs->DeleteRecord();
  EXPECT_NE(runs->lvw->Find("KY_1"), nullptr);
  EXPECT_TRUE(std::filesystem::exists(testsupport::WorkDir() / "1.map"));

  boxes.Clear();
  boxes.Answer(ui::vbYes);
  runs->DeleteRecord();
  // Exactly one prompt: the question answered Yes.
  EXPECT_EQ(Prompts(), std::vector<std::string>{kDeleteQuestion});
  EXPECT_EQ(runs->lvw->Find("KY_1"), nullptr);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run WHERE RunID = 1"), "0");
  // Every one of run 1's files is gone after the confirmed delete.
  for (const char* s : suffixes)
    EXPECT_FALSE(std::filesystem::exists(testsupport::WorkDir() / ("1" + std::string(s)))) << s;

  // Compound 1 is free again; compound 2 is still named by run 2.
  RecordList* compounds = Open("frmCompoundsList");
  // Once run 1 is deleted, no run names compound 1, so UpdateRecord opens the editor without a
  // refusal.
  Select(compounds, 1);
  boxes.Clear();
  compounds->UpdateRecord();
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_NE(ui::FindForm("frmCompounds"), nullptr);
}

// The Run List hears of runs the calculation adds while it lies behind another window: it lists
// them, and only them (a compound added elsewhere leaves its rows and their order alone), and the
// main window's commands stay those of the window in front.
TEST_F(ListTest, AnOpenRunListBehindAnotherListFollowsRunsAddedOnlyAndLeavesTheMenusAlone) {
  // The runs get ids 1, 2 and 3 with descriptions "b", "c" and "a". Sorting on the description
  // puts id 3 first.
  db.Raw("INSERT INTO Run (RunDescription, CorvixID, EnvirID, CompoundID, EmisID) VALUES ('b', 1, 1, 1, 1);"
         "INSERT INTO Run (RunDescription, CorvixID, EnvirID, CompoundID, EmisID) VALUES ('c', 1, 1, 1, 1);"
         "INSERT INTO Run (RunDescription, CorvixID, EnvirID, CompoundID, EmisID) VALUES ('a', 1, 1, 1, 1);");
  // Twenty rounds of event processing, each up to 5 ms, so queued change notifications reach the
  // open lists.
  const auto idle = [] {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  };
  RecordList* runs = Open("frmRunList");
  // Emitted directly, as a click on the description header would. Item(1) is the first row, so
  // this checks the sort.
  emit runs->lvw->ColumnClick(1);
  ASSERT_EQ(runs->lvw->Item(1)->Key(), "KY_3");
  // Selecting run 1 is what the end of the test checks is kept through later additions.
  Select(runs, 1);
  RecordList* compounds = Open("frmCompoundsList");
  idle();
  // In front, nothing selected: Add, no Delete.
  ui::MdiArea()->setActiveSubWindow(compounds->SubWindow());
  idle();
  ASSERT_EQ(Main().frmActive(), compounds);
  const auto compoundsCommands = [] {
    return MenuEnabling::MenuEnabled("mnuDataAdd") && !MenuEnabling::MenuEnabled("mnuDataDelete");
  };
  ASSERT_TRUE(compoundsCommands());

  // A compound added through the record class must neither reorder nor reload the run list. The
  // first row stays KY_3 and the menus stay the compounds list's.
  ASSERT_GT(Compounds().Add({.vstrCmpdescr = "new"}), 0);
  idle();
  EXPECT_EQ(runs->lvw->Item(1)->Key(), "KY_3");
  EXPECT_TRUE(compoundsCommands());

  // The run added through the record class must appear in the run list, while the selected row
  // stays run 1 and Delete stays on for it.
  const int32_t id = ::Run().Add({.vstrRundescription = "d", .vlngCorvixid = 1});
  ASSERT_GT(id, 0);
  idle();
  EXPECT_NE(runs->lvw->Find("KY_" + std::to_string(id)), nullptr);
  ASSERT_NE(runs->lvw->SelectedItem(), nullptr);
  EXPECT_EQ(runs->lvw->SelectedItem()->Key(), "KY_1");
  EXPECT_TRUE(runs->cmdListButton(5)->isEnabled());
  // The added run changes the run list, which lies behind, but leaves the commands of the window
  // in front.
  EXPECT_TRUE(compoundsCommands());
}

// A Run List opened empty takes its first run with the id whole, as a list that opened with runs
// shows it; once that run is deleted, its description is no longer the tip.
TEST_F(ListTest, ARunListOpenedEmptyShowsItsFirstRunsIdWholeAndTipsNoDeletedRun) {
  const auto idle = [] {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  };
  // No run exists in this test's database, so the list opens empty.
  RecordList* runs = Open("frmRunList");
  ASSERT_EQ(runs->lvw->Count(), 0);
  const int32_t id = ::Run().Add({.vstrRundescription = "the first run", .vlngCorvixid = 1});
  ASSERT_GT(id, 0);
  idle();
  ASSERT_EQ(runs->lvw->Count(), 1);
  // The call goes through QAbstractItemView, where sizeHintForColumn is public. Being virtual, it
  // still reaches the view's own override.
  EXPECT_GE(runs->lvw->columnWidth(0), static_cast<QAbstractItemView*>(runs->lvw)->sizeHintForColumn(0));
  // With a single run, the Delete button is hidden.
  EXPECT_TRUE(runs->cmdListButton(5)->isHidden());

  // The click selects the row and sets the list's tooltip to the run's description.
  ClickRow(runs, id);
  ASSERT_EQ(runs->lvw->toolTip().toStdString(), "the first run");
  boxes.Answer(ui::vbYes);
  runs->DeleteRecord();
  ASSERT_EQ(runs->lvw->Count(), 0);
  // Deleting the tipped run leaves the tooltip empty.
  EXPECT_EQ(runs->lvw->toolTip().toStdString(), "");
}

TEST_F(ListTest, ARunListOfOneRunHasNoDeleteButton) {
  AddRun(db, "1", "1", "1");
  RecordList* runs = Open("frmRunList");
  EXPECT_TRUE(runs->cmdListButton(5)->isHidden());
  // A second run, computed while the list is open, brings it.
  ASSERT_GT(::Run().Add({.vstrRundescription = "the second run", .vlngCorvixid = 1}), 0);
  // Lets the notification of the added run reach the open list.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_EQ(runs->lvw->Count(), 2);
  EXPECT_FALSE(runs->cmdListButton(5)->isHidden());
}

TEST_F(ListTest, ModesDecideTheButtonsAndTheDoubleClick) {
  // A list made without the Edit menu. Mode and parent are set before Show, since Show loads the
  // window and processes the mode.
  auto* list = static_cast<RecordList*>(ChildForms::New(ChildForms::Kind::List, records::RecordTable::Compounds));
  list->SetMode(modSelect);
  list->SetfrmParent(&Main());
  list->Show();
  // In modSelect, Copy, Add, Edit and Delete are hidden.
  for (int i : {2, 3, 4, 5}) EXPECT_TRUE(list->cmdListButton(i)->isHidden()) << i;
  Select(list, 3);
  boxes.Clear();
  // In modSelect, a double click reports the selected id in a box with a beep instead of opening
  // an editor.
  emit list->lvw->DblClick();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"The selected compound has id 3"});
  EXPECT_EQ(boxes.beeps(), 1);
  EXPECT_EQ(ui::FindForm("frmCompounds"), nullptr);

  // An invalid mode is reported once at load; the window works on with Add disabled.
  boxes.Clear();
  auto* bad = static_cast<RecordList*>(ChildForms::New(ChildForms::Kind::List, records::RecordTable::Emission));
  // modEdit is not a mode a list accepts. Its report comes during the load that Show starts.
  bad->SetMode(modEdit);
  bad->SetfrmParent(&Main());
  bad->Show();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].prompt.find("Programming error. Case not coded. Invalid form mode."), std::string::npos);
  EXPECT_NE(boxes.boxes()[0].prompt.find("'ProcessMode'"), std::string::npos);
  EXPECT_FALSE(MenuEnabling::MenuEnabled("mnuDataAdd"));

  // The food-chain detail list in mode 5 shows View, Edit and Close only.
  RecordList* detail = Open("frmAdvancedDetailList");
  // Buttons 2, 3 and 5 (Copy, Add, Delete) are hidden. Buttons 4, 6 and 7 (Edit, View, Close) are
  // shown.
  for (int i = 2; i <= 7; ++i) EXPECT_EQ(detail->cmdListButton(i)->isHidden(), i == 2 || i == 3 || i == 5) << i;
}

TEST_F(ListTest, SelectsOnListsOpenedFromTheMainWindow) {
  RecordList* emissions = Open("frmEmissionList");
  Select(emissions, 1);
  boxes.Clear();
  // The main window as parent in modSelectMaintain gives the exclamation box below instead of a
  // selection.
  emissions->SelectRecord();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].prompt,
            "This was put in only to show you how to use the search screens as select screens. MDIMain should "
            "display the search screens with a mode of 'modMaintain'; not 'modSelectMaintain'.");
  EXPECT_EQ(boxes.boxes()[0].style, ui::vbExclamation);
}

TEST_F(ListTest, AClickOnAListWhoseEditorIsOpenKeepsTheCommandsWithTheEditor) {
  RecordList* compounds = Open("frmCompoundsList");
  // The emissions list, opened last, is the active form.
  RecordList* emissions = Open("frmEmissionList");  // stands for the window that has the commands
  ASSERT_EQ(Main().frmActive(), emissions);
  compounds->setEnabled(false);  // as its open editor leaves it
  const QPointF at(5, 5);
  QMouseEvent release(QEvent::MouseButtonRelease, at, compounds->lvw->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  // Only a release is sent, to the disabled list's viewport. The active form must stay the
  // emissions list.
  QApplication::sendEvent(compounds->lvw->viewport(), &release);
  EXPECT_EQ(Main().frmActive(), emissions);
}

TEST_F(ListTest, ViewCopyAndAddOpenTheEditorWithModeParentAndId) {
  RecordList* list = Open("frmCompoundsList");
  Select(list, 2);
  struct Case {
    void (RecordList::*op)();
    int mode;
    int id;
  } cases[] = {{&RecordList::DisplayRecord, modView, 2}, {&RecordList::AddRecord, modAdd, 0}};
  for (const Case& c : cases) {
    (list->*c.op)();
    auto* editor = qobject_cast<ui::Form*>(ui::FindForm("frmCompounds"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->property("Mode").toInt(), c.mode);
    EXPECT_EQ(editor->property("frmParent").value<QWidget*>(), list);
    if (c.id) {
      EXPECT_EQ(editor->property("Cmpid").toInt(), c.id);
    }
    // Unloaded after each case, so the next FindForm finds the editor that the next operation
    // opens.
    editor->Unload();
  }
  // The static_cast calls CopyRecord from lists::CopyList, so it requires the compounds list to be
  // one.
  static_cast<lists::CopyList*>(list)->CopyRecord();
  ASSERT_NE(ui::FindForm("frmCompounds"), nullptr);
  EXPECT_EQ(ui::FindForm("frmCompounds")->property("Mode").toInt(), modCopy);
}

TEST_F(ListTest, AColumnClickSortsAscendingEveryTime) {
  // A leading space sorts before letters and a tilde sorts after them, so these two rows end up
  // first and last.
  db.Raw("INSERT INTO Compounds (CmpID, CmpDescr) VALUES (40, ' first');"
         "INSERT INTO Compounds (CmpID, CmpDescr) VALUES (41, '~last');");
  RecordList* list = Open("frmCompoundsList");
  // Two passes: a second click on the same column sorts ascending again instead of reversing.
  for (int pass = 0; pass < 2; ++pass) {
    emit list->lvw->ColumnClick(1);
    EXPECT_EQ(list->lvw->Item(1)->SubItem(1), " first");
    // Item is indexed from 1, so Item(Count()) is the last row.
    EXPECT_EQ(list->lvw->Item(list->lvw->Count())->SubItem(1), "~last");
  }
}

TEST_F(ListTest, ResizeLaysTheBottomRowFromTheRightEdge) {
  RecordList* list = Open("frmCompoundsList");
  // Sizes are in twips, 15 to a pixel, hence the 15-twip tolerance (one pixel) below.
  list->SetWidth(9000);
  list->SetHeight(6000);
  const double w = 9000;
  // Close (button 7) sits at 9000 - 135 - 1122.5 = 7742.5. Copy (button 2) sits at 9000 - 135 -
  // 6735 = 2130. The list view is 9000 - 225 = 8775 wide.
  EXPECT_NEAR(ui::LeftOf(list->cmdListButton(7)), w - 135 - 1122.5, 15);
  EXPECT_NEAR(ui::LeftOf(list->cmdListButton(2)), w - 135 - 6735, 15);
  EXPECT_NEAR(ui::WidthOf(list->lvw), w - 225, 15);
}

TEST_F(ListTest, CommandsFollowEveryClickAndEveryChangeOfTheSelection) {
  RecordList* list = Open("frmCompoundsList");
  RecordList* runs = Open("frmRunList");
  // The run list, opened last, starts as the active form.
  ASSERT_EQ(Main().frmActive(), runs);
  // Deletable means both the main window's Delete and the list's Delete button are on.
  auto deletable = [&] {
    return MenuEnabling::MenuEnabled("mnuDataDelete") && list->cmdListButton(5)->isEnabled();
  };

  // A click on a row makes the list the active form and offers the row's commands.
  ClickRow(list, 2);
  EXPECT_EQ(Main().frmActive(), list);
  EXPECT_TRUE(deletable());
  // A click below the rows clears the selection: nothing is offered for a row any more, so no
  // command can reach a list without a selected row.
  ClickBelowRows(list);
  ASSERT_EQ(list->lvw->SelectedItem(), nullptr);
  EXPECT_FALSE(deletable());
  EXPECT_FALSE(MenuEnabling::MenuEnabled("mnuDataProperties"));
  // A selection made without the mouse (the keyboard) is followed as well.
  list->lvw->SetSelectedItem(list->lvw->Find("KY_3"));
  EXPECT_TRUE(deletable());
  // A deleted row leaves nothing selected and nothing to delete.
  boxes.Answer(ui::vbYes);
  // The main window's Delete goes to the active form, which is the compounds list since the click.
  // The queued Yes confirms it.
  Main().mnuDataDelete_Click();
  EXPECT_EQ(list->lvw->Find("KY_3"), nullptr);
  EXPECT_EQ(list->lvw->SelectedItem(), nullptr);
  EXPECT_FALSE(deletable());
  list->lvw->SetSelectedItem(list->lvw->Find("KY_4"));
  // Clear empties the list's rows, after which no row can be deleted.
  Main().mnuDataClear_Click();
  EXPECT_EQ(list->lvw->Count(), 0);
  EXPECT_FALSE(deletable());
  // Any prompt recorded so far is the delete question.
  for (const std::string& p : Prompts()) EXPECT_EQ(p, kDeleteQuestion);

  // A list that is not the active form leaves the commands of the active one alone.
  Main().SetfrmActive(runs);
  // Changing the selection of a list that is not active must not make it the active form.
  list->lvw->SetSelectedItem(nullptr);
  EXPECT_EQ(Main().frmActive(), runs);
}

TEST_F(ListTest, ARunListClickShowsTheRunDescriptionAsTip) {
  AddRun(db, "1", "1", "1");
  AddRun(db, "2", "2", "1");
  // Makes run 2's description distinguishable from run 1's "r".
  db.Raw("UPDATE Run SET RunDescription = 'second run' WHERE RunID = 2;");
  RecordList* runs = Open("frmRunList");
  ClickRow(runs, 2);
  EXPECT_EQ(runs->lvw->toolTip().toStdString(), "second run");
  // Resting the mouse on the rows shows it.
  const QPoint at = runs->lvw->visualItemRect(runs->lvw->Find("KY_1")).center();
  // A tooltip event over run 1's row still shows run 2's description, since the tip belongs to the
  // list and not to the row.
  QHelpEvent help(QEvent::ToolTip, at, runs->lvw->viewport()->mapToGlobal(at));
  QApplication::sendEvent(runs->lvw->viewport(), &help);
  EXPECT_EQ(QToolTip::text().toStdString(), "second run");
  // Hides the shown tip.
  QToolTip::hideText();
  // A click that selects nothing keeps the tip.
  ClickBelowRows(runs);
  EXPECT_EQ(runs->lvw->toolTip().toStdString(), "second run");
}

// Each case gives, for one list and mode, the six commands' states without a selection and after a
// click on row 1.
TEST_F(ListTest, TheCommandTableFollowsModeSelectionAndList) {
  // Expected states of Add, Copy, Update, Delete, Properties and Select ('1' enabled).
  struct Case {
    const char* list;
    int mode;
    const char* none;
    const char* selected;
  } cases[] = {
      {"frmCompoundsList", modSelect, "000000", "000011"},
      {"frmCompoundsList", modMaintain, "100000", "111110"},
      {"frmCompoundsList", modSelectMaintain, "100000", "111111"},
      {"frmRunList", modSelect, "000000", "000010"},
      {"frmRunList", modMaintain, "000000", "000110"},
      {"frmRunList", modSelectMaintain, "000000", "000110"},
  };
  const char* menus[] = {"mnuDataAdd",    "mnuDataCopy",       "mnuDataUpdate",
                         "mnuDataDelete", "mnuDataProperties", "mnuDataSelect"};
  // Pairs a button with the index of the command it follows: Add is 3, Copy 2, Edit 4, Delete 5,
  // and View (6) follows Properties.
  const std::pair<int, int> buttons[] = {{3, 0}, {2, 1}, {4, 2}, {5, 3}, {6, 4}};  // button, menu
  // Toolbar keys, each paired with the command index whose state it must show.
  const std::pair<const char*, int> keys[] = {{"ADD", 0}, {"EDIT", 2}, {"DELETE", 3}, {"PROPERTIES", 4}};
  // Two runs, so the run list has row KY_1 to click.
  AddRun(db, "1", "1", "1");
  AddRun(db, "1", "1", "1");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " mode " + std::to_string(c.mode));
    // A new window made from the registered kind, outside the Edit menu, so any mode can be set
    // before Show loads it.
    auto* list = static_cast<RecordList*>(ChildForms::Find(c.list)->make());
    list->SetMode(c.mode);
    list->SetfrmParent(&Main());
    list->Show();
    for (int pass = 0; pass < 2; ++pass) {
      const std::string expected = pass == 0 ? c.none : c.selected;
      // The click both selects row 1 and makes this list the active form whose commands are read.
      if (pass == 1) ClickRow(list, 1);
      std::string menu, own;
      for (const char* m : menus) menu += MenuEnabling::MenuEnabled(m) ? '1' : '0';
      EXPECT_EQ(menu, expected);
      for (auto [b, m] : buttons)
        EXPECT_EQ(list->cmdListButton(b)->isEnabled(), expected[static_cast<std::size_t>(m)] == '1') << b;
      for (auto [key, m] : keys)
        for (ui::ToolbarButton* t : Main().tbrMain->Buttons()) {
          if (t->Key() == key) {
            EXPECT_EQ(t->Enabled(), expected[static_cast<std::size_t>(m)] == '1') << key;
          }
        }
      for (const char* always : {"mnuDataRefresh", "mnuDataClear", "mnuFileClose", "mnuEditRunList"})
        EXPECT_TRUE(MenuEnabling::MenuEnabled(always)) << always;
      for (const char* never : {"mnuFileSave", "mnuFileImport", "mnuEditCorvixList", "mnuEditAdvancedDetailList"})
        EXPECT_FALSE(MenuEnabling::MenuEnabled(never)) << never;
    }
    // Closing each window lets the next case's window be the only list open.
    list->CloseForm();
  }
  // No mode in the table raises a box.
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ListTest, ButtonsRegisterTheListAndReachItsOperationsThroughTheMainWindow) {
  RecordList* compounds = Open("frmCompoundsList");
  Select(compounds, 2);
  struct Case {
    int button;
    int mode;
  } cases[] = {{6, modView}, {4, modEdit}, {2, modCopy}, {3, modAdd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Without the registration the main window would have no active form and only beep.
    Main().SetfrmActive(nullptr);
    compounds->cmdListButton(c.button)->click();
    auto* editor = qobject_cast<ui::Form*>(ui::FindForm("frmCompounds"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->property("Mode").toInt(), c.mode);
    EXPECT_EQ(editor->property("frmParent").value<QWidget*>(), compounds);
    editor->Unload();
    // Selects row 2 again before the next button.
    Select(compounds, 2);
  }

  // In a list without copy, the third button selects; in mode 5 the main window's Copy is off.
  RecordList* settings = Open("frmCorvixList");
  Select(settings, 1);
  // The settings list offers no copy, so the main window's Copy stays off with a row selected.
  EXPECT_FALSE(MenuEnabling::MenuEnabled("mnuDataCopy"));
  ASSERT_TRUE(settings->cmdListButton(2)->isEnabled());
  boxes.Clear();
  // Here the third button (index 2) selects. In mode 5 with the main window as parent, that gives
  // an exclamation box with one beep.
  settings->cmdListButton(2)->click();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].style, ui::vbExclamation);
  EXPECT_EQ(boxes.beeps(), 1);

  // Close unloads the window and clears it as the active form without another beep.
  settings->cmdListButton(7)->click();
  EXPECT_EQ(ui::FindForm("frmCorvixList"), nullptr);
  EXPECT_NE(Main().frmActive(), settings);
  EXPECT_EQ(boxes.beeps(), 1);
}

TEST_F(ListTest, SelectWithoutAKnownParentIsAProgrammingError) {
  struct Case {
    QWidget* parent;
    const char* text;
  } cases[] = {
      {nullptr, "Programming error. Parent form object must be set for select to work."},
      {&ui::Global<frmOpen>(), "Programming error. Do not know how to select records on parent form 'frmOpen'."},
  };
  // A run with id 1, so the run list has a row to select.
  AddRun(db, "1", "1", "1");
  for (const char* name : {"frmCompoundsList", "frmRunList"}) {
    RecordList* list = Open(name);
    Select(list, 1);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.text);
      // A null parent, and a parent whose kind SelectRecord does not handle, each give a single
      // programming error box.
      list->SetfrmParent(c.parent);
      boxes.Clear();
      list->SelectRecord();
      ASSERT_EQ(boxes.boxes().size(), 1u);
      const std::string& prompt = boxes.boxes()[0].prompt;
      // The box names the list form and the procedure.
      EXPECT_NE(prompt.find("'" + std::string(name) + "' at procedure 'SelectRecord'"), std::string::npos) << prompt;
      EXPECT_NE(prompt.find(c.text), std::string::npos) << prompt;
      // The failed select leaves the list's record id at the selected row's.
      EXPECT_EQ(list->RecordId(), 1);
    }
  }
}

TEST_F(ListTest, LoadingSetsSizeAndPlacePerList) {
  // The open panel's width, which placed lists must take as their left edge.
  const double panel = ui::Global<frmOpen>().Width();
  struct Case {
    const char* name;
    double width;  // 0: the designed size is kept
    bool placed;
  } cases[] = {{"frmCompoundsList", 9000, true},  {"frmEmissionList", 8100, true}, {"frmEnvironmentList", 9000, true},
               {"frmRunList", 9000, false},       {"frmCorvixList", 0, false},     {"frmAdvancedDetailList", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordList* list = Open(c.name);
    if (c.width > 0) {
      // Widths are in twips, with a one-pixel (15-twip) tolerance.
      EXPECT_NEAR(list->Width(), c.width, 15);
    }
    if (c.placed) {
      EXPECT_NEAR(list->Left(), panel, 15);  // the window system put it further left
    }
    list->CloseForm();
  }
}

TEST_F(ListTest, HeadersAndCellsOfTheListsThatLayThemAtLoad) {
  db.Raw("INSERT INTO AdvancedDetail (AdvancedID, detail1, GrowthRateRound) VALUES (9, 0.25, 1.5E-07);"
         "INSERT INTO Run (RunID, RunDescription, RunDate) VALUES (42, 'forty-two', '2026-12-10 09:00:00');"
         "INSERT INTO Corvix (CorvixID) VALUES (77);");
  RecordList* detail = Open("frmAdvancedDetailList");
  // Reloads the open list, so the checks read rows laid by a refresh as well as by the load.
  detail->RefreshList();
  ASSERT_EQ(detail->lvw->columnCount(), 33);
  // Headers are counted from 0: column 0 is the id.
  EXPECT_EQ(detail->lvw->ColumnHeader(16), "Weight_org2dab");
  EXPECT_EQ(detail->lvw->ColumnHeader(32), "GrowthRateRound");
  ui::ListItem* row = detail->lvw->Find("KY_9");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Text(), "9");
  EXPECT_EQ(row->SubItem(1), "0.25");
  EXPECT_EQ(row->SubItem(2), "");
  // Numbers keep their stored form: 0.25 and 1.5E-07. A null detail shows as an empty cell.
  EXPECT_EQ(row->SubItem(32), "1.5E-07");

  RecordList* settings = Open("frmCorvixList");
  ASSERT_EQ(settings->lvw->columnCount(), 13);
  // Columns without a designed width show their whole name.
  const QFontMetrics header(settings->lvw->header()->font());
  // Each of the 13 columns is wider than its header's text.
  for (int c = 0; c < 13; ++c)
    EXPECT_GT(settings->lvw->columnWidth(c), header.horizontalAdvance(QString::fromStdString(settings->lvw->ColumnHeader(c)))) << c;
  EXPECT_EQ(settings->lvw->ColumnHeader(12), "Cxdummy10");
  EXPECT_EQ(settings->lvw->Find("KY_77")->Text(), "77");
  EXPECT_EQ(settings->lvw->Find("KY_77")->SubItem(12), "");

  RecordList* runs = Open("frmRunList");
  runs->RefreshList();
  ASSERT_EQ(runs->lvw->columnCount(), 3);
  // The id and the date show whole; the description takes the room that is left.
  EXPECT_GE(runs->lvw->columnWidth(2), static_cast<QAbstractItemView*>(runs->lvw)->sizeHintForColumn(2));
  // The three column widths add up exactly to the viewport width, so the list shows no gap and no
  // horizontal scrolling.
  EXPECT_EQ(runs->lvw->columnWidth(0) + runs->lvw->columnWidth(1) + runs->lvw->columnWidth(2),
            runs->lvw->viewport()->width());
  row = runs->lvw->Find("KY_42");
  ASSERT_NE(row, nullptr);
  // Run ids are padded to five digits: 42 becomes "00042".
  EXPECT_EQ(row->Text(), "00042");
  EXPECT_EQ(row->SubItem(1), "forty-two");
  EXPECT_EQ(row->SubItem(2), "2026-12-10 09:00:00");
}

TEST_F(ListTest, TheProgressBarCountsTheCappedLoadAndIsResetAfterIt) {
  std::string sql = "DELETE FROM Emission;";
  // 101 emissions with ids only, one above the emission list's cap of 100.
  for (int i = 1; i <= 101; ++i) sql += "INSERT INTO Emission (EmissionID) VALUES (" + std::to_string(i) + ");";
  db.Raw(sql);
  float maxAtLimit = -1, valueAtLimit = -1;
  // This sink records the bar at the cap message and answers OK without forwarding. That box is
  // therefore not recorded.
  ui::MsgBoxSink recorder = ui::SetMsgBoxSink([&](const std::string&, int, const std::string&) {
    maxAtLimit = Main().prgBar->Max();
    valueAtLimit = Main().prgBar->Value();
    return static_cast<int>(ui::vbOK);
  });
  RecordList* list = Open("frmEmissionList");
  // Puts the recorder's sink back.
  ui::SetMsgBoxSink(recorder);
  EXPECT_EQ(list->lvw->Count(), 100);
  EXPECT_EQ(maxAtLimit, 100);
  // At the message, the bar is full at the cap: 100 of 100.
  EXPECT_EQ(valueAtLimit, 100);
  EXPECT_EQ(Main().prgBar->Min(), 0);
  EXPECT_EQ(Main().prgBar->Max(), 100);
  // After the load the bar is reset to 0, with its range still 0 to 100.
  EXPECT_EQ(Main().prgBar->Value(), 0);
}

TEST_F(ListTest, PaddedIdsShowWholeWithTheirIcon) {
  for (const char* name : {"frmEmissionList", "frmCompoundsList", "frmRunList"}) {
    // Each pass adds another run, so every list opened here has at least one row.
    AddRun(db, "1", "1", "1");
    RecordList* list = Open(name);
    SCOPED_TRACE(name);
    ASSERT_GT(list->lvw->Count(), 0);
    // Width of a five-digit padded id in the list's font.
    const int text = QFontMetrics(list->lvw->font()).horizontalAdvance("00001");
    // The id column fits both the padded id and the row icon beside it.
    EXPECT_GE(list->lvw->columnWidth(0), text + list->lvw->iconSize().width());
    EXPECT_GE(list->lvw->columnWidth(0), static_cast<QAbstractItemView*>(list->lvw)->sizeHintForColumn(0));
  }
}

// The compound, emission and estuary lists show their own 48 by 48 picture from the lists' resource,
// and every list's rows take the 16 by 16 row icon from it.
TEST_F(ListTest, PicturesComeFromTheResource) {
  // Counts the fully opaque pixels after converting to ARGB32. A picture with none would be blank.
  auto opaque = [](const QImage& image) {
    const QImage im = image.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < im.height(); ++y)
      for (int x = 0; x < im.width(); ++x) n += qAlpha(im.pixel(x, y)) == 255;
    return n;
  };
  std::vector<QImage> pictures;
  for (const char* name : {"frmCompoundsList", "frmEmissionList", "frmEnvironmentList", "frmCorvixList",
                           "frmAdvancedDetailList", "frmRunList"}) {
    SCOPED_TRACE(name);
    RecordList* list = Open(name);
    ASSERT_NE(list, nullptr);
    // Each list's row icon, asked for at 16 by 16 pixels.
    const QImage row = list->imglvw->Image("SAMPLE").pixmap(16, 16).toImage();
    EXPECT_EQ(row.size(), QSize(16, 16));
    EXPECT_GT(opaque(row), 0);
    // Only lists with an Image1 are checked for a picture.
    if (!list->Image1) continue;
    const QImage picture = list->Image1->pixmap().toImage();
    EXPECT_EQ(picture.size(), QSize(48, 48));
    EXPECT_GT(opaque(picture), 0);
    // Each picture must differ from the ones found before it.
    for (const QImage& other : pictures) EXPECT_NE(picture, other);
    pictures.push_back(picture);
  }
  // Exactly three of the six lists have their own picture.
  EXPECT_EQ(pictures.size(), 3u);
}

TEST_F(ListTest, ShortColumnsShowWholeAndTheDescriptionTakesWhatIsLeft) {
  AddRun(db, "1", "1", "1");
  for (const char* name : {"frmEmissionList", "frmCompoundsList", "frmEnvironmentList", "frmRunList"}) {
    SCOPED_TRACE(name);
    RecordList* list = Open(name);
    ui::ListView* lvw = list->lvw;
    ASSERT_GT(lvw->Count(), 0);
    int total = 0;
    for (int c = 0; c < lvw->columnCount(); ++c) {
      // Column 1 is the description. It takes the room that the others leave, so it may be
      // narrower than its content.
      if (c != 1) {
        EXPECT_GE(lvw->columnWidth(c), static_cast<QAbstractItemView*>(lvw)->sizeHintForColumn(c)) << c;
      }
      total += lvw->columnWidth(c);
    }
    // The columns together fill the viewport exactly.
    EXPECT_EQ(total, lvw->viewport()->width());
    // A narrower window keeps the fit.
    list->SetWidth(list->Width() - 600);
    // Lets the resize reach the list and its columns before the widths are read.
    QCoreApplication::processEvents();
    total = 0;
    for (int c = 0; c < lvw->columnCount(); ++c) total += lvw->columnWidth(c);
    EXPECT_EQ(total, lvw->viewport()->width());
    list->CloseForm();
  }
  // Short columns that do not fit beside the description keep the designed widths.
  db.Raw("UPDATE Compounds SET CmpName = '" + std::string(100, 'n') + "' WHERE CmpID = 1;");
  RecordList* compounds = Open("frmCompoundsList");
  // The name column falls back to its designed 3000 twips, converted to pixels.
  EXPECT_EQ(compounds->lvw->columnWidth(2), ui::ToPixels(3000));
}

TEST_F(ListTest, ResizeLaysOutEveryControlAndSkipsWhatCannotBeDone) {
  struct Case {
    const char* name;
    // The bottom row's top relative to the frame's height: 22.5 twips above it for compounds, 45
    // below it for the detail list.
    double rowTop;  // bottom row's top, from the frame's height
  } cases[] = {{"frmCompoundsList", -22.5}, {"frmAdvancedDetailList", 45}};
  // In twips: FW = 9000 - 135 = 8865 and FH = 6000 - 875 = 5125. The tolerance px is one pixel.
  const double W = 9000, H = 6000, FW = W - 135, FH = H - 875, px = 15;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordList* list = Open(c.name);
    list->SetWidth(W);
    list->SetHeight(H);
    EXPECT_NEAR(ui::LeftOf(list->fralist), 0, px);
    EXPECT_NEAR(ui::TopOf(list->fralist), -45, px);
    EXPECT_NEAR(ui::WidthOf(list->fralist), FW, px);
    EXPECT_NEAR(ui::HeightOf(list->fralist), FH, px);
    EXPECT_NEAR(ui::LeftOf(list->Label1), 45, px);
    EXPECT_NEAR(ui::TopOf(list->Label1), 180, px);
    EXPECT_NEAR(ui::LeftOf(list->cmdListButton(0)), FW - 1190, px);
    EXPECT_NEAR(ui::TopOf(list->cmdListButton(0)), 180, px);
    EXPECT_NEAR(ui::TopOf(list->cmdListButton(1)), 575, px);
    EXPECT_NEAR(ui::LeftOf(list->cmdListButton(1)), FW - 1190, px);
    EXPECT_NEAR(ui::LeftOf(list->lvw), 45, px);
    // The list view's top is FH * 0.25 + 225 = 1281.25 + 225 = 1506.25, and its height is 3843.75
    // - 270 = 3573.75.
    EXPECT_NEAR(ui::TopOf(list->lvw), FH * 0.25 + 225, px);
    EXPECT_NEAR(ui::HeightOf(list->lvw), FH * 0.75 - 270, px);
    EXPECT_NEAR(list->Line1->X1(), 90, px);
    EXPECT_NEAR(list->Line1->X2(), FW - 90, px);
    // The first line lies 45 twips below the top quarter, at 1326.25. The second line lies 15
    // twips, one pixel, under it.
    EXPECT_NEAR(list->Line1->Y1(), FH * 0.25 + 45, px);
    EXPECT_EQ(list->Line1->Y2(), list->Line1->Y1());
    EXPECT_EQ(list->Line2->Y1(), list->Line1->Y1() + 15);
    EXPECT_EQ(list->Line2->X2(), list->Line1->X2());
    if (list->Image1) {
      EXPECT_NEAR(ui::LeftOf(list->Image1), 90, px);
    }
    for (int i = 2; i < 8; ++i) {
      // For compounds, buttons 2 to 7 sit at 5125 - 22.5 = 5102.5. For the detail list, they sit
      // at 5170.
      EXPECT_NEAR(ui::TopOf(list->cmdListButton(i)), FH + c.rowTop, px) << i;
      EXPECT_NEAR(ui::WidthOf(list->cmdListButton(i)), 1100, px) << i;
    }

    // Too small for the frame: the frame keeps its size, the other controls are still laid out
    // from it, and no error box shows.
    boxes.Clear();
    // 600 twips is too small for the frame's height of 5125, so the frame keeps its height.
    list->SetHeight(600);
    EXPECT_NEAR(ui::HeightOf(list->fralist), FH, px);
    // Button 7 is still placed from the unchanged frame width, at 8865 - 1122.5 = 7742.5.
    EXPECT_NEAR(ui::LeftOf(list->cmdListButton(7)), FW - 1122.5, px);
    EXPECT_TRUE(boxes.boxes().empty());
  }
}

TEST_F(ListTest, ATableThatCannotBeReadListsNothingAndRunsThatCannotBeReadProtectEverything) {
  // Without these tables, reading emissions fails, and so does every check whether a run names a
  // record.
  db.Raw("DROP TABLE Emission; DROP TABLE Run;");
  RecordList* emissions = Open("frmEmissionList");
  EXPECT_FALSE(gblnEmissionsChanged);
  EXPECT_EQ(emissions->lvw->Count(), 0);
  EXPECT_EQ(emissions->lvw->columnCount(), 2);
  // The failed read shows the record class's error box but no cap message.
  ASSERT_EQ(boxes.boxes().size(), 1u);  // the record class's own report, no limit message
  // The bar was set up for the emission list's cap of 100, even though no row was read.
  EXPECT_EQ(Main().prgBar->Max(), 100);

  // Without a run table any run may name the compound: after the error box, edit and delete are
  // refused as for a compound that a run uses.
  RecordList* compounds = Open("frmCompoundsList");
  Select(compounds, 1);
  boxes.Clear();
  // Queued in case a delete question comes. Both operations are refused, so none does.
  boxes.Answer(ui::vbYes);
  compounds->UpdateRecord();
  compounds->DeleteRecord();
  const std::vector<std::string> shown = Prompts();
  // Four boxes: each operation shows the read error, followed by its refusal.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1],
            "Compound 1 already used in run. Please delete the run first, before you update this compound\r"
            "or copy the compound and then edit the copy");
  EXPECT_EQ(shown[3], "Compound 1 already used in run. Please delete the run first, before you delete this compound");
  EXPECT_EQ(ui::FindForm("frmCompounds"), nullptr);
  // The refused delete left compound 1 in its table.
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Compounds WHERE CmpID = 1"), "1");
}

TEST_F(ListTest, ARunRowThatCannotBeReadProtectsTheRecords) {
  // Text in the estuary column: the check cannot tell which estuary the run names.
  db.Raw("INSERT INTO Environment (ID, Description, Type) VALUES (21, 'mine', 'user');"
         "INSERT INTO Run (RunDescription, EnvirID, CompoundID, EmisID) VALUES ('r', 'x', 9, 9);");
  RecordList* list = Open("frmEnvironmentList");
  Select(list, 21);
  boxes.Clear();
  list->UpdateRecord();
  const std::vector<std::string> shown = Prompts();
  ASSERT_EQ(shown.size(), 2u);
  // The first box is the read error from CheckIfInRun. The refusal follows it.
  EXPECT_NE(shown[0].find("'CheckIfInRun'"), std::string::npos) << shown[0];
  EXPECT_EQ(shown[1], "Environment already used in run. Please remove run before you remove or update this record\r"
                      "or copy the estuary and then edit the copy.");
  // No estuary editor opens after the refusal.
  EXPECT_EQ(ui::FindForm("frmEnvironment"), nullptr);
}

TEST_F(ListTest, ARecordDeletedElsewhereOpensNothing) {
  struct Case {
    const char* list;
    int id;
    const char* table;
    const char* key;
    const char* editor;
  } cases[] = {{"frmCompoundsList", 3, "Compounds", "CmpID", "frmCompounds"},
               {"frmEmissionList", 3, "Emission", "EmissionID", "frmEmission"},
               {"frmCorvixList", 1, "Corvix", "CorvixID", "frmCorvix"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    RecordList* list = Open(c.list);
    // The record is deleted after the list has loaded, so its row remains listed.
    db.Raw(std::string("DELETE FROM ") + c.table + " WHERE " + c.key + " = " + std::to_string(c.id));
    const std::string count = db.Scalar(std::string("SELECT COUNT(*) FROM ") + c.table);
    for (const char* operation : {"UpdateRecord", "CopyRecord", "DisplayRecord"}) {
      // The settings list has no CopyRecord, so that operation is skipped for it.
      if (std::string(c.list) == "frmCorvixList" && std::string(operation) == "CopyRecord") continue;
      Select(list, c.id);
      boxes.Clear();
      // Each operation is called by name, so it must be invokable through the meta-object system.
      // The result is not read.
      QMetaObject::invokeMethod(list, operation);
      EXPECT_EQ(Prompts(), std::vector<std::string>{"The record no longer exists."}) << operation;
      EXPECT_EQ(ui::FindForm(c.editor), nullptr) << operation;
    }
    // None of the operations wrote the deleted record back: the table's count is the same as right
    // after the delete.
    EXPECT_EQ(db.Scalar(std::string("SELECT COUNT(*) FROM ") + c.table), count);
  }
}

TEST_F(ListTest, ARunWhoseFileResistsLeavesTheListWithTheRestOfItsFilesDeleted) {
  AddRun(db, "1", "1", "1");
  AddRun(db, "1", "1", "1");
  const char* suffixes[] = {".map", "-stat.txt", "-report.txt", "-data.txt", ".shp", ".shx", ".dbf"};
  // These names are relative, so the files land in the process's current folder.
  for (const char* s : suffixes) testsupport::WriteFile("1" + std::string(s), "x");
  RecordList* runs = Open("frmRunList");
  Select(runs, 1);
  boxes.Clear();
  boxes.Answer(ui::vbYes);
  {
    // Tries to make 1.map resist deletion. If that fails, a StickyFolder is built over the other
    // six names instead. If neither works on this system, the test is skipped.
    testsupport::Immutable locked("1.map");
    std::optional<testsupport::StickyFolder> sticky;
    if (!locked.ok()) {
      std::vector<std::string> deletable;
      for (const char* s : suffixes)
        if (std::string(s) != ".map") deletable.push_back("1" + std::string(s));
      sticky.emplace(deletable);
      if (!sticky->ok()) GTEST_SKIP() << "no way here to make a file undeletable";
    }
    // The guards are destroyed at the closing brace, before the checks below.
    runs->DeleteRecord();
  }
  // The record and its row go even though a file stayed.
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run WHERE RunID = 1"), "0");
  EXPECT_EQ(runs->lvw->Find("KY_1"), nullptr);
  EXPECT_NE(runs->lvw->Find("KY_2"), nullptr);
  for (const char* s : suffixes)
    EXPECT_EQ(std::filesystem::exists("1" + std::string(s)), std::string(s) == ".map") << s;
  ASSERT_FALSE(Prompts().empty());
  // The last box names the run and each file that could not be deleted.
  EXPECT_EQ(Prompts().back(), "Run 1 is deleted, but these files of it could not be deleted: 1.map");
}

}  // namespace
