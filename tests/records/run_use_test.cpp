// Whether a run names a compound, emission or estuary: asked of the database, with the answers the
// whole table's reading gave.
#include <gtest/gtest.h>

#include <string>

#include "platform/dao/Dao.h"
#include "records/Run.h"
#include "records/RunUse.h"
#include "runtime/VbError.h"
#include "tests/records/ScenarioDb.h"
#include "tests/support/MsgBoxRecorder.h"

namespace {

// The Run table made again with the three id columns declared as `idType` (a database another
// program made: "DOUBLE" keeps 4 as the real 4.0, "" keeps what it is given, text included).
void RebuildRun(const testdb::OpenScenario& db, const std::string& idType) {
  std::string columns = "RunID INTEGER PRIMARY KEY";
  for (const records::Column& c : ::Run::Columns()) {
    const std::string name(c.name);
    columns += ", " + name + (name == "EnvirID" || name == "CompoundID" || name == "EmisID" ? " " + idType : "");
  }
  db.Raw("DROP TABLE Run; CREATE TABLE Run (" + columns + ");");
}

void AddRun(const testdb::OpenScenario& db, const std::string& envir, const std::string& compound,
            const std::string& emis) {
  db.Raw("INSERT INTO Run (RunDescription, EnvirID, CompoundID, EmisID) VALUES ('r', " + envir + ", " + compound +
         ", " + emis + ");");
}

}  // namespace

TEST(RunUse, ARunNamesTheIdOfItsOwnColumnStoredAsANumber) {
  struct Case {
    const char* name;
    const char* idType;               // how the id columns are declared
    const char* envir, *compound, *emis;  // one run's values
    RunColumn column;
    int32_t id;
    bool used;
  };
  const Case cases[] = {
      {"integer id", "INTEGER", "1", "4", "2", RunColumn::CompoundID, 4, true},
      {"another id", "INTEGER", "1", "4", "2", RunColumn::CompoundID, 5, false},
      {"the id in another column", "INTEGER", "1", "7", "4", RunColumn::CompoundID, 4, false},
      {"emission", "INTEGER", "1", "7", "4", RunColumn::EmisID, 4, true},
      {"estuary", "INTEGER", "3", "7", "4", RunColumn::EnvirID, 3, true},
      {"id stored as real", "DOUBLE", "1", "4", "2", RunColumn::CompoundID, 4, true},
      {"real that is no id", "DOUBLE", "1", "4.5", "2", RunColumn::CompoundID, 4, false},
      {"numeric text kept as typed", "", "1", "'4'", "2", RunColumn::CompoundID, 4, true},
      {"Null", "INTEGER", "1", "NULL", "2", RunColumn::CompoundID, 0, false},
  };
  testdb::OpenScenario db;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::MsgBoxRecorder boxes;
    RebuildRun(db, c.idType);
    AddRun(db, c.envir, c.compound, c.emis);
    EXPECT_EQ(UsedByRun(c.column, c.id), c.used);
    EXPECT_TRUE(boxes.boxes().empty());
  }
  // No run at all.
  RebuildRun(db, "INTEGER");
  EXPECT_FALSE(UsedByRun(RunColumn::CompoundID, 1));
}

// The question goes to the database, which stops at the first run that names the id: the runs are
// not read into memory (at 100,000 runs that took 120 MiB and a third of a second per Edit click).
TEST(RunUse, TheDatabaseIsAskedForOneRun) {
  testdb::OpenScenario db;
  for (int i = 0; i < 3; ++i) AddRun(db, "1", "4", "2");
  for (RunColumn column : {RunColumn::CompoundID, RunColumn::EnvirID}) {
    UsedByRun(column, 4);
    const std::string& sql = dao::LastSql();
    EXPECT_NE(sql.find(" WHERE "), std::string::npos) << sql;
    EXPECT_EQ(sql.substr(sql.size() - 8), " LIMIT 1") << sql;
  }
}

TEST(RunUse, TextInTheColumnIsReadInTheRunsOrder) {
  testdb::OpenScenario db;
  RebuildRun(db, "");
  // A text that reads as another number comes before the run that names the id.
  AddRun(db, "1", "'5'", "2");
  AddRun(db, "1", "4", "2");
  EXPECT_TRUE(UsedByRun(RunColumn::CompoundID, 4));
  EXPECT_FALSE(UsedByRun(RunColumn::CompoundID, 6));
  // A blob is read as its text.
  AddRun(db, "1", "x'36'", "2");
  EXPECT_TRUE(UsedByRun(RunColumn::CompoundID, 6));
  db.Raw("DELETE FROM Run WHERE typeof(CompoundID) = 'blob';");
  // A text that is no number, met before any run that names the id, raises 13 as before.
  AddRun(db, "1", "'abc'", "2");
  EXPECT_TRUE(UsedByRun(RunColumn::CompoundID, 4));
  try {
    UsedByRun(RunColumn::CompoundID, 6);
    ADD_FAILURE() << "no error";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.number, 13);
  }
}

// A run table that cannot be read may name the record: it stays protected, said under the record class.
TEST(RunUse, AnUnreadableRunTableProtects) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  db.Raw("ALTER TABLE Run RENAME TO Gone;");
  EXPECT_TRUE(UsedByRun(RunColumn::EmisID, 1));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].prompt.find("'Run' at procedure 'GetAll'"), std::string::npos) << boxes.boxes()[0].prompt;
}
