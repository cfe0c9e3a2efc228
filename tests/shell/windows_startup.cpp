// Start-up: the refusals end the program before any window, a missing database ends it after the
// splash, and a good start leaves the main window and the start panel with the hourglass gone.
#include <QCursor>
#include <QGuiApplication>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/Global.h"
#include "shell/MDIMain.h"
#include "shell/SubMain.h"
#include "runtime/Guard.h"
#include "services/Useful.h"
#include "shell/frmAbout.h"
#include "shell/frmOpen.h"
#include "tests/shell/windows_fixture.h"
#include "tests/support/DbLockHolder.h"
#include "tests/support/Undeletable.h"

namespace {

using StartupTest = ShellTest;

TEST_F(StartupTest, SecondInstanceShowsOnlyTheRefusalAndEnds) {
  ui::SetPrevInstanceCheck([] { return true; });
  SubMain::Main();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.events().front(), "beep");
  EXPECT_EQ(boxes.boxes()[0].prompt, "This application is already running.");
  EXPECT_EQ(boxes.boxes()[0].style, 16);
  EXPECT_EQ(boxes.boxes()[0].title, "Tulmo");
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(ui::Forms().empty());
}

// A lock file that cannot be made is no other instance: the program says what failed and where,
// and starts.
TEST_F(StartupTest, ALockFileThatCannotBeMadeIsSaidAndTheProgramStarts) {
  CopyDatabase();
  testsupport::WriteFile("plain", "a file where the lock folder should be");
  ui::SetPrevInstanceCheck({});
  ui::SetInstanceLockFolder("plain/run");
  SubMain::Main();
  ui::SetInstanceLockFolder("");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].prompt.rfind("The program could not create its instance lock file '" +
                                               (std::filesystem::current_path() / "plain/run/ui-tulmo.lock").string() +
                                               "' (the folder does not exist and could not be made)",
                                           0),
            0u)
      << boxes.boxes()[0].prompt;
  EXPECT_EQ(boxes.boxes()[0].style, 48);
  EXPECT_EQ(ends, 0);
  EXPECT_NE(ui::GlobalIfLoaded<frmOpen>(), nullptr);
}

TEST_F(StartupTest, CommaSeparatorIsNamedAndEndsBeforeAnyWindow) {
  ui::SetDecimalPointSource([] { return std::string(","); });
  SubMain::Main();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].prompt,
            "This program will ony run if the decimal separator is a point \".\" \rThe current separator is a : ,\r"
            "Please change the separator setting in \"Settings - Control Panel - Regional options.\"\r"
            "Some computers might require a restart.");
  EXPECT_EQ(boxes.boxes()[0].style, 48);
  EXPECT_TRUE(gblnDecimalComma);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(ui::Forms().empty());
  EXPECT_FALSE(ui::HourglassShown());
  gblnDecimalComma = false;
}

