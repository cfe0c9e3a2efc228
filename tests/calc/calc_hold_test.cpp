// What a run owns from Run to its record: the working folder, which another program's calculation
// cannot use meanwhile, and the records it read, on which alone it is recorded; and the full disks
// it meets on the way, said as such.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include <QAbstractButton>

#include "calc/calc_run.h"
#include "editors/frmCompounds.h"
#include "lists/RecordLists.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Global.h"
#include "services/DAOSupport.h"
#include "shell/MDIMain.h"
#include "shell/RunLeftovers.h"
#include "shell/frmOpen.h"
#include "tests/calc/calc_fixture.h"
#include "tests/support/FolderHolder.h"
#include "tests/support/ScreenReader.h"
#include "tests/support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WorkDir;
using testsupport::WriteFile;
using namespace calctest;

// Every name in the working folder with its size: what a run may not touch.
std::set<std::pair<std::string, std::uintmax_t>> FolderFiles() {
  std::set<std::pair<std::string, std::uintmax_t>> files;
  for (const fs::directory_entry& e : fs::directory_iterator(WorkDir()))
    files.emplace(e.path().filename().string(), e.is_regular_file() ? e.file_size() : 0);
  return files;
}

std::string NextRunId(const testdb::OpenScenario& db) {
  return db.Scalar("SELECT COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'Run'), 0) + 1");
}

const std::string kBusy = "Another calculation is running in the working folder '";
const std::string kBusyEnd = "'. Calculate again when it has finished.";

// Another user's program on the same folder and database is in the middle of its run: this one
// writes nothing, starts no engine and says why; start-up of a program meanwhile leaves that run's
// half-kept map alone. Once the other has finished, the run holds the folder until it is recorded.
TEST_F(CalcTest, AnotherProgramsCalculationInTheFolderKeepsThisOneFromWritingAnything) {
  FakeEngine engine = WorkingEngine();
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  const std::string half = NextRunId(db) + ".map.tmp";
  WriteFile(WorkDir() / half, "the other program's copy, still being written");
  {
    testsupport::FolderHolder other;
    ASSERT_TRUE(other.held()) << other.said();
    const auto before = FolderFiles();
    w.cmdRun_Click();
    EXPECT_TRUE(engine.commands.empty());
    EXPECT_EQ(Prompts(), std::vector<std::string>{kBusy + fs::current_path().string() + kBusyEnd});
    EXPECT_EQ(FolderFiles(), before);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
    EXPECT_EQ(w.MousePointer(), 0);

    RunLeftovers::Remove();
    EXPECT_TRUE(fs::exists(WorkDir() / half));
  }
  RunLeftovers::Remove();
  EXPECT_FALSE(fs::exists(WorkDir() / half));

  // This program's run holds the folder from its first box to its record: another program's
  // calculation there meets it at every step.
  boxes.Clear();
  std::vector<std::string> met;
  const auto corvix = engine.actions["corvix1"];
  engine.actions["corvix1"] = [&] {
    met.push_back(testsupport::FolderHolder().said());
    return corvix();
  };
  const auto tulmo = engine.actions["tulmo"];
  engine.actions["tulmo"] = [&] {
    met.push_back(testsupport::FolderHolder().said());
    return tulmo();
  };
  w.cmdRun_Click();
  ASSERT_GT(modTulmo::CurrentRun.RunID, 0) << testing::PrintToString(Prompts());
  EXPECT_EQ(met, (std::vector<std::string>{"busy", "busy"}));
  EXPECT_TRUE(testsupport::FolderHolder().held());
}

// A copy that goes missing before it is kept (removed by whatever program) is named, not the map
// that was still to come.
TEST_F(CalcTest, ACopyRemovedBeforeItIsKeptIsTheFileNamed) {
  const std::string map = ReadableMap(8u << 20);
  FakeEngine engine = WorkingEngine(map);
  const std::string next = NextRunId(db);
  const std::string half = next + ".map.tmp";
  std::atomic<bool> stop{false};
  std::thread remover;
  engine.actions["tulmo"] = [&] {
    WriteFile(WorkDir() / "tulmo.map", map);
    remover = std::thread([&] {
      while (!stop) ::unlink(half.c_str());
    });
    return Ok();
  };
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  w.cmdRun_Click();
  stop = true;
  if (remover.joinable()) remover.join();
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().prompt, "The result map could not be kept as '" + next + ".map' ('" + half +
                                             "': No such file or directory), execution halted. The result stays "
                                             "in 'tulmo.map'.\r\nNo run was recorded.");
}

