// What the record classes do with awkward values, missing rows, the import switch and run files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/dao/Dao.h"
#include "platform/ui/MsgBox.h"
#include "records/AdvancedDetail.h"
#include "records/Compounds.h"
#include "records/Emission.h"
#include "records/Environment.h"
#include "records/RecordTables.h"
#include "records/Run.h"
#include "records/WriteLock.h"
#include "runtime/VbError.h"
#include "services/DAOSupport.h"
#include "tests/records/ScenarioDb.h"
#include "tests/support/DbLockHolder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TestDir.h"
#include "tests/support/Undeletable.h"

namespace {

namespace fs = std::filesystem;

bool BoxNames(const ui::MsgBoxRecorder& boxes, const std::string& module, const std::string& procedure, int number) {
  if (boxes.boxes().size() != 1) return false;
  const std::string& p = boxes.boxes()[0].prompt;
  return p.find("'" + module + "' at procedure '" + procedure + "'") != std::string::npos &&
         p.find("Error Number: " + std::to_string(number)) != std::string::npos;
}

// One compound of the scenario's own, and an import database of two others opened beside it.
void OpenImportDatabaseBesideOwnCompound() {
  Compounds().Add({.vstrCmpdescr = "own"});
  const fs::path other = testsupport::WorkDir() / "other.db";
  testdb::Exec(other, testdb::Script("schema.sql"));
  testdb::Exec(other, "INSERT INTO Compounds (CmpDescr) VALUES ('imported'); INSERT INTO Compounds (CmpDescr) VALUES ('also');");
  gImportDatabase = dao::Database::OpenDatabase(other.string());
}

TEST(RecordValues, NumberColumnsTakeOnlyNumbers) {
  testdb::OpenScenario db;
  struct Case {
    const char* name;
    vb::Variant molmass;
    int error;
  };
  const Case cases[] = {
      {"statement smuggled into a number", vb::Variant("1); DROP TABLE Compounds; --"), 13},
      {"text that is no number", vb::Variant("heavy"), 13},
      {"infinity", vb::Variant(std::numeric_limits<double>::infinity()), 6},
      {"not a number", vb::Variant(std::nan("")), 5},
      // Finite, but its 15-digit text 1.79769313486232E+308 lies beyond the largest double.
      {"largest double", vb::Variant(std::numeric_limits<double>::max()), 6},
      {"lowest double", vb::Variant(std::numeric_limits<double>::lowest()), 6},
  };
  for (const Case& c : cases) {
    ui::MsgBoxRecorder boxes;
    EXPECT_EQ(Compounds().Add({.vstrCmpdescr = "x", .vdblCmpmolmass = c.molmass}), -1) << c.name;
    EXPECT_TRUE(BoxNames(boxes, "Compounds", "Add", c.error)) << c.name;
  }
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Compounds"), "0");

  // A key is a number too: a key that carries more SQL deletes nothing.
  ui::MsgBoxRecorder boxes;
  int32_t id = Emission().Add({.vstrDescription = "kept"});
  EXPECT_FALSE(Emission().Delete(vb::Variant(std::to_string(id) + " OR 1=1")));
  EXPECT_TRUE(BoxNames(boxes, "Emission", "Delete", 13));
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Emission"), "1");
  // A numeric text is converted to the column's type before it is written.
  boxes.Clear();
  ASSERT_TRUE(Compounds().Add({.vintCmpistype = "2.5", .vdblCmpmolmass = " 12.5 "}) > 0);
  EXPECT_EQ(db.Scalar("SELECT typeof(CmpMolmass) || ' ' || CmpMolmass || ' ' || CmpIsType FROM Compounds"),
            "real 12.5 2");
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST(RecordValues, TextsAreStoredAsTyped) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  const std::string odd = "2,4'-DDT'); DELETE FROM Compounds; --";
  int32_t id = Compounds().Add({.vstrCmpdescr = odd, .vstrCmpname = "O'Brien's"});
  ASSERT_GT(id, 0);
  std::string descr, name;
  ASSERT_TRUE(Compounds().GetByKey(id, {.rstrCmpdescr = descr, .rstrCmpname = name}));
  EXPECT_EQ(descr, odd);
  EXPECT_EQ(name, "O'Brien's");
  auto rs = Compounds().GetAll({.vstrCmpname = "O'Brien's"});
  EXPECT_EQ(rs->RecordCount(), 1);
  EXPECT_TRUE(boxes.boxes().empty());
}

// A NUL would end the statement inside its literal: refused once, by name, as invalid input.
TEST(RecordValues, ATextHoldingANulIsRefusedWithOneClearMessage) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  EXPECT_EQ(Compounds().Add({.vstrCmpdescr = "x", .vstrCmpname = std::string("a\0b", 3)}), -1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].style, ui::vbExclamation);
  EXPECT_EQ(boxes.boxes()[0].prompt,
            "The text for 'CmpName' holds a NUL character (character code 0), which cannot be stored. Remove it and "
            "try again.");
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Compounds"), "0");
}