TEST_F(StartupTest, MissingDatabaseShowsTheErrorBoxThenTheConnectionMessage) {
  SubMain::Main();
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_NE(boxes.boxes()[0].prompt.find("'DAOConnect.bas' at procedure 'OpenDatabase'"), std::string::npos);
  // The reason follows the dash.
  EXPECT_EQ(boxes.boxes()[1].prompt,
            "There was a problem connecting to the database - Could not find file '" +
                (std::filesystem::current_path() / "tulmo-final.db").string() + "'.");
  EXPECT_EQ(boxes.boxes()[1].style, 16);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(ui::GlobalIfLoaded<frmAbout>(), nullptr);
  EXPECT_EQ(ui::GlobalIfLoaded<MDIMain>(), nullptr);
  EXPECT_EQ(gDAOConnect, nullptr);
  EXPECT_FALSE(ui::HourglassShown());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A good file that another program holds locked, and a file whose columns stand in another order:
// each gets a box that says what is wrong with it, then the connection message.
TEST_F(StartupTest, LockedOrReorderedDatabaseIsNamedForWhatItIs) {
  const struct {
    const char* what;
    const char* sql;  // run on the copy; BEGIN EXCLUSIVE keeps the connection (and its lock) open
    std::string said;
    std::string reason;  // how the connection message's reason begins
  } cases[] = {
      {"locked", "BEGIN EXCLUSIVE;", "Error Number: 3051\r\n\r\nThe database engine cannot open the file '",
       "The database engine cannot open the file '"},
      {"reordered",
       "ALTER TABLE Emission RENAME COLUMN GridNr1 TO x; ALTER TABLE Emission RENAME COLUMN GridNr2 TO GridNr1;"
       " ALTER TABLE Emission RENAME COLUMN x TO GridNr2;",
       "Error Number: 3343\r\n\r\nUnrecognized database format '", "Unrecognized database format '"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove("tulmo-final.db");
    CopyDatabase();
    sqlite3* other = nullptr;
    sqlite3_open("tulmo-final.db", &other);
    ASSERT_EQ(sqlite3_exec(other, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.what;
    boxes.Clear();
    ends = 0;
    SubMain::Main();
    sqlite3_close(other);
    ASSERT_EQ(boxes.boxes().size(), 2u) << c.what;
    const std::string& box = boxes.boxes()[0].prompt;
    EXPECT_NE(box.find("'DAOConnect.bas' at procedure 'OpenDatabase'"), std::string::npos) << box;
    EXPECT_NE(box.find(c.said), std::string::npos) << box;
    EXPECT_NE(box.find(std::string(c.what) == "locked" ? "currently locked by another program" : "'Emission'"),
              std::string::npos)
        << box;
    const std::string& connection = boxes.boxes()[1].prompt;
    EXPECT_EQ(connection.rfind("There was a problem connecting to the database - " + c.reason, 0), 0u) << connection;
    // The same reason as the error box gave.
    EXPECT_NE(box.find(connection.substr(connection.find(" - ") + 3)), std::string::npos) << connection;
    EXPECT_EQ(ends, 1) << c.what;
    EXPECT_EQ(ui::GlobalIfLoaded<MDIMain>(), nullptr);
    EXPECT_EQ(gDatabase, nullptr);
  }
}

TEST_F(StartupTest, GoodStartShowsMainWindowAndPanelAndClosesTheSplash) {
  CopyDatabase();
  gblnCompoundsChanged = gblnEmissionsChanged = gblnEstuariesChanged = false;
  SubMain::Main();
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(ends, 0);
  MDIMain* main = ui::GlobalIfLoaded<MDIMain>();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->isVisible());
  frmOpen* panel = ui::GlobalIfLoaded<frmOpen>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(ui::GlobalIfLoaded<frmAbout>(), nullptr);
  EXPECT_NE(gDatabase, nullptr);
  // The animation leaves the bar empty, ready for the lists.
  EXPECT_EQ(main->prgBar->Min(), 0);
  EXPECT_EQ(main->prgBar->Max(), 100);
  EXPECT_EQ(main->prgBar->Value(), 0);
  EXPECT_TRUE(gblnCompoundsChanged && gblnEmissionsChanged && gblnEstuariesChanged);
  EXPECT_FALSE(ui::HourglassShown());
  EXPECT_EQ(main->frmActive(), nullptr);
}

// A database that cannot be written is said at start-up, and the program still starts for looking.
TEST_F(StartupTest, AReadOnlyDatabaseIsSaidAtStartUp) {
  CopyDatabase();
  testsupport::Immutable frozen("tulmo-final.db");
  if (!frozen.ok()) GTEST_SKIP() << "no way here to make a file read-only for this user";
  SubMain::Main();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  const std::string full = (std::filesystem::current_path() / "tulmo-final.db").string();
  EXPECT_EQ(boxes.boxes()[0].prompt, "The database '" + full + "' is read-only." + DAOSupport::kNothingCanBeSaved);
  EXPECT_EQ(boxes.boxes()[0].style, 48);
  EXPECT_EQ(boxes.boxes()[0].title, "Tulmo");
  EXPECT_EQ(ends, 0);
  EXPECT_NE(ui::GlobalIfLoaded<frmOpen>(), nullptr);
  EXPECT_NE(gDatabase, nullptr);
}

// A database reached through a link is judged by the folder it really lies in: a link in a
// read-only folder to a writable place can be written; a link to a read-only folder cannot.
TEST_F(StartupTest, ADatabaseBehindALinkIsJudgedByItsRealFolder) {
  namespace fs = std::filesystem;
  const fs::path work = testsupport::WorkDir();
  const struct {
    const char* what;
    const char* frozen;  // the folder made read-only
    bool writable;
  } cases[] = {{"link in a read-only folder", "linked", true}, {"link to a read-only folder", "real", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(work / "real");
    fs::remove_all(work / "linked");
    fs::create_directory(work / "real");
    fs::create_directory(work / "linked");
    fs::copy_file(testsupport::BinaryDir() / "bin" / "tulmo-final.db", work / "real" / "tulmo-final.db");
    fs::create_symlink(work / "real" / "tulmo-final.db", work / "linked" / "tulmo-final.db");
    boxes.Clear();
    {
      testsupport::Immutable frozen(work / c.frozen);
      if (!frozen.ok()) GTEST_SKIP() << "no way here to make a folder read-only for this user";
      fs::current_path(work / "linked");
      SubMain::Main();
      fs::current_path(work);
      if (c.writable) {
        EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].prompt;
        ASSERT_NE(gDatabase, nullptr);
        EXPECT_TRUE(vb::Try([] { gDatabase->Execute("UPDATE Compounds SET Cmpdescr = Cmpdescr || ' (linked)'"); }))
            << vb::Err().Description;
        EXPECT_EQ(DatabaseWriteProblem(), "");
        // The write went through the link to the real file.
        sqlite3* real = nullptr;
        ASSERT_EQ(sqlite3_open((work / "real" / "tulmo-final.db").c_str(), &real), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(real, "SELECT COUNT(*) FROM Compounds WHERE Cmpdescr LIKE '% (linked)'", -1, &st, nullptr);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_GT(sqlite3_column_int(st, 0), 0);
        sqlite3_finalize(st);
        sqlite3_close(real);
      } else {
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].prompt, "The folder '" + (work / "real").string() + "' that holds the database '" +
                                               (work / "linked" / "tulmo-final.db").string() +
                                               "' is read-only, so the database cannot be written." +
                                               DAOSupport::kNothingCanBeSaved);
      }
      ui::UnloadAllForms();
      gDAOConnect.reset();
      gDatabase.reset();
      vb::Err().Clear();
    }
    EXPECT_EQ(ends, 0);
  }
}

// A program stopped while it kept a run's map leaves a half copy under the id the next run gets;
// start-up removes that one file. A finished map under that id stays: another database's run files
// may lie in the folder, or another program may be committing that run (the next run of the id
// writes over a stray one).
TEST_F(StartupTest, StartUpRemovesOnlyTheHalfCopyOfAStoppedRun) {
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    const char* sql;
    std::vector<std::string> gone, kept;
  } cases[] = {
      {"runs 3 and 5 stored", "INSERT INTO Run (RunID, RunDescription) VALUES (3, 'a'), (5, 'b')",
       {"6.map.tmp"},
       {"6.map", "3.map", "4.map", "5.map", "7.map", "5.map.tmp", "tulmo.map", "notes.map", "06.map", "6.map.txt",
        "6-stat.txt"}},
      // Run 7 deleted since: the next run is 8.
      {"the last run deleted", "INSERT INTO Run (RunID, RunDescription) VALUES (5, 'b'), (7, 'c'); DELETE FROM Run "
       "WHERE RunID = 7",
       {"8.map.tmp"}, {"8.map", "5.map", "6.map", "7.map", "9.map"}},
      // The delivered database copied into a folder of another database's runs.
      {"no run yet", "", {"1.map.tmp"}, {"1.map", "1-stat.txt", "2.map", "0.map"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("tulmo-final.db");
    CopyDatabase();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("tulmo-final.db", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    for (const auto& f : c.gone) testsupport::WriteFile(f, "left");
    for (const auto& f : c.kept) testsupport::WriteFile(f, "kept");
    boxes.Clear();
    SubMain::Main();
    EXPECT_TRUE(boxes.boxes().empty());
    for (const auto& f : c.gone) EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : c.kept) EXPECT_EQ(testsupport::ReadFile(f), "kept") << f;
    ui::UnloadAllForms();
    gDAOConnect.reset();
    gDatabase.reset();
    for (const auto& f : c.kept) fs::remove(f);
  }
  // A folder under the name is not the program's file.
  fs::remove("tulmo-final.db");
  CopyDatabase();
  fs::create_directory("1.map.tmp");
  SubMain::Main();
  EXPECT_TRUE(fs::is_directory("1.map.tmp"));
}

// Another program holding the database's write lock may be recording the next run: its copy and
// its map stay, the start goes on without a word, and a later start tidies up.
TEST_F(StartupTest, AStartWhileAnotherProgramRecordsRemovesNothing) {
  namespace fs = std::filesystem;
  CopyDatabase();
  testsupport::WriteFile("1.map.tmp", "being written");
  testsupport::WriteFile("1.map", "being committed");
  {
    testsupport::DbLockHolder other("tulmo-final.db");
    ASSERT_TRUE(other.held());
    SubMain::Main();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_NE(ui::GlobalIfLoaded<frmOpen>(), nullptr);
    EXPECT_EQ(testsupport::ReadFile("1.map.tmp"), "being written");
    EXPECT_EQ(testsupport::ReadFile("1.map"), "being committed");
  }
  ui::UnloadAllForms();
  gDAOConnect.reset();
  gDatabase.reset();
  SubMain::Main();
  EXPECT_FALSE(fs::exists("1.map.tmp"));
  EXPECT_EQ(testsupport::ReadFile("1.map"), "being committed");
  EXPECT_EQ(ends, 0);
}

TEST_F(StartupTest, ClosingTheMainWindowClosesTheDatabase) {
  CopyDatabase();
  SubMain::Main();
  MDIMain& main = ui::Global<MDIMain>();
  main.mnuEditCompoundsList_Click();
  ASSERT_NE(ui::FindForm("frmCompoundsList"), nullptr);
  main.close();
  ui::FlushDeletes();
  EXPECT_EQ(gDAOConnect, nullptr);
  EXPECT_EQ(gDatabase, nullptr);
  EXPECT_EQ(ui::FindForm("frmCompoundsList"), nullptr);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(ends, 0);  // the close box ends the program only through its last window
}

TEST_F(StartupTest, FileExitClosesTheDatabaseAndEnds) {
  CopyDatabase();
  SubMain::Main();
  ui::Global<MDIMain>().mnuFileExit_Click();
  EXPECT_EQ(gDatabase, nullptr);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(ui::GlobalIfLoaded<MDIMain>(), nullptr);
}

}  // namespace