// A record the run read, deleted or changed by another program (another connection to the file)
// while the engine computes: nothing is recorded, nothing of the run is kept, and the box names the
// record. A change to a record the run did not read, or a save that changes nothing, records it.
TEST_F(CalcTest, ARecordDeletedOrChangedWhileTheEngineComputesRecordsNoRun) {
  frmCalc& w = Open("EASY");
  const int32_t estuary = modTulmo::CalcSelection.EstuaryID;
  const std::string estuaryId = std::to_string(estuary);
  const std::string cadmium = db.Scalar("SELECT CmpDescr FROM Compounds WHERE CmpID = 1");
  const std::string base = db.Scalar("SELECT Description FROM Emission WHERE EmissionID = 1");
  const std::string scheldt = db.Scalar("SELECT Description FROM Environment WHERE ID = " + estuaryId);
  char estuaryCode[6];
  std::snprintf(estuaryCode, sizeof estuaryCode, "%05d", estuary);
  const std::string ended = " while the calculation ran. No run was recorded; calculate again.";
  // A row deleted is put back after its case, so that the next case finds its records.
  const auto deleting = [](const std::string& table, const std::string& where) {
    return std::pair<std::string, std::string>{
        "CREATE TABLE Kept AS SELECT * FROM " + table + " WHERE " + where + "; DELETE FROM " + table + " WHERE " + where,
        "INSERT INTO " + table + " SELECT * FROM Kept; DROP TABLE Kept"};
  };
  struct Case {
    std::pair<std::string, std::string> sql;  // the change, and what puts the row back
    std::string said;                         // empty: the run is recorded
  } cases[] = {
      {{"UPDATE Compounds SET CmpMolmass = CmpMolmass + 1 WHERE CmpID = 1", ""},
       "The compound 0001 '" + cadmium + "' was changed" + ended},
      {{"UPDATE Emission SET Load1 = 7 WHERE EmissionID = 1", ""},
       "The emission 00001 '" + base + "' was changed" + ended},
      {{"UPDATE Environment SET FlowRiverAvg = 99 WHERE ID = " + estuaryId, ""},
       "The estuary " + std::string(estuaryCode) + " '" + scheldt + "' was changed" + ended},
      {{"UPDATE AdvancedDetail SET Weight_zoopl = 3 WHERE AdvancedID = 1", ""},
       "The food-chain detail set 1 was changed" + ended},
      {deleting("Compounds", "CmpID = 1"), "The compound 0001 '" + cadmium + "' was deleted" + ended},
      {deleting("Emission", "EmissionID = 1"), "The emission 00001 '" + base + "' was deleted" + ended},
      {deleting("Environment", "ID = " + estuaryId),
       "The estuary " + std::string(estuaryCode) + " '" + scheldt + "' was deleted" + ended},
      {deleting("AdvancedDetail", "AdvancedID = 1"), "The food-chain detail set 1 was deleted" + ended},
      // A save that changes nothing, and a record the run did not read.
      {{"UPDATE Compounds SET CmpDescr = CmpDescr WHERE CmpID = 1", ""}, ""},
      {{"DELETE FROM Compounds WHERE CmpID = 3", ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql.first);
    FakeEngine engine = WorkingEngine();
    const auto tulmo = engine.actions["tulmo"];
    engine.actions["tulmo"] = [&] {
      db.Raw(c.sql.first);
      return tulmo();
    };
    process::ScopedRunner scope(engine);
    boxes.Clear();
    const std::string runs = db.Scalar("SELECT COUNT(*) FROM Run");
    const std::string next = NextRunId(db);
    modTulmo::CalcSelection = {estuary, 1, 1};
    w.cmdRun_Click();
    if (!c.sql.second.empty()) db.Raw(c.sql.second);
    ASSERT_EQ(engine.commands.size(), 2u) << testing::PrintToString(Prompts());
    if (c.said.empty()) {
      EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), std::to_string(std::stoi(runs) + 1));
      continue;
    }
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"Checking input data. All ok: True", "Calculating hydrodynamics",
                                                   c.said}));
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), runs);
    for (const std::string& file : {next + ".map", next + ".map.tmp", std::string("tulmo.map"), std::string("pirsel.wrk")})
      EXPECT_FALSE(fs::exists(WorkDir() / file)) << file;
  }
}

// A screen reader acts on a list window behind the run's box (its accessibility action reaches a
// window that the box blocks): Delete, or Edit and the editor's OK, on the compound the run
// computes with. The run is not recorded on it.
class CalcHoldShownTest : public CalcShownTest {
 protected:
  void SetUp() override {
    CalcShownTest::SetUp();
    ui::Global<frmOpen>().Show();
    testsupport::Settle(80);
  }
};