TEST(RecordValues, MarkersFollowEachColumn) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  // The given value and what the table then holds ("NULL" for a Null).
  struct Case {
    const char* column;
    std::function<int32_t()> add;
    const char* table;
    const char* stored;
  };
  const Case cases[] = {
      {"CmpKow", [] { return Compounds().Add({.vsinCmpkow = 0.0f}); }, "Compounds", "NULL"},
      {"CmpKow", [] { return Compounds().Add({.vsinCmpkow = -99999.0f}); }, "Compounds", "-99999.0"},
      {"CmpIsType", [] { return Compounds().Add({.vintCmpistype = -1}); }, "Compounds", "NULL"},
      {"CmpMolmass", [] { return Compounds().Add({.vdblCmpmolmass = "-99999"}); }, "Compounds", "NULL"},
      {"CmpMolmass", [] { return Compounds().Add({.vdblCmpmolmass = 0.0}); }, "Compounds", "0.0"},
      {"WidthMouth", [] { return Environment().Add({.vsinWidthmouth = 0.0f}); }, "Environment", "NULL"},
      {"SalinitySea", [] { return Environment().Add({.vdblSalinitysea = 0.0}); }, "Environment", "0.0"},
      {"DispersionOption", [] { return Environment().Add({.vlngDispersionOption = 0}); }, "Environment", "0"},
      {"DispersionOption", [] { return Environment().Add({.vlngDispersionOption = -1}); }, "Environment", "NULL"},
      {"DispersionX1", [] { return Environment().Add({.vdblDispersionX1 = -1.0}); }, "Environment", "NULL"},
      {"CorvixID", [] { return ::Run().Add({.vlngCorvixid = -1}); }, "Run", "NULL"},
      {"RunDate", [] { return ::Run().Add({.vdteRundate = ""}); }, "Run", "NULL"},
      {"RunDate", [] { return ::Run().Add({.vdteRundate = vb::DateSerial(2026, 12, 10, 9, 30)}); }, "Run",
       "2026-12-10 09:30:00"},
      // A Null has no text form: it is written as Null, whatever the column.
      {"CmpName", [] { return Compounds().Add({.vstrCmpname = vb::Variant::Null()}); }, "Compounds", "NULL"},
      {"Load1", [] { return Emission().Add({.vdblLoad1 = vb::Variant::Null()}); }, "Emission", "NULL"},
  };
  for (const Case& c : cases) {
    int32_t id = c.add();
    ASSERT_GT(id, 0) << c.column;
    const std::string key = std::string(c.table) == "Compounds" ? "CmpID" : std::string(c.table) == "Run" ? "RunID" : std::string(c.table) == "Emission" ? "EmissionID" : "ID";
    EXPECT_EQ(db.Scalar("SELECT " + std::string(c.column) + " FROM " + c.table + " WHERE " + key + " = " + std::to_string(id)),
              c.stored)
        << c.column;
  }
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().prompt;

  // Read back, a Null arrives as the marker in the caller's own type.
  int32_t id = Environment().Add({.vstrDescription = "", .vsinWidthmouth = 0.0f, .vlngDispersionOption = -1,
                                   .vdblTideavg = -99999.0});
  std::string description = "old";
  float width = 5;
  int32_t option = 5;
  double tide = 5;
  ASSERT_TRUE(Environment().GetByKey(id, {.rstrDescription = description, .rsinWidthmouth = width,
                                          .rlngDispersionOption = option, .rdblTideavg = tide}));
  EXPECT_EQ(description, "");
  EXPECT_EQ(width, 0.0f);
  EXPECT_EQ(option, -1);
  EXPECT_EQ(tide, -99999.0);
}

