// A row that is there but cannot be read (text where a number belongs, a number beyond its type)
// is named once and its editor is not opened, in any mode: there are no blanks to show, copy or
// save over it; the list stays in use and the row keeps what it holds.
#include "editors/RecordEditor.h"
#include "platform/ui/Forms.h"
#include "tests/editors/editor_fixture.h"

namespace {

using DamagedRecordTest = EditorTest;

TEST_F(DamagedRecordTest, AnUnreadableRowIsNamedAndNotOpened) {
  struct Case {
    const char* list;
    const char* editor;
    const char* damage;
    const char* table;
    const char* row;  // the damaged row's texts, checked unchanged
    const char* named;
  } cases[] = {
      {"frmCompoundsList", "frmCompounds", "UPDATE Compounds SET CmpMolmass = 'abc' WHERE CmpID = 1", "Compounds",
       "CmpDescr || '/' || CmpMolmass FROM Compounds WHERE CmpID = 1", "its column CmpMolmass holds \"abc\""},
      {"frmCompoundsList", "frmCompounds", "UPDATE Compounds SET CmpMolmass = 1, CmpKow = 1e39 WHERE CmpID = 1",
       "Compounds", "CmpDescr || '/' || CmpKow FROM Compounds WHERE CmpID = 1",
       "its column CmpKow holds a number that is not finite"},
      {"frmEmissionList", "frmEmission", "UPDATE Emission SET Load1 = 'abc' WHERE EmissionID = 1", "Emission",
       "Description || '/' || Load1 FROM Emission WHERE EmissionID = 1", "its column Load1 holds \"abc\""},
      {"frmEnvironmentList", "frmEnvironment",
       "DELETE FROM Environment WHERE ID = 1;"
       " INSERT INTO Environment (ID, Description, Type, EstLength) VALUES (1, 'damaged', 'user', 'abc')",
       "Environment", "Description || '/' || EstLength FROM Environment WHERE ID = 1",
       "its column EstLength holds \"abc\""},
  };
  const struct {
    const char* name;
    const char* command;
  } openers[] = {{"view", "DisplayRecord"}, {"edit", "UpdateRecord"}, {"copy", "CopyRecord"}};
  for (const Case& c : cases) {
    db.Raw(c.damage);
    const std::string row = std::string("SELECT ") + c.row, count = std::string("SELECT COUNT(*) FROM ") + c.table;
    const std::string before = db.Scalar(row), rows = db.Scalar(count);
    for (const auto& opener : openers) {
      SCOPED_TRACE(std::string(c.editor) + ", " + c.named + ", " + opener.name);
      boxes.Clear();
      auto* list = OpenList(c.list, 1);
      QMetaObject::invokeMethod(list, opener.command);
      ui::DoEvents();
      EXPECT_EQ(ui::FindForm(c.editor), nullptr) << "no editor opens";
      ASSERT_EQ(boxes.boxes().size(), 1u) << testing::PrintToString(Prompts());
      EXPECT_NE(Prompts()[0].find(" record 1 could not be read: "), std::string::npos) << Prompts()[0];
      EXPECT_NE(Prompts()[0].find(c.named), std::string::npos) << Prompts()[0];
      EXPECT_TRUE(list->isEnabled()) << "the list stays in use";
      EXPECT_EQ(db.Scalar(row), before);
      EXPECT_EQ(db.Scalar(count), rows) << "nothing was added";
      list->Unload();
    }
  }
}

}  // namespace
