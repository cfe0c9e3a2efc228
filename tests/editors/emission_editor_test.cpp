// The emission editor: loading per mode, saving in edit, add and copy mode with the parent list's
// row, File Save, the clear of the shown fields, and the program's current emission left alone.
#include <QMetaObject>

#include "editors/frmEmission.h"
#include "modelrun/modTulmo.h"
#include "platform/ui/ListView.h"
#include "shell/Globals.h"
#include "tests/editors/editor_fixture.h"

namespace {

// Fixture for the emission editor tests; it resets the program-wide current emission and the
// emissions-changed flag before each test, so every test can check whether the editor touched
// them.
class EmissionEditorTest : public EditorTest {
 public:
  void SetUp() override {
    EditorTest::SetUp();
    modTulmo::CurrentEmission = {};
    gblnEmissionsChanged = false;
  }
  // Calls the list's slot by name through Qt's meta-object system, then fetches the editor form
  // that slot opened; the checks after a save rely on this being null once the form has closed.
  frmEmission* Open(lists::RecordList* list, const char* operation) {
    QMetaObject::invokeMethod(list, operation);
    return Editor<frmEmission>("frmEmission");
  }
  // Joins the checked columns into one pipe-separated string; COALESCE turns a NULL EmDummy5 into
  // the word null, because SQLite's || yields NULL if any operand is NULL.
  std::string Row(const std::string& id) const {
    return db.Scalar("SELECT Description || '|' || Load1 || '|' || Load2 || '|' || LoadAtmos || '|' || "
                     "EmRiverConc || '|' || SedBack || '|' || GridNr3 || '|' || COALESCE(EmDummy5, 'null') FROM Emission "
                     "WHERE EmissionID = " + id);
  }
};

}  // namespace

// View mode shows the ID, hides OK, disables the fields and the parent list, and leaves the fields
// intact when the form is cleared.
TEST_F(EmissionEditorTest, ViewShowsTheRecordReadOnly) {
  auto* list = OpenList("frmEmissionList", 1);
  frmEmission* e = Open(list, "DisplayRecord");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Caption(), "View emission - properties");
  EXPECT_EQ(e->txtEmissionid->text(), "1");
  EXPECT_FALSE(e->txtEmissionid->isHidden());
  EXPECT_EQ(e->txtDescription->text().toStdString(), db.Scalar("SELECT Description FROM Emission WHERE EmissionID = 1"));
  EXPECT_EQ(e->txtLoad2->text(), "50");
  EXPECT_TRUE(e->cmdOK->isHidden());
  EXPECT_FALSE(e->txtLoad2->isEnabled());
  EXPECT_TRUE(e->cmdCancel->isEnabled());
  EXPECT_FALSE(list->isEnabled());
  // Clearing does nothing in view mode, so the stored 50 is still shown afterwards.
  e->ClearForm();
  EXPECT_EQ(e->txtLoad2->text(), "50");
  e->cmdCancel_Click();
  // Cancel closes the form and enables the parent list again.
  EXPECT_TRUE(list->isEnabled());
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(EmissionEditorTest, EditStoresTheNumbersAndChangesOnlyTheDescriptionCell) {
  // A column without a value shows the no-value marker and goes back as no value.
  db.Raw("UPDATE Emission SET EmDummy5 = NULL WHERE EmissionID = 2");
  auto* list = OpenList("frmEmissionList", 2);
  frmEmission* e = Open(list, "UpdateRecord");
  ASSERT_NE(e, nullptr);
  // Reset after opening, so the check at the end can only pass because of the save itself.
  gblnEmissionsChanged = false;
  EXPECT_EQ(e->Caption(), "Edit emission - properties");
  EXPECT_TRUE(e->txtEmissionid->isHidden());
  EXPECT_EQ(e->txtEmdummy5->text(), "-99999");
  EXPECT_EQ(e->txtEmRiverConc->text(), "0.05");
  e->txtDescription->setText("river, 0.1 ug/l");
  e->txtEmRiverConc->setText("0.1");
  e->txtLoad1->setText("-3");  // no range check
  e->cmdOK_Click();
  EXPECT_TRUE(boxes.boxes().empty());
  // Worked through the row: Load1 typed as -3 is stored as -3.0, EmRiverConc as 0.1, and the
  // -99999 shown for the NULL EmDummy5 is stored as NULL again.
  EXPECT_EQ(Row("2"), "river, 0.1 ug/l|-3.0|0.0|0.0|0.1|0.0|0.0|null");
  EXPECT_EQ(list->lvw->SelectedItem()->SubItem(1), "river, 0.1 ug/l");
  // The key column keeps its zero-padded text; only the description cell is rewritten.
  EXPECT_EQ(list->lvw->SelectedItem()->Text(), "00002");
  EXPECT_TRUE(gblnEmissionsChanged);
  // The current emission is the calculation's, not the editor's.
  EXPECT_EQ(modTulmo::CurrentEmission.Description, "");
  EXPECT_DOUBLE_EQ(modTulmo::CurrentEmission.EmRiverConc, 0);
}