TEST(RecordRows, AddGivesTheIdOfItsOwnRow) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  // Another writer inserting behind our back: the largest id is not ours.
  db.Raw("CREATE TRIGGER other_writer AFTER INSERT ON Run WHEN NEW.RunDescription = 'mine' "
         "BEGIN INSERT INTO Run (RunID, RunDescription) VALUES (NEW.RunID + 100, 'theirs'); END;");
  int32_t id = ::Run().Add({.vstrRundescription = "mine"});
  EXPECT_EQ(db.Scalar("SELECT RunDescription FROM Run WHERE RunID = " + std::to_string(id)), "mine");
  EXPECT_EQ(MaxId("Run", "RunID"), id + 100);

  // A row the database declines to insert gives -1, not the id of some other row.
  db.Raw("CREATE TRIGGER refuse BEFORE INSERT ON Run WHEN NEW.RunDescription = 'refused' BEGIN SELECT RAISE(IGNORE); END;");
  EXPECT_EQ(::Run().Add({.vstrRundescription = "refused"}), -1);

  // The id of a deleted run is never handed out again, so a new run cannot inherit its files.
  const int32_t last = MaxId("Run", "RunID");
  ASSERT_TRUE(::Run().Delete(last));
  EXPECT_GT(::Run().Add({.vstrRundescription = "next"}), last);
  EXPECT_TRUE(boxes.boxes().empty());
}

// Past the largest 32-bit id nothing is stored, and the one box says so; the last id still works.
TEST(RecordRows, AddRefusesAKeyBeyondTheLargestIdBeforeStoringAnything) {
  testdb::OpenScenario db;
  const struct {
    const char* what;
    const char* sql;
  } cases[] = {
      {"sequence at the top", "UPDATE sqlite_sequence SET seq = 2147483647 WHERE name = 'Compounds';"},
      {"largest row at the top", "DELETE FROM sqlite_sequence WHERE name = 'Compounds';"
                                 " INSERT INTO Compounds (CmpID, CmpDescr) VALUES (2147483647, 'top');"},
  };
  db.Raw("INSERT INTO Compounds (CmpDescr) VALUES ('first');");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db.Raw(c.sql);
    const std::string before = db.Scalar("SELECT COUNT(*) FROM Compounds");
    ui::MsgBoxRecorder boxes;
    EXPECT_EQ(Compounds().Add({.vstrCmpdescr = "one too many"}), -1);
    ASSERT_TRUE(BoxNames(boxes, "Compounds", "Add", 6));
    EXPECT_NE(boxes.boxes()[0].prompt.find("the next id would be 2147483648"), std::string::npos) << boxes.boxes()[0].prompt;
    EXPECT_NE(boxes.boxes()[0].prompt.find("Nothing was added."), std::string::npos);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Compounds"), before);
  }

  db.Raw("DELETE FROM Compounds; UPDATE sqlite_sequence SET seq = 2147483646 WHERE name = 'Compounds';");
  ui::MsgBoxRecorder boxes;
  EXPECT_EQ(Compounds().Add({.vstrCmpdescr = "the last one"}), 2147483647);
  EXPECT_TRUE(boxes.boxes().empty());

  // Another writer taking the last id between the check and the insert: our row goes again.
  db.Raw("DELETE FROM Run; CREATE TRIGGER racer BEFORE INSERT ON Run WHEN NEW.RunDescription = 'mine' "
         "BEGIN INSERT INTO Run (RunID, RunDescription) VALUES (2147483647, 'theirs'); END;");
  EXPECT_EQ(::Run().Add({.vstrRundescription = "mine"}), -1);
  EXPECT_TRUE(BoxNames(boxes, "Run", "Add", 6));
  EXPECT_EQ(db.Scalar("SELECT group_concat(RunDescription) FROM Run"), "theirs");
}

