/*
 * Exercises the database helpers and the connection object against a scenario database that SetUp
 * builds from the schema before each test. Each test installs a message-box recorder, calls one
 * helper and checks both its return value and whether exactly one error box appeared under the
 * expected module, procedure and number; failures are expected to be reported, never thrown. The
 * connection, the scenario and import databases and the import flag are globals shared by every
 * test, so TearDown resets them all to keep one test's connection or flag out of the next.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/VbError.h"
#include "services/DAOConnect.h"
#include "services/DAOSupport.h"
#include "tests/platform/dao/ScenarioFixture.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TestDir.h"

namespace {

// Checks that exactly one error box names the module, procedure and number.
void ExpectBox(const ui::MsgBoxRecorder& rec, const std::string& module, const std::string& procedure, int number) {
  // The count is asserted first, so the index below never reads an empty list; a stray second box
  // also fails here.
  ASSERT_EQ(rec.boxes().size(), 1u);
  const std::string& text = rec.boxes()[0].prompt;
  // The surrounding quotes and the leading space match the box's framing, so a name that merely
  // contains the expected one does not pass.
  EXPECT_NE(text.find(" '" + module + "' at procedure '" + procedure + "'."), std::string::npos) << text;
  // The trailing line break prevents prefix matches: without it, an expected 9 would also match a
  // box showing 94.
  EXPECT_NE(text.find("Error Number: " + std::to_string(number) + "\r\n"), std::string::npos) << text;
}

class DaoSupportTest : public testing::Test {
 protected:
  void SetUp() override {
    // Any box raised while the database is built and opened lands in this recorder, which ends
    // with SetUp, so a test's own recorder starts empty.
    ui::MsgBoxRecorder quiet;
    ASSERT_TRUE(testsupport::MakeDatabase("tulmo-final.db",
                                          testsupport::ReadFile(testsupport::SourceDir() / "data" / "schema.sql")));
    // Each test gets a fresh connection; opening through it is what sets gDatabase, which the
    // tests then query directly.
    gDAOConnect = std::make_unique<DAOConnect>();
    ASSERT_TRUE(gDAOConnect->OpenDatabase("tulmo-final.db"));
  }
  void TearDown() override {
    // Tests such as the import one set gblnImport and gImportDatabase; without this reset, a later
    // test would open into the import slot.
    gDatabase.reset();
    gImportDatabase.reset();
    gDAOConnect.reset();
    gblnImport = false;
  }
};

TEST_F(DaoSupportTest, StrQuotesDoublesEveryQuote) {
  ui::MsgBoxRecorder rec;
  // Every single quote is doubled so the text can sit inside a SQL string literal; a number is
  // first turned into text, so 12.5 gives "12.5".
  EXPECT_EQ(strQuotes(vb::Variant("O'Brien's")), "O''Brien''s");
  EXPECT_EQ(strQuotes(vb::Variant("2,4'-DDT")), "2,4''-DDT");
  EXPECT_EQ(strQuotes(vb::Variant("plain")), "plain");
  EXPECT_EQ(strQuotes(vb::Variant(12.5)), "12.5");
  EXPECT_TRUE(rec.boxes().empty());
  // A Null variant has no text: the helper reports under its own name and returns an empty string
  // instead of throwing.
  EXPECT_EQ(strQuotes(vb::Variant::Null()), "");
  ExpectBox(rec, "DAOSupport", "strQuotes", 94);
}

TEST_F(DaoSupportTest, StrSQLDateGivesAnIsoLiteralTheDatabaseReads) {
  ui::MsgBoxRecorder rec;
  const vb::Date when = vb::DateSerial(2026, 12, 10, 9, 30, 0);
  EXPECT_EQ(strSQLDate(vb::Variant(when)), "'2026-12-10 09:30:00'");
  // A Date value and its text form must give the same literal, so the helper takes either kind of
  // variant.
  EXPECT_EQ(strSQLDate(vb::Variant(vb::DateText(when))), "'2026-12-10 09:30:00'");
  // A date-only text gets midnight added.
  EXPECT_EQ(strSQLDate(vb::Variant("2026-12-10")), "'2026-12-10 00:00:00'");
  // An empty text gives an empty quoted literal and no box, unlike an unreadable one.
  EXPECT_EQ(strSQLDate(vb::Variant("")), "''");
  EXPECT_TRUE(rec.boxes().empty());

  // Stored and read back as the same date; the engine's date functions understand it.
  gDatabase->Execute("INSERT INTO Run(RunDescription, RunDate) VALUES ('r', " + strSQLDate(vb::Variant(when)) + ")");
  // SQLite's julianday returns Null for text it cannot read as a date, so a non-Null second column
  // shows that the stored literal is in a form the engine understands.
  auto rs = gDatabase->OpenRecordset("SELECT RunDate, julianday(RunDate) FROM Run");
  EXPECT_EQ(rs->Fields(0), vb::Variant(when));
  EXPECT_FALSE(rs->Fields(1).IsNull());

  // A text in a regional order is ambiguous: refused, not guessed.
  EXPECT_EQ(strSQLDate(vb::Variant("10/12/2026")), "");
  // The refusal returns a bare empty string, which differs from the "''" that an empty input
  // gives.
  ExpectBox(rec, "DAOSupport", "strSQLDate", 13);
}

TEST_F(DaoSupportTest, BlnDataReturned) {
  ui::MsgBoxRecorder rec;
  // A null pointer counts as no data, not as an error.
  std::unique_ptr<dao::Recordset> none;
  EXPECT_FALSE(blnDataReturned(none));
  auto empty = gDatabase->OpenRecordset("SELECT * FROM Run");
  // An open recordset over an empty table also counts as no data.
  EXPECT_FALSE(blnDataReturned(empty));
  gDatabase->Execute("INSERT INTO Run(RunDescription) VALUES ('r')");
  auto one = gDatabase->OpenRecordset("SELECT * FROM Run");
  EXPECT_TRUE(blnDataReturned(one));
  EXPECT_TRUE(rec.boxes().empty());
}

TEST_F(DaoSupportTest, MaxIdReadsTheLargestKey) {
  ui::MsgBoxRecorder rec;
  gDatabase->Execute("INSERT INTO Run(RunDescription) VALUES ('a')");
  gDatabase->Execute("INSERT INTO Run(RunDescription) VALUES ('b')");
  // The two inserts into the emptied table are expected to get keys 1 and 2, so the maximum read
  // back is 2.
  EXPECT_EQ(MaxId("Run", "RunID"), 2);
  // The exact SQL text is pinned, including its double space before FROM.
  EXPECT_EQ(dao::LastSql(), "SELECT MAX(RunID) As MAX_ID  FROM Run");
  EXPECT_TRUE(rec.boxes().empty());
  // An empty table gives one row with a Null maximum: its conversion fails.
  EXPECT_EQ(MaxId("Emission", "EmissionID"), 0);
  // The failed conversion is reported under MaxId, and 0 comes back instead of an exception.
  ExpectBox(rec, "DAOSupport", "MaxId", 94);
}

TEST_F(DaoSupportTest, CloseRecordsetTwiceShowsNoBox) {
  ui::MsgBoxRecorder rec;
  auto rs = gDatabase->OpenRecordset("SELECT * FROM Run");
  CloseRecordset(rs);
  // Closing changes only the open state; the pointer keeps its object, so IsOpen can still be
  // asked.
  ASSERT_TRUE(rs);  // the variable keeps its object
  EXPECT_FALSE(rs->IsOpen());
  // A second close on a closed recordset and a close on a null pointer both pass without a box.
  CloseRecordset(rs);
  std::unique_ptr<dao::Recordset> none;
  CloseRecordset(none);
  EXPECT_TRUE(rec.boxes().empty());
}

TEST_F(DaoSupportTest, OpenDatabaseFailureKeepsTheTargetAndCreatesNothing) {
  ui::MsgBoxRecorder rec;
  // This copies the shared pointer, so the equality below shows the global still holds the very
  // same database object.
  const auto before = gDatabase;
  DAOConnect c;
  EXPECT_FALSE(c.OpenDatabase("missing.db"));
  EXPECT_EQ(gDatabase, before);
  // A failed open must leave no new file behind at the missing path.
  EXPECT_FALSE(std::filesystem::exists("missing.db"));
  ExpectBox(rec, "DAOConnect.bas", "OpenDatabase", 3024);
  // After the box, no error is left pending for the caller.
  EXPECT_EQ(vb::Err().Number, 0);
}

TEST_F(DaoSupportTest, ImportFlagOpensIntoTheImportDatabase) {
  ASSERT_TRUE(testsupport::MakeDatabase("import.db"));
  const auto before = gDatabase;
  // With the flag set, OpenDatabase fills gImportDatabase and leaves gDatabase as it was.
  gblnImport = true;
  gImportDAOConnect = std::make_unique<DAOConnect>();
  EXPECT_TRUE(gImportDAOConnect->OpenDatabase("import.db"));
  EXPECT_EQ(gDatabase, before);
  ASSERT_TRUE(gImportDatabase);
  EXPECT_EQ(gImportDatabase->Name(), "import.db");

  // An import file with only a Compounds table opens too; a file that is no database does not.
  ui::MsgBoxRecorder rec;
  ASSERT_TRUE(testsupport::MakeDatabase("compounds.db", "CREATE TABLE Compounds (CmpID INTEGER PRIMARY KEY);"));
  EXPECT_TRUE(gImportDAOConnect->OpenDatabase("compounds.db"));
  EXPECT_EQ(gImportDatabase->Name(), "compounds.db");
  testsupport::WriteFile("junk.db", "not a database at all, only some text");
  // A text file fails with the bad-format number, and the earlier import database stays in place.
  EXPECT_FALSE(gImportDAOConnect->OpenDatabase("junk.db"));
  EXPECT_EQ(gImportDatabase->Name(), "compounds.db");
  ExpectBox(rec, "DAOConnect.bas", "OpenDatabase", dao::kErrBadFormat);
  // The scenario database itself must hold every table.
  gblnImport = false;
  rec.Clear();
  // The same one-table file opened as the scenario database is refused, and gDatabase keeps its
  // value.
  EXPECT_FALSE(gImportDAOConnect->OpenDatabase("compounds.db"));
  EXPECT_EQ(gDatabase, before);
  ExpectBox(rec, "DAOConnect.bas", "OpenDatabase", dao::kErrBadFormat);
  // TearDown does not reset gImportDAOConnect, so the test releases it itself.
  gImportDAOConnect.reset();
}

TEST_F(DaoSupportTest, CloseDatabase) {
  ui::MsgBoxRecorder rec;
  // Already closed (3704): no box, the global stays set.
  gDatabase->Close();
  gDAOConnect->CloseDatabase();
  EXPECT_TRUE(gDatabase);
  EXPECT_TRUE(rec.boxes().empty());

  ASSERT_TRUE(gDAOConnect->OpenDatabase("tulmo-final.db"));
  gDAOConnect->CloseDatabase();
  // A normal close releases gDatabase.
  EXPECT_FALSE(gDatabase);
  EXPECT_TRUE(rec.boxes().empty());

  gDAOConnect->CloseDatabase();  // no object
  // With gDatabase now empty there is no object to close, and that case is the one reported.
  ExpectBox(rec, "DAOConnect.bas", "CloseDatabase", 91);
}

TEST_F(DaoSupportTest, TransactionsWithoutAWorkspaceReport) {
  ui::MsgBoxRecorder rec;
  // The freshly opened connection has no workspace, so BeginTransaction reports instead of
  // starting a transaction.
  gDAOConnect->BeginTransaction();
  ExpectBox(rec, "DAOConnect.bas", "BeginTransaction", 91);
}

}  // namespace