TEST_F(EmissionEditorTest, CopyAddsANewRecordAndLeavesTheSource) {
  const std::string source = Row("1");
  auto* list = OpenList("frmEmissionList", 1);
  frmEmission* e = Open(list, "CopyRecord");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Caption(), "Copy emission - properties");
  const std::string descr = db.Scalar("SELECT Description FROM Emission WHERE EmissionID = 1") + " (copy)";
  EXPECT_EQ(e->txtDescription->text().toStdString(), descr);
  e->txtLoad3->setText("7.5");
  e->cmdOK_Click();
  EXPECT_TRUE(boxes.boxes().empty());
  const std::string id = db.Scalar("SELECT MAX(EmissionID) FROM Emission");
  // The copy becomes a new record, expected to take ID 5, and its Load3 holds the value typed into
  // the copy.
  EXPECT_EQ(id, "5");
  EXPECT_EQ(db.Scalar("SELECT Description || '|' || Load2 || '|' || Load3 FROM Emission WHERE EmissionID = 5"),
            descr + "|50.0|7.5");
  EXPECT_EQ(Row("1"), source);
  ASSERT_NE(list->lvw->SelectedItem(), nullptr);
  // The new list row gets key KY_5 and the unpadded text "5", unlike the padded text of rows
  // loaded with the list.
  EXPECT_EQ(list->lvw->SelectedItem()->Key(), "KY_5");
  EXPECT_EQ(list->lvw->SelectedItem()->Text(), "5");
  EXPECT_EQ(list->lvw->SelectedItem()->SubItem(1), descr);
  // A successful copy closes the editor.
  EXPECT_EQ(Editor<frmEmission>("frmEmission"), nullptr);
}

TEST_F(EmissionEditorTest, AddWithTheDesignValuesStoresZerosAndFileSaveAddsOnce) {
  auto* list = OpenList("frmEmissionList");
  frmEmission* e = Open(list, "AddRecord");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Caption(), "Add new emission - properties");
  e->txtDescription->setText("nothing");
  const int rows = list->lvw->Count();
  // The first save inserts the record and puts the form in edit mode with the new ID, so the
  // second save updates that record instead of adding another.
  EXPECT_TRUE(e->SaveDetails());
  e->txtLoad1->setText("4");
  EXPECT_TRUE(e->SaveDetails());
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Emission WHERE Description = 'nothing'"), "1");
  EXPECT_EQ(list->lvw->Count(), rows + 1);
  EXPECT_EQ(e->txtEmissionid->text(), "5");
  EXPECT_EQ(e->Caption(), "Edit emission - properties");
  // Boxes left at their design values are stored as 0.0, EmDummy5 included, unlike the NULL kept
  // in edit mode.
  EXPECT_EQ(Row("5"), "nothing|4.0|0.0|0.0|0.0|0.0|0.0|0.0");
  EXPECT_EQ(Editor<frmEmission>("frmEmission"), e);
  // If a box did appear, its first prompt is printed with the failure.
  EXPECT_TRUE(boxes.boxes().empty()) << Prompts().front();
}