TEST(RecordRows, MissingRowsAndNoOpStatements) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  double weight = 7;
  EXPECT_FALSE(AdvancedDetail().GetByKey(42, {.rdblWeight_zoopl = weight}));
  EXPECT_EQ(weight, 7);
  EXPECT_FALSE(AdvancedDetail().Update(42, {.vdblWeight_zoopl = 1.0}));
  EXPECT_TRUE(AdvancedDetail().Delete(42));
  int32_t id = AdvancedDetail().Add({.vdblWeight_zoopl = 10.0});
  EXPECT_TRUE(AdvancedDetail().Update(id, {.vdblWeight_zoopl = 12.0}));
  ASSERT_TRUE(AdvancedDetail().GetByKey(id, {.rdblWeight_zoopl = weight}));
  EXPECT_EQ(weight, 12);
  EXPECT_TRUE(boxes.boxes().empty());

  // Nothing to write is a programming error, not a malformed statement.
  EXPECT_EQ(AdvancedDetail().Add({}), -1);
  EXPECT_TRUE(BoxNames(boxes, "AdvancedDetail", "Add", vb::kProgrammingError));
}

TEST(RecordRows, GetByKeyChangesNoOutputWhenTheRowCannotBeRead) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  db.Raw("INSERT INTO Compounds (CmpID, CmpDescr, CmpMolmass) VALUES (3, 'broken', 'heavy')");
  std::string descr = "before";
  double molmass = 1;
  EXPECT_FALSE(Compounds().GetByKey(3, {.rstrCmpdescr = descr, .rdblCmpmolmass = molmass}));
  EXPECT_EQ(descr, "before");
  EXPECT_EQ(molmass, 1);
  // Not the error box of a failing program, nor a missing record: the row, the column and the text.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].prompt,
            "The Compounds record 3 could not be read: its column CmpMolmass holds \"heavy\", which is no value of "
            "that column's type. Correct the record in the database.");
  EXPECT_EQ(boxes.boxes()[0].style, ui::vbExclamation);

  // A run whose estuary column holds text.
  boxes.Clear();
  db.Raw("INSERT INTO Run (RunID, RunDescription, EnvirID) VALUES (9, 'typed over', 'two')");
  int32_t envir = 0;
  EXPECT_FALSE(::Run().GetByKey(9, {.rlngEnvirID = envir}));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].prompt,
            "The Run record 9 could not be read: its column EnvirID holds \"two\", which is no value of that column's "
            "type. Correct the record in the database.");

  // A number beyond its column's range is named like text, not reported as an overflow of the
  // program; the caller tells such a row from a missing one.
  boxes.Clear();
  db.Raw("INSERT INTO Compounds (CmpID, CmpDescr, CmpKow) VALUES (4, 'vast', 1e39)");
  float kow = 2;
  EXPECT_EQ(Compounds().ReadByKey(4, {.rstrCmpdescr = descr, .rsinCmpkow = kow}), records::Lookup::Unreadable);
  EXPECT_EQ(kow, 2);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].prompt,
            "The Compounds record 4 could not be read: its column CmpKow holds a number that is not finite, which is "
            "beyond the range of that column's type. Correct the record in the database.");
  EXPECT_EQ(Compounds().ReadByKey(99, {.rsinCmpkow = kow}), records::Lookup::Missing);
  // Only the columns asked for are read: the damaged one of record 3 is not among them.
  EXPECT_EQ(Compounds().ReadByKey(3, {.rsinCmpkow = kow}), records::Lookup::Found);
}

TEST(CompoundsImport, GetAllReadsTheImportDatabaseOnce) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  OpenImportDatabaseBesideOwnCompound();

  gblnImport = true;
  auto rs = Compounds().GetAll();
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ(vb::CStr(rs->Fields(1)), "imported");
  EXPECT_FALSE(gblnImport);
  rs = Compounds().GetAll();
  ASSERT_TRUE(rs);
  EXPECT_EQ(vb::CStr(rs->Fields(1)), "own");

  // Other classes and operations never read the import database.
  gblnImport = true;
  EXPECT_EQ(Emission().GetAll()->RecordCount(), 0);
  EXPECT_TRUE(gblnImport);

  // A failing read of the import database lowers the switch too.
  gImportDatabase.reset();
  EXPECT_FALSE(Compounds().GetAll());
  EXPECT_FALSE(gblnImport);
  EXPECT_TRUE(BoxNames(boxes, "Compounds", "GetAll", 91));
}

