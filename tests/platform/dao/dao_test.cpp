/*
 * Tests for the dao layer over SQLite: opening a file and checking it against the scenario layout,
 * reading typed rows from recordsets, refusing statements with numbered errors, reporting locks,
 * the end-of-transaction hook, and naming why a write cannot go through. ErrorOf and MessageOf
 * turn a thrown vb::VbError into a number or a text, so each test can hold its cases in a table
 * and check them in a loop. ExclusiveLock holds the file from a second connection, as another
 * program would. DaoTest gives each test a fresh s.db opened with OpenAny, which skips the layout
 * check. The transaction test puts its hook back to empty when it ends.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>

#include "platform/dao/Dao.h"
#include "runtime/VbError.h"
#include "tests/platform/dao/ScenarioFixture.h"
#include "tests/support/TestDir.h"
#include "tests/support/Undeletable.h"

namespace {

// Gives the VbError number, or 0 when f throws nothing. Any other exception type is not caught and
// fails the test instead of passing as a code.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::VbError& e) {
    return e.number;
  }
  return 0;
}

// Gives number and description joined by one space, for example "3027 Cannot update. ...". Gives
// "no error" when nothing is thrown, and tests compare against that text directly.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::VbError& e) {
    return std::to_string(e.number) + " " + e.description;
  }
  return "no error";
}

// The delivered schema, as a fresh database file.
void MakeScenario(const std::string& path, const std::string& more = {}) {
  // The extra SQL runs after the delivered schema, so renames and drops change the real tables.
  ASSERT_TRUE(testsupport::MakeDatabase(
      path, testsupport::ReadFile(testsupport::SourceDir() / "data" / "schema.sql") + more));
}

// Holds the file locked in another connection, as another program would.
class ExclusiveLock {
 public:
  // BEGIN EXCLUSIVE takes SQLite's exclusive lock on this second connection, so other connections
  // can neither write nor, in the default journal mode, read. ok_ records whether that worked, and
  // tests assert it before relying on the lock.
  explicit ExclusiveLock(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    ok_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // Rolling back releases the lock before the connection closes, so the file can be used again
  // once the test's scope ends.
  ~ExclusiveLock() {
    sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  bool ok() const { return ok_; }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

// Recordsets and statements: the tiny tables serve, no scenario layout is needed.
class DaoTest : public testing::Test {
 protected:
  // The file holds only the tiny tables, not the scenario layout, so OpenAny is used because
  // OpenDatabase checks the layout.
  void SetUp() override {
    ASSERT_TRUE(testsupport::MakeDatabase("s.db"));
    db = dao::Database::OpenAny("s.db");
  }
  std::shared_ptr<dao::Database> db;
};

TEST(DaoOpen, RefusesMissingFilesAndFilesThatAreNoScenarioDatabase) {
  // OpenDatabase must not create a missing file, as a plain SQLite open would.
  EXPECT_EQ(ErrorOf([] { dao::Database::OpenDatabase("tulmo-final.db"); }), dao::kErrFileNotFound);
  EXPECT_FALSE(std::filesystem::exists("tulmo-final.db"));  // nothing created by accident

  // Text that is not a SQLite file is refused as bad format, not as missing.
  testsupport::WriteFile("text.db", "this is no database, just text that is long enough to be read\n");
  EXPECT_EQ(ErrorOf([] { dao::Database::OpenDatabase("text.db"); }), dao::kErrBadFormat);

  // A real SQLite file with the wrong layout: OpenDatabase refuses it with kErrBadFormat, while
  // OpenAny accepts it.
  ASSERT_TRUE(testsupport::MakeDatabase("other.db", "CREATE TABLE Compounds (CmpID INTEGER);"));
  EXPECT_EQ(ErrorOf([] { dao::Database::OpenDatabase("other.db"); }), dao::kErrBadFormat);
  EXPECT_NO_THROW(dao::Database::OpenAny("other.db"));

  // A directory with a database name counts as not found.
  std::filesystem::create_directory("folder.db");
  EXPECT_EQ(ErrorOf([] { dao::Database::OpenDatabase("folder.db"); }), dao::kErrFileNotFound);
}

TEST(DaoOpen, AcceptsTheProjectSchema) {
  MakeScenario("full.db");
  auto db = dao::Database::OpenDatabase("full.db");
  for (const std::string& t : dao::ScenarioTables()) EXPECT_TRUE(db->HasTable(t)) << t;
}

TEST(DaoOpen, TheLayoutIsTheSixTablesWithTheirColumnsInOrder) {
  // Column counts per table in layout order. Readers take fields by position, so both the order
  // and the counts matter.
  const std::pair<const char*, std::size_t> expected[] = {{"Compounds", 31},      {"Corvix", 13},
                                                          {"Emission", 18},       {"AdvancedDetail", 33},
                                                          {"Environment", 59},    {"Run", 31}};
  const auto& layout = dao::ScenarioLayout();
  ASSERT_EQ(layout.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(layout[i].name, expected[i].first);
    EXPECT_EQ(layout[i].columns.size(), expected[i].second) << layout[i].name;
  }
  EXPECT_EQ(layout[0].columns[0], "CmpID");
  EXPECT_EQ(layout[0].columns[1], "CmpDescr");
  EXPECT_EQ(layout[0].columns[30], "CASnr");
}

// Every reader takes fields by position: a file whose columns stand elsewhere would feed one
// column's values into another, so it is refused with a text that names the place.
TEST(DaoOpen, RefusesColumnsInAnotherOrderOrMissingOrAdded) {
  // Index 10 from zero is the eleventh column, and the message counts from one ("column 11"). The
  // three renames swap the names of a and b through tmp_x.
  const auto& env = dao::ScenarioLayout()[4].columns;
  const std::string a = env[10], b = env[11];
  const struct {
    const char* what;
    std::string alter;
    std::string named;
  } cases[] = {
      {"two columns swapped",
       "ALTER TABLE Environment RENAME COLUMN " + a + " TO tmp_x; ALTER TABLE Environment RENAME COLUMN " + b +
           " TO " + a + "; ALTER TABLE Environment RENAME COLUMN tmp_x TO " + b + ";",
       "column 11 of the table 'Environment' is '" + b + "' where the column '" + a + "' belongs"},
      {"a column missing", "ALTER TABLE Run DROP COLUMN " + dao::ScenarioLayout()[5].columns.back() + ";",
       "the table 'Run' has 30 columns where 31 belong"},
      {"a column added", "ALTER TABLE Corvix ADD COLUMN Extra TEXT;", "the table 'Corvix' has 14 columns where 13 belong"},
      {"a table missing", "DROP TABLE AdvancedDetail;", "it has no table 'AdvancedDetail'"},
  };
  for (const auto& c : cases) {
    const std::string file = std::string(c.what) + ".db";
    MakeScenario(file, c.alter);
    const std::string message = MessageOf([&] { dao::Database::OpenDatabase(file); });
    // rfind at position 0 tests for a prefix: the error is 3343, and the text after it names the
    // place.
    EXPECT_EQ(message.rfind("3343 Unrecognized database format '", 0), 0u) << c.what << ": " << message;
    EXPECT_NE(message.find(c.named), std::string::npos) << c.what << ": " << message;
    // An import file need not have the layout: it is read by column name.
    EXPECT_NO_THROW(dao::Database::OpenAny(file)) << c.what;
  }
}

// Column names are compared without regard to case, so these renames still match the layout.
TEST(DaoOpen, ColumnNamesDifferingOnlyInCaseAreTheSameColumns) {
  MakeScenario("case.db", "ALTER TABLE Compounds RENAME COLUMN CmpDescr TO CMPDESCR;"
                          "ALTER TABLE Environment RENAME COLUMN ID TO id;");
  EXPECT_EQ(MessageOf([] { dao::Database::OpenDatabase("case.db"); }), "no error");
}

// Both ways of opening report the lock as 3051, never as an unrecognized format, even though the
// locked file cannot be read.
TEST(DaoLocked, AFileLockedByAnotherProgramSaysSoWhenOpened) {
  MakeScenario("busy.db");
  ExclusiveLock lock("busy.db");
  ASSERT_TRUE(lock.ok());
  for (const auto& open : std::initializer_list<std::function<void()>>{
           [] { dao::Database::OpenDatabase("busy.db"); }, [] { dao::Database::OpenAny("busy.db"); }}) {
    const std::string message = MessageOf(open);
    EXPECT_EQ(message.rfind("3051 The database engine cannot open the file '", 0), 0u) << message;
    EXPECT_NE(message.find("It is currently locked by another program."), std::string::npos) << message;
    EXPECT_EQ(message.find("Unrecognized"), std::string::npos) << message;
  }
}

// The lock is taken after opening, so the error comes from the statement: 3260 with "update" for
// Execute and "read" for a query.
TEST(DaoLocked, ReadsAndWritesWhileAnotherProgramHoldsTheLockSaySo) {
  MakeScenario("busy.db");
  auto db = dao::Database::OpenDatabase("busy.db");
  ExclusiveLock lock("busy.db");
  ASSERT_TRUE(lock.ok());
  EXPECT_EQ(MessageOf([&] { db->Execute("DELETE FROM Run"); }).rfind("3260 Couldn't update; currently locked by another program.", 0), 0u);
  EXPECT_EQ(MessageOf([&] { db->OpenRecordset("SELECT * FROM Run"); }).rfind("3260 Couldn't read; currently locked by another program.", 0), 0u);
}

TEST_F(DaoTest, RowsComeBackTypedByPositionWithNullKept) {
  // Doubled quotes inside the literal come back as single quotes.
  db->Execute("INSERT INTO Compounds(CmpDescr, CmpKow, CmpMolmass, CmpIsType) VALUES ('O''Brien''s', 0.1, 2.5, 2)");
  db->Execute("INSERT INTO Compounds(CmpDescr) VALUES (Null)");
  // RecordsAffected and LastInsertId describe the last Execute: one row, and it got id 2.
  EXPECT_EQ(db->RecordsAffected(), 1);
  EXPECT_EQ(db->LastInsertId(), 2);
  auto rs = db->OpenRecordset(
      "SELECT Compounds.CmpID           ,Compounds.CmpDescr           ,Compounds.CmpKow           ,Compounds.CmpMolmass "
      "          ,Compounds.CmpIsType   FROM [Compounds] Compounds WHERE  Compounds.CmpDescr = 'O''Brien''s'");
  ASSERT_FALSE(rs->Eof());
  EXPECT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->FieldCount(), 5);
  EXPECT_EQ(rs->Fields(0), vb::Variant(int32_t{1}));
  EXPECT_EQ(rs->Fields(1), vb::Variant("O'Brien's"));
  // Types follow the column: CmpKow comes back as float, CmpMolmass as double, CmpIsType as int16.
  EXPECT_EQ(rs->Fields(2), vb::Variant(0.1f));
  EXPECT_EQ(rs->Fields(3), vb::Variant(2.5));
  EXPECT_EQ(rs->Fields(4), vb::Variant(int16_t{2}));
  // A field can also be looked up by name without regard to case.
  EXPECT_EQ(rs->Fields("cmpdescr"), vb::Variant("O'Brien's"));

  auto all = db->OpenRecordset("SELECT Compounds.* FROM [Compounds] Compounds");
  all->MoveLast();
  EXPECT_TRUE(all->Fields(1).IsNull());
  EXPECT_TRUE(all->Fields(2).IsNull());
  all->MoveNext();
  EXPECT_TRUE(all->Eof());
  // Once past the last row, both moving on and reading fields give kErrNoCurrentRecord.
  EXPECT_EQ(ErrorOf([&] { all->MoveNext(); }), dao::kErrNoCurrentRecord);
  EXPECT_EQ(ErrorOf([&] { all->Fields(0); }), dao::kErrNoCurrentRecord);
  all->MoveFirst();
  // Index 9 lies past the columns of this small Compounds table, so the error is "item not found"
  // rather than "no current record".
  EXPECT_EQ(ErrorOf([&] { all->Fields(9); }), dao::kErrItemNotFound);

  // A fill passes each row once and frees it behind: the next row reads whole, a freed one not at all.
  all->MoveNextReleasing();
  EXPECT_TRUE(all->Fields(1).IsNull());
  // Going back to the row that was released leaves no current record. After moving forward again,
  // one more releasing step reaches Eof.
  all->MovePrevious();
  EXPECT_EQ(ErrorOf([&] { all->Fields(0); }), dao::kErrNoCurrentRecord);
  all->MoveNext();
  all->MoveNextReleasing();
  EXPECT_TRUE(all->Eof());
}

TEST_F(DaoTest, DatesBooleansAndAggregates) {
  // The date text and the True literal come back as a Date and a Boolean. MAX is read through its
  // alias.
  db->Execute("INSERT INTO Run(RunDescription, RunDate, Flag) VALUES ('r', '2026-12-10 09:30:00', True)");
  auto rs = db->OpenRecordset("SELECT RunDate, Flag, MAX(RunID) As MAX_ID FROM Run");
  EXPECT_EQ(rs->Fields(0), vb::Variant(vb::DateSerial(2026, 12, 10, 9, 30, 0)));
  EXPECT_EQ(rs->Fields(1), vb::Variant(true));
  EXPECT_EQ(rs->Fields("MAX_ID"), vb::Variant(int32_t{1}));
}

// An empty recordset is at Bof and Eof at once. After Close, every call, including a second Close,
// gives kErrObjectClosed.
TEST_F(DaoTest, EmptyRecordsetIsAtBothEnds) {
  auto rs = db->OpenRecordset("SELECT * FROM Emission");
  EXPECT_TRUE(rs->Bof());
  EXPECT_TRUE(rs->Eof());
  EXPECT_EQ(ErrorOf([&] { rs->MoveFirst(); }), dao::kErrNoCurrentRecord);
  rs->Close();
  EXPECT_EQ(ErrorOf([&] { rs->Eof(); }), dao::kErrObjectClosed);
  EXPECT_EQ(ErrorOf([&] { rs->Close(); }), dao::kErrObjectClosed);
}

TEST_F(DaoTest, OneStatementPerCallAndNumberedRefusals) {
  db->Execute("INSERT INTO Run(RunDescription) VALUES ('keep')");
  // Each case pairs a call with the error number it must raise. Only the statement, not the row,
  // decides the number.
  const std::pair<std::function<void()>, int> cases[] = {
      {[&] { db->Execute("DELETE FROM Run; DROP TABLE Run"); }, dao::kErrTrailingText},
      {[&] { db->Execute("SELECT * FROM Run"); }, dao::kErrCannotExecSelect},
      {[&] { db->OpenRecordset("DELETE FROM Run"); }, dao::kErrInvalidOperation},
      {[&] { db->Execute("   "); }, dao::kErrEmptySql},
      {[&] { db->OpenRecordset("SELECT * FROM Nowhere"); }, dao::kErrNoSuchTable},
      {[&] { db->OpenRecordset("SELECT Missing FROM Run"); }, dao::kErrTooFewParams},
      {[&] { db->Execute("INSERT INTO Run(Missing) VALUES (1)"); }, dao::kErrTooFewParams},
      {[&] { db->OpenRecordset("SELECT * FROMM Run"); }, dao::kErrSyntax},
      {[&] { db->Execute("INSERT INTO Run(RunID) VALUES (1)"); }, dao::kErrConstraint},
  };
  // i is used only to number cases in failure messages.
  int i = 0;
  for (const auto& [f, number] : cases) EXPECT_EQ(ErrorOf(f), number) << "case " << i++;
  // Neither the refused DELETE nor the refused query touched the row.
  EXPECT_EQ(db->OpenRecordset("SELECT * FROM Run")->RecordCount(), 1);
  // A trailing semicolon is no second statement.
  EXPECT_NO_THROW(db->Execute("UPDATE Run SET RunDescription = 'x';  "));
}

// The engine reads a text only up to a NUL: such a statement is refused whole, never run cut.
TEST_F(DaoTest, AStatementHoldingANulIsNotRun) {
  // sizeof raw - 1 drops only the closing NUL, so sql keeps the inner NUL and both statements. A
  // count of 0 shows that not even the first statement ran.
  const char raw[] = "INSERT INTO Compounds (CmpDescr) VALUES ('a');\0DELETE FROM Compounds";
  const std::string sql(raw, sizeof raw - 1);
  EXPECT_EQ(MessageOf([&] { db->Execute(sql); }),
            "3035 The statement holds a NUL character (character code 0), so it was not run.");
  EXPECT_EQ(vb::CStr(db->OpenRecordset("SELECT COUNT(*) FROM Compounds")->Fields(0)), "0");
}

TEST_F(DaoTest, LastSqlShowsTheTextEvenWhenItFailed) {
  // LastSql is recorded before the statement runs, so it also holds text that failed.
  db->Execute("DELETE FROM Run WHERE RunID = 3");
  EXPECT_EQ(dao::LastSql(), "DELETE FROM Run WHERE RunID = 3");
  ErrorOf([&] { db->OpenRecordset("SELECT nonsense"); });
  EXPECT_EQ(dao::LastSql(), "SELECT nonsense");
}

TEST_F(DaoTest, ClosedDatabase) {
  // On a closed database a second Close gives kErrAlreadyClosed, not the kErrObjectClosed a closed
  // recordset gives.
  db->Close();
  EXPECT_FALSE(db->IsOpen());
  EXPECT_EQ(ErrorOf([&] { db->Execute("DELETE FROM Run"); }), dao::kErrObjectClosed);
  EXPECT_EQ(ErrorOf([&] { db->Close(); }), dao::kErrAlreadyClosed);
}

TEST_F(DaoTest, WorkspaceTransactions) {
  dao::Workspace ws(db);
  ws.BeginTrans();
  db->Execute("INSERT INTO Run(RunDescription) VALUES ('gone')");
  // Rollback undoes the insert, so the table is empty again.
  ws.Rollback();
  EXPECT_EQ(db->OpenRecordset("SELECT * FROM Run")->RecordCount(), 0);
}

// Whoever waits for a transaction to end hears of it once, whichever statement ended it, and of
// nothing else.
TEST_F(DaoTest, TheEndOfATransactionIsToldOnceHoweverItEnded) {
  int ended = 0;
  // The hook counts ends. An insert in autocommit mode must not fire it.
  dao::SetTransactionEndHook([&] { ++ended; });
  dao::Workspace ws(db);
  db->Execute("INSERT INTO Run(RunDescription) VALUES ('alone')");
  EXPECT_EQ(ended, 0);
  const std::vector<std::pair<const char*, std::function<void()>>> ends = {
      {"commit", [&] { ws.CommitTrans(); }},
      {"rollback", [&] { ws.Rollback(); }},
      {"END by hand", [&] { db->Execute("END"); }},
      {"close", [&] { db->Close(); }},
  };
  // Each case opens a transaction by hand with BEGIN IMMEDIATE and must see exactly one call,
  // whether the Workspace, a raw END or Close ended it. Close comes last because nothing runs on
  // the database after it.
  for (const auto& [how, end] : ends) {
    SCOPED_TRACE(how);
    ended = 0;
    db->Execute("BEGIN IMMEDIATE");
    db->Execute("INSERT INTO Run(RunDescription) VALUES ('in')");
    EXPECT_GT(db->OpenRecordset("SELECT * FROM Run")->RecordCount(), 0);
    EXPECT_EQ(ended, 0);
    end();
    EXPECT_EQ(ended, 1);
  }
  // Clears the hook so no later code calls a lambda that holds a reference to ended after it is
  // gone.
  dao::SetTransactionEndHook({});
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// A file that goes away, or another file put in its place, while the database is open: the
// write says so instead of calling the database read-only.
TEST(DaoWriting, AFileRemovedOrReplacedWhileOpenIsNamedSo) {
  // Two passes over a freshly made gone.db: in one, another database is renamed over it; in the
  // other, it is deleted.
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "removed");
    ASSERT_TRUE(testsupport::MakeDatabase("gone.db"));
    auto db = dao::Database::OpenAny("gone.db");
    EXPECT_EQ(db->WriteProblem(), "");
    if (replaced) {
      ASSERT_TRUE(testsupport::MakeDatabase("other.db"));
      fs::rename("other.db", "gone.db");
    } else {
      fs::remove("gone.db");
    }
    // The message names the absolute path of the file.
    const std::string full = fs::absolute("gone.db").string();
    EXPECT_EQ(db->WriteProblem(),
              "The database file '" + full + "' was removed or replaced while the program was running.");
    const std::string said = MessageOf([&] { db->Execute("INSERT INTO Compounds (CmpDescr) VALUES ('x')"); });
    // The write reports 3044 with the removal, not a read-only error.
    EXPECT_EQ(said.rfind("3044 The database file '" + full + "' was removed or replaced", 0), 0u) << said;
    EXPECT_EQ(said.find("read-only"), std::string::npos) << said;
    // Closing and removing lets the next pass start from nothing.
    db->Close();
    fs::remove("gone.db");
  }
}

// A read-only file, and a writable file in a read-only folder (the engine's journal goes there):
// both are known when opened, and a write names the cause.
TEST(DaoWriting, AReadOnlyFileOrFolderIsKnownAtOnceAndNamedOnWrite) {
  // Both databases are created before anything is made read-only.
  fs::create_directory("ro");
  ASSERT_TRUE(testsupport::MakeDatabase("ro/file.db"));
  ASSERT_TRUE(testsupport::MakeDatabase("ro/folder.db"));
  const std::string folder = fs::absolute("ro").lexically_normal().string();
  struct Case {
    const char* file;
    fs::path locked;
    std::string problem;
  } cases[] = {
      {"ro/file.db", "ro/file.db", "The database '" + folder + "/file.db' is read-only."},
      {"ro/folder.db", "ro",
       "The folder '" + folder + "' that holds the database '" + folder + "/folder.db' is read-only, so the database "
       "cannot be written."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Immutable keeps the given path read-only while it lives. The test is skipped when that
    // cannot be done for the current user.
    testsupport::Immutable frozen(c.locked);
    if (!frozen.ok()) GTEST_SKIP() << "no way here to make a file read-only for this user";
    auto db = dao::Database::OpenAny(c.file);
    EXPECT_EQ(db->WriteProblem(), c.problem);
    // The 3027 text is followed by the same cause that WriteProblem gives.
    EXPECT_EQ(MessageOf([&] { db->Execute("INSERT INTO Compounds (CmpDescr) VALUES ('x')"); }),
              "3027 Cannot update. Database or object is read-only. " + c.problem);
    // Reading goes on.
    EXPECT_EQ(db->OpenRecordset("SELECT COUNT(*) FROM Compounds")->Fields(0).IsNull(), false);
    // Closing before frozen goes out of scope releases the file first.
    db->Close();
  }
}

}  // namespace