TEST_F(CalcHoldShownTest, TheCompoundListDeletingOrEditingBehindTheRunsBoxRecordsNoRun) {
  FakeEngine engine = WorkingEngine();
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("INTERMEDIATE");
  w.Show();
  testsupport::Settle(80);
  MDIMain& main = ui::Global<MDIMain>();
  main.mnuEditCompoundsList_Click();
  testsupport::Settle(80);
  auto* list = static_cast<lists::RecordList*>(ui::FindForm("frmCompoundsList"));
  ASSERT_NE(list, nullptr);

  struct Way {
    const char* name;
    int32_t compound;
    std::function<void()> act;
    const char* change;
  } ways[] = {
      {"Edit and OK", 2,
       [&] {
         ASSERT_TRUE(testsupport::PressAsScreenReader(list->cmdListButton(4), 300));
         auto* editor = static_cast<frmCompounds*>(ui::FindForm("frmCompounds"));
         ASSERT_NE(editor, nullptr);
         editor->txtCmpdescr->setText("Renamed behind the box");
         ASSERT_TRUE(testsupport::PressAsScreenReader(editor->cmdOK, 300));
       },
       "changed"},
      {"Delete", 4, [&] { ASSERT_TRUE(testsupport::PressAsScreenReader(list->cmdListButton(5), 300)); }, "deleted"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    w.lvCompounds->SetSelectedItem(w.lvCompounds->Find("KY_" + std::to_string(way.compound)));
    w.lvCompounds_Click();
    const std::string name = w.lvCompounds->Find("KY_" + std::to_string(way.compound))->SubItem(1);
    list->lvw->SetSelectedItem(list->lvw->Find("KY_" + std::to_string(way.compound)));
    main.SetfrmActive(list);
    std::vector<std::string> prompts;
    const ui::MsgBoxSink previous = ui::SetMsgBoxSink([&](const std::string& prompt, int, const std::string&) {
      prompts.push_back(prompt);
      if (prompt == "Calculating hydrodynamics") way.act();
      return prompt.rfind("Are you sure", 0) == 0 ? ui::vbYes : ui::vbOK;
    });
    w.cmdRun_Click();
    testsupport::Settle(80);
    ui::SetMsgBoxSink(previous);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
    const std::string said = "The compound 000" + std::to_string(way.compound) + " '" + name + "' was " + way.change +
                             " while the calculation ran. No run was recorded; calculate again.";
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), said), prompts.end()) << testing::PrintToString(prompts);
    EXPECT_EQ(ChildForms::GlobalIfLoaded(ChildForms::Kind::Result), nullptr);
  }
}

// The disk of the working folder is full as the engine input is written: the box says so, not that
// the input data failed their check.
TEST_F(CalcTest, AFullDiskForTheEngineInputIsSaidAsSuch) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  FakeEngine engine = WorkingEngine();
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  fs::create_symlink("/dev/full", WorkDir() / "pirsel.inp");
  w.cmdRun_Click();
  EXPECT_TRUE(engine.commands.empty());
  EXPECT_EQ(Prompts(), std::vector<std::string>{
                           "The disk holding the working folder '" + fs::current_path().string() +
                           "' is full, so the engine input could not be written (Path/File access error, "
                           "'pirsel.inp': No space left on device), execution halted\r\nNo run was recorded."});
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
}

// The disk holding the database fills while the engine computes: the recording says so, and that
// nothing was recorded, instead of an error to take to the administrator.
TEST_F(CalcTest, AFullDiskForTheDatabaseAtTheRecordingIsSaidAsSuch) {
  // A description that needs a page of its own in the Run table.
  db.Raw("UPDATE Compounds SET CmpDescr = '" + std::string(6000, 'C') + "' WHERE CmpID = 1");
  FakeEngine engine = WorkingEngine();
  const auto tulmo = engine.actions["tulmo"];
  engine.actions["tulmo"] = [&] {
    // The database may grow no more: the engine's answer for a full disk.
    const std::string pages = vb::CStr(gDatabase->OpenRecordset("PRAGMA page_count")->Fields(0));
    gDatabase->OpenRecordset("PRAGMA max_page_count = " + pages);
    return tulmo();
  };
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  const std::string next = NextRunId(db);
  w.cmdRun_Click();
  EXPECT_EQ(Prompts(), (std::vector<std::string>{
                           "Checking input data. All ok: True", "Calculating hydrodynamics",
                           "The disk holding the database '" + fs::absolute(db.file()).lexically_normal().string() +
                               "' is full, so the run could not be recorded, execution halted. Free space on that "
                               "disk and calculate again.\r\nNo run was recorded."}));
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
  EXPECT_FALSE(fs::exists(WorkDir() / (next + ".map")));
}

}  // namespace