TEST(RunRecords, NamedAddAndReadBack) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  const int32_t id = ::Run().Add({.vstrRundescription = "PCB-153 estuary O'Brien",
                                .vlngCorvixid = 1,
                                .vstrTulmoversion = "1.0",
                                .vdteRundate = "2026-12-10 09:30:05",
                                .vlngEnvirID = 2,
                                .vlngCompoundid = 3,
                                .vlngEmisid = 4});
  ASSERT_GT(id, 0);
  // Dates are kept as ISO text, so the table sorts and reads them without the locale.
  EXPECT_EQ(db.Scalar("SELECT typeof(RunDate) || ' ' || RunDate FROM Run"), "text 2026-12-10 09:30:05");

  std::string description, version, date, mapName;
  vb::Date when;
  int32_t corvix = 0, compound = 0;
  double concMax = 0;
  ASSERT_TRUE(::Run().GetByKey(id, {.rstrRundescription = description, .rlngCorvixid = corvix,
                                  .rstrTulmoversion = version, .rdteRundate = date, .rlngCompoundid = compound,
                                  .rdblConcmax = concMax, .rstrFnamemap = mapName}));
  EXPECT_EQ(description, "PCB-153 estuary O'Brien");
  EXPECT_EQ(version, "1.0");
  EXPECT_EQ(date, "2026-12-10 09:30:05");
  EXPECT_EQ(corvix, 1);
  EXPECT_EQ(compound, 3);
  EXPECT_EQ(concMax, -99999);
  EXPECT_EQ(mapName, "");
  ASSERT_TRUE(::Run().GetByKey(id, {.rdteRundate = when}));
  EXPECT_EQ(when, vb::DateSerial(2026, 12, 10, 9, 30, 5));

  auto rs = ::Run().GetAll();
  ASSERT_EQ(rs->FieldCount(), 31);
  EXPECT_EQ(vb::CLng(rs->Fields(6)), 3);  // CompoundID, where the lists look for it

  EXPECT_EQ(::Run().Add({.vdteRundate = "yesterday"}), -1);
  EXPECT_TRUE(BoxNames(boxes, "Run", "Add", 13));

  // A number for a date is a day count; past the year 9999 (or before 100) it is no date.
  for (const vb::Variant& far : {vb::Variant(1e300), vb::Variant(2958466.0), vb::Variant("-657435"),
                                 vb::Variant(vb::Date{1e19})}) {
    boxes.Clear();
    EXPECT_EQ(::Run().Add({.vstrRundescription = "far", .vdteRundate = far}), -1) << vb::CStr(vb::Variant(vb::CDbl(far)));
    EXPECT_TRUE(BoxNames(boxes, "Run", "Add", 6)) << boxes.boxes().size();
  }
  boxes.Clear();
  ASSERT_GT(::Run().Add({.vstrRundescription = "last day", .vdteRundate = 2958465.5}), 0);
  EXPECT_EQ(db.Scalar("SELECT RunDate FROM Run WHERE RunDescription = 'last day'"), "9999-12-31 12:00:00");
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run WHERE RunDescription = 'far'"), "0");
  EXPECT_TRUE(boxes.boxes().empty());
}