TEST_F(EmissionEditorTest, ClearEmptiesTheShownFieldsAndAFailedSaveChangesNothing) {
  // GridNr3 has no visible field, so its 7 must survive both the clear and the final save.
  db.Raw("UPDATE Emission SET GridNr3 = 7 WHERE EmissionID = 1");
  auto* list = OpenList("frmEmissionList", 1);
  frmEmission* e = Open(list, "UpdateRecord");
  ASSERT_NE(e, nullptr);
  gblnEmissionsChanged = false;
  const std::string before = Row("1");
  // A marker value in the current emission, checked after the failed save and after the successful
  // one.
  modTulmo::CurrentEmission.Load2 = 123;
  e->ClearForm();
  EXPECT_TRUE(e->txtDescription->text().isEmpty());
  EXPECT_TRUE(e->txtLoad2->text().isEmpty());
  // Index 2 holds GridNr3, so it keeps the 7 set above.
  EXPECT_EQ(e->txtGridnr[2]->text(), "7");  // never shown
  EXPECT_EQ(e->txtEmissionid->text(), "1");
  // A box left empty: nothing stored, and nothing else changed on the way.
  e->txtDescription->setText("typed again");
  e->cmdOK_Click();
  EXPECT_EQ(Prompts(), std::vector<std::string>{std::string(frmEmission::kInvalidData) +
                                                "\r\rLoad at location 4: \"\" is not a number that can be stored."});
  // The refusal is shown in an information-style box, and the form stays open for another try.
  EXPECT_EQ(boxes.boxes()[0].style, ui::vbInformation);
  EXPECT_EQ(Row("1"), before);
  EXPECT_EQ(Editor<frmEmission>("frmEmission"), e);
  EXPECT_EQ(modTulmo::CurrentEmission.Description, "");
  EXPECT_DOUBLE_EQ(modTulmo::CurrentEmission.Load2, 123);
  EXPECT_FALSE(gblnEmissionsChanged);
  // The shown fields filled in again: the record saves, with its grid numbers.
  for (QLineEdit* f : {e->txtLoad1, e->txtLoad2, e->txtLoad3, e->txtLoad4, e->txtLoad5, e->txtLoadatmos,
                       e->txtEmRiverConc, e->txtEmSeaConc, e->txtSedBack})
    f->setText("1");
  e->cmdOK_Click();
  // Worked through Row: the loads, LoadAtmos, EmRiverConc and SedBack are stored as 1.0, GridNr3
  // as the kept 7.0, and EmDummy5 as 0.0.
  EXPECT_EQ(Row("1"), "typed again|1.0|1.0|1.0|1.0|1.0|7.0|0.0");
  EXPECT_EQ(Editor<frmEmission>("frmEmission"), nullptr);
  EXPECT_DOUBLE_EQ(modTulmo::CurrentEmission.Load2, 123);
}

TEST_F(EmissionEditorTest, AStoreThatFindsNoRowSaysTheRecordIsGone) {
  auto* list = OpenList("frmEmissionList", 3);
  frmEmission* e = Open(list, "UpdateRecord");
  ASSERT_NE(e, nullptr);
  // The record is deleted while the form is open, so the update matches no row.
  db.Raw("DELETE FROM Emission WHERE EmissionID = 3");
  e->txtLoadatmos->setText("33");
  e->cmdOK_Click();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].prompt, "The record no longer exists.");
  // After that refusal the editor stays open and the current emission is unchanged.
  EXPECT_EQ(Editor<frmEmission>("frmEmission"), e);
  EXPECT_DOUBLE_EQ(modTulmo::CurrentEmission.Loadatmos, 0);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Emission WHERE EmissionID = 3"), "0");
}