// The next id is above every id stored and every id handed out before, so a stopped recording's
// leftovers are found under it.
TEST(RunRecords, NextIdIsAboveEveryIdStoredOrHandedOut) {
  const struct {
    const char* what;
    const char* sql;
    int32_t next;
  } cases[] = {
      {"no run yet", "", 1},
      {"runs 3 and 5 stored", "INSERT INTO Run (RunID, RunDescription) VALUES (3, 'a'), (5, 'b')", 6},
      {"the last run deleted", "INSERT INTO Run (RunID, RunDescription) VALUES (5, 'b'), (7, 'c'); DELETE FROM Run WHERE RunID = 7",
       8},
      {"no count of ids kept", "INSERT INTO Run (RunID, RunDescription) VALUES (3, 'a'), (5, 'b'); DELETE FROM sqlite_sequence", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(testsupport::WorkDir() / "tulmo-final.db");
    testdb::OpenScenario db;
    db.Raw(c.sql);
    ui::MsgBoxRecorder boxes;
    int32_t seen = -1;
    EXPECT_TRUE(::Run().WhileNoneRecords([&](int32_t next) { seen = next; }));
    EXPECT_EQ(seen, c.next);
    EXPECT_EQ(::Run().Add({.vstrRundescription = "next"}), c.next);
    EXPECT_TRUE(boxes.boxes().empty());
  }
}

// While another program records a run (it holds the write lock), nothing is tidied and nothing
// waits for it; the lock is given back after the tidying, and the connection waits for locks as
// before.
TEST(RunRecords, WhileNoneRecordsNeitherRunsNorWaitsWhileAnotherHoldsTheLock) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  const int32_t wait = vb::CLng(gDatabase->OpenRecordset("PRAGMA busy_timeout")->Fields(0));
  ASSERT_GE(wait, 1000);
  {
    testsupport::DbLockHolder other(db.file().string());
    ASSERT_TRUE(other.held());
    bool called = false;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(::Run().WhileNoneRecords([&](int32_t) { called = true; }));
    // Far below the connection's wait for a lock, which the start would otherwise sit out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(wait / 2));
    EXPECT_FALSE(called);
  }
  bool held = false;
  EXPECT_TRUE(::Run().WhileNoneRecords([&](int32_t) {
    // Inside, this connection holds the lock: another program cannot take it.
    testsupport::DbLockHolder other(db.file().string());
    held = !other.held();
  }));
  EXPECT_TRUE(held);
  testsupport::DbLockHolder after(db.file().string());
  EXPECT_TRUE(after.held());
  after.Release();
  EXPECT_EQ(vb::CLng(gDatabase->OpenRecordset("PRAGMA busy_timeout")->Fields(0)), wait);
  EXPECT_EQ(vb::Err().Number, 0);
  EXPECT_TRUE(boxes.boxes().empty());
}

const char* const kAllSuffixes[] = {".map", "-stat.txt", "-report.txt", "-data.txt", ".shp", ".shx", ".dbf"};

TEST(RunRecords, DeleteRemovesTheRunsOwnFiles) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  struct Case {
    const char* name;
    bool rowExists;
    std::vector<std::string> present;
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {"only the map", true, {".map"}, {}},
      {"none of the files", true, {}, {}},
      {"all seven files", true, {".map", "-stat.txt", "-report.txt", "-data.txt", ".shp", ".shx", ".dbf"},
       {"-data.txt", ".shp", ".shx", ".dbf"}},
      {"no row with the id", false, {".map", "-report.txt", ".dbf"}, {".dbf"}},
  };
  for (const Case& c : cases) {
    const int32_t id = c.rowExists ? ::Run().Add({.vstrRundescription = c.name}) : 999;
    for (const std::string& s : c.present) testsupport::WriteFile(std::to_string(id) + s, "x");
    EXPECT_TRUE(::Run().Delete(id)) << c.name;
    for (const char* s : kAllSuffixes) {
      bool shouldStay = std::find(c.left.begin(), c.left.end(), s) != c.left.end();
      EXPECT_EQ(fs::exists(std::to_string(id) + s), shouldStay) << c.name << " " << s;
    }
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run WHERE RunID = " + std::to_string(id)), "0");
  }
  // A folder under a run file's name is not the run's file.
  fs::create_directory("12-stat.txt");
  EXPECT_TRUE(::Run().Delete(12));
  EXPECT_TRUE(fs::is_directory("12-stat.txt"));
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST(RunRecords, DeleteTriesEveryFileAndReportsTheFirstFailureOnce) {
  testdb::OpenScenario db;
  const int32_t id = ::Run().Add({.vstrRundescription = "locked map"});
  const std::string stem = std::to_string(id);
  for (const char* s : {".map", "-stat.txt", "-report.txt"}) testsupport::WriteFile(stem + s, "x");
  ui::MsgBoxRecorder boxes;
  {
    testsupport::Immutable locked(stem + ".map");
    std::optional<testsupport::StickyFolder> sticky;
    if (!locked.ok()) {
      sticky.emplace(std::vector<std::string>{stem + "-stat.txt", stem + "-report.txt"});
      if (!sticky->ok()) GTEST_SKIP() << "no way here to make a file undeletable";
    }
    EXPECT_FALSE(::Run().Delete(id));
  }
  EXPECT_TRUE(BoxNames(boxes, "Run", "Delete", 75));
  EXPECT_TRUE(fs::exists(stem + ".map"));
  EXPECT_FALSE(fs::exists(stem + "-stat.txt"));
  EXPECT_FALSE(fs::exists(stem + "-report.txt"));
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
}

// Each of the six tables reaches its own record class: its rows, the row of an id and its deletion.
TEST(RecordTables, EachTableReachesItsOwnRecordClass) {
  testdb::OpenScenario db(true);
  db.Raw("INSERT INTO Run (RunDescription) VALUES ('r')");
  std::vector<std::string> names;
  for (records::RecordTable t : records::kRecordTables) {
    const std::string name = records::TableName(t);
    names.push_back(name);
    const dao::TableLayout* layout = nullptr;
    for (const dao::TableLayout& l : dao::ScenarioLayout())
      if (l.name == name) layout = &l;
    ASSERT_NE(layout, nullptr) << name;
    const std::string key = layout->columns.at(0);
    const std::string count = db.Scalar("SELECT COUNT(*) FROM [" + name + "]");
    ASSERT_NE(count, "0") << name;
    std::unique_ptr<dao::Recordset> all = records::AllRows(t);
    ASSERT_NE(all, nullptr) << name;
    all->MoveLast();
    EXPECT_EQ(std::to_string(all->RecordCount()), count) << name;
    const int32_t id = std::stoi(db.Scalar("SELECT MAX([" + key + "]) FROM [" + name + "]"));
    std::unique_ptr<dao::Recordset> row = records::RowById(t, id);
    ASSERT_NE(row, nullptr) << name;
    ASSERT_FALSE(row->Eof()) << name;
    EXPECT_EQ(vb::CLng(row->Fields(0)), id) << name;
    row->MoveNext();
    EXPECT_TRUE(row->Eof()) << name;
    EXPECT_TRUE(records::DeleteById(t, id)) << name;
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM [" + name + "] WHERE [" + key + "] = " + std::to_string(id)), "0")
        << name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Compounds", "Corvix", "Emission", "AdvancedDetail", "Environment", "Run"}));
}

// What a list shows: the chosen columns of the rows up to the limit, and the count of all rows.
TEST(RecordTables, ListRowsGiveTheChosenColumnsUpToTheLimitAndCountAllRows) {
  testdb::OpenScenario db(true);
  ui::MsgBoxRecorder boxes;
  db.Raw("INSERT INTO Run (RunDescription) VALUES ('r1'); INSERT INTO Run (RunDescription) VALUES ('r2')");
  const struct {
    records::RecordTable table;
    std::vector<int> columns;
    int limit;
  } cases[] = {
      {records::RecordTable::Compounds, {0, 1}, 3},
      {records::RecordTable::Environment, {0, 1, 2}, 0},
      {records::RecordTable::Run, {0, 1}, 1},
      {records::RecordTable::Emission, {1, 0}, 1000},
  };
  for (const auto& c : cases) {
    const std::string name = records::TableName(c.table);
    const dao::TableLayout* layout = nullptr;
    for (const dao::TableLayout& l : dao::ScenarioLayout())
      if (l.name == name) layout = &l;
    ASSERT_NE(layout, nullptr) << name;
    const int64_t all = std::stoll(db.Scalar("SELECT COUNT(*) FROM [" + name + "]"));
    int64_t count = -1;
    std::unique_ptr<dao::Recordset> rs = records::ListRows(c.table, c.columns, c.limit, count);
    ASSERT_NE(rs, nullptr) << name;
    EXPECT_EQ(count, all) << name;
    ASSERT_EQ(rs->FieldCount(), static_cast<int>(c.columns.size())) << name;
    for (std::size_t f = 0; f < c.columns.size(); ++f) {
      const std::string column = layout->columns.at(static_cast<std::size_t>(c.columns[f]));
      EXPECT_EQ(vb::CStr(rs->Fields(static_cast<int>(f))), db.Scalar("SELECT [" + column + "] FROM [" + name + "] LIMIT 1"))
          << name << " " << column;
    }
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), c.limit > 0 ? std::min<int64_t>(c.limit, all) : all) << name;
  }
  EXPECT_TRUE(boxes.boxes().empty());

  // A failure is reported as the table's reading reports it, and gives no rows and no count.
  const std::shared_ptr<dao::Database> open = gDatabase;
  gDatabase.reset();
  int64_t count = -1;
  EXPECT_EQ(records::ListRows(records::RecordTable::Emission, {0, 1}, 0, count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(BoxNames(boxes, "Emission", "GetAll", 91));
  gDatabase = open;
}

// The compound list reads the import database once after the switch was raised, as the compound
// records do; no other table's list touches the switch.
TEST(CompoundsImport, ListRowsReadTheImportDatabaseOnce) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  OpenImportDatabaseBesideOwnCompound();

  gblnImport = true;
  int64_t count = 0;
  auto rs = records::ListRows(records::RecordTable::Compounds, {0, 1}, 0, count);
  ASSERT_TRUE(rs);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(vb::CStr(rs->Fields(1)), "imported");
  EXPECT_FALSE(gblnImport);
  rs = records::ListRows(records::RecordTable::Compounds, {0, 1}, 0, count);
  ASSERT_TRUE(rs);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(vb::CStr(rs->Fields(1)), "own");

  gblnImport = true;
  ASSERT_TRUE(records::ListRows(records::RecordTable::Emission, {0, 1}, 0, count));
  EXPECT_TRUE(gblnImport);
  gblnImport = false;
  gImportDatabase.reset();
  EXPECT_TRUE(boxes.boxes().empty());
}

// A body under the write lock keeps its changes only when it says so; a failure rolls everything
// back and is left for the caller to say, without a box.
TEST(WriteLock, ABodyKeepsItsChangesOnlyWhenItSaysSoAndAFailureIsLeftToTheCaller) {
  testdb::OpenScenario db;
  ui::MsgBoxRecorder boxes;
  const auto adding = [](const char* description, bool keep, bool fail) {
    return [=](dao::Database&) {
      ::Run().Record({.vstrRundescription = description});
      if (fail) vb::Raise(dao::kErrDiskFull, "DAO.Database", "full");
      return keep;
    };
  };
  EXPECT_EQ(records::UnderWriteLock(records::LockWait::AsASave, adding("kept", true, false)), records::Locked::Committed);
  EXPECT_EQ(records::UnderWriteLock(records::LockWait::None, adding("dropped", false, false)),
            records::Locked::RolledBack);
  EXPECT_EQ(records::UnderWriteLock(records::LockWait::AsASave, adding("failed", true, true)), records::Locked::Failed);
  EXPECT_EQ(vb::Err().Number, dao::kErrDiskFull);
  vb::Err().Clear();
  EXPECT_EQ(db.Scalar("SELECT group_concat(RunDescription) FROM Run"), "kept");
  EXPECT_FALSE(gDatabase->InTransaction());
  {
    testsupport::DbLockHolder other(db.file().string());
    ASSERT_TRUE(other.held());
    EXPECT_EQ(records::UnderWriteLock(records::LockWait::None, adding("busy", true, false)), records::Locked::Busy);
    EXPECT_EQ(vb::Err().Number, 0);
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

// The program takes the database's write lock one way, through the records: a transaction begun
// elsewhere would meet another program's recording halfway, each in its own words.
TEST(WriteLock, NothingButTheRecordsTakesTheWriteLock) {
  const fs::path source = TULMO_SOURCE_DIR;
  std::vector<std::string> takers;
  for (const char* floor : {"runtime", "services", "records", "modelrun", "shell", "calc", "results", "lists",
                            "editors", "app"}) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(source / floor)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path());
      std::stringstream text;
      text << in.rdbuf();
      if (text.str().find("BEGIN") != std::string::npos && text.str().find("IMMEDIATE") != std::string::npos)
        takers.push_back(fs::relative(e.path(), source).string());
    }
  }
  EXPECT_EQ(takers, std::vector<std::string>{"records/WriteLock.cpp"});
}

}  // namespace
