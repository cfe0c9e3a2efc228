// A calculation whose run could not be recorded is refused before the engine starts: a read-only
// database, one removed from under the program, or one that another program keeps locked.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calc/calc_run.h"
#include "tests/calc/calc_fixture.h"
#include "tests/support/DbLockHolder.h"
#include "tests/support/Undeletable.h"

namespace {

namespace fs = std::filesystem;
using namespace calctest;

TEST_F(CalcTest, RunIsRefusedBeforeTheEngineWhenTheDatabaseCannotBeWritten) {
  const std::string full = fs::absolute(db.file()).lexically_normal().string();
  const std::string before = db.Scalar("SELECT COUNT(*) FROM Run");
  const struct {
    const char* what;
    std::string said;
  } cases[] = {
      {"read-only", "The database '" + full + "' is read-only."},
      {"removed", "The database file '" + full + "' was removed or replaced while the program was running."},
      {"locked", "Another program is writing to the database '" + full +
                     "' and keeps it locked: until that program has finished with it, or is closed, nothing can be "
                     "saved to the database."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeEngine engine = WorkingEngine();
    process::ScopedRunner scope(engine);
    frmCalc& w = Open("INTERMEDIATE");
    std::optional<testsupport::Immutable> frozen;
    std::optional<testsupport::DbLockHolder> holder;
    if (std::string(c.what) == "read-only") {
      frozen.emplace(db.file());
      if (!frozen->ok()) GTEST_SKIP() << "no way here to make a file read-only for this user";
    } else if (std::string(c.what) == "locked") {
      holder.emplace(db.file());
      ASSERT_TRUE(holder->held());
    } else {
      fs::rename(db.file(), db.file().string() + ".away");
    }
    boxes.Clear();
    w.cmdRun_Click();
    frozen.reset();
    holder.reset();
    if (std::string(c.what) == "removed") fs::rename(db.file().string() + ".away", db.file());
    EXPECT_TRUE(engine.commands.empty());
    ASSERT_EQ(boxes.boxes().size(), 1u) << boxes.boxes()[0].prompt;
    EXPECT_EQ(boxes.boxes()[0].prompt,
              c.said + " The calculation was not started, because its run could not be recorded.");
    EXPECT_EQ(boxes.boxes()[0].style, ui::vbExclamation);
    EXPECT_FALSE(fs::exists("pirsel.inp"));
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), before);
    ui::UnloadAllForms();
  }
}

// Another program that takes the lock while the engine runs is met as the run is recorded, in the
// same words as the refusal, not as an error to take to the administrator; the result stays.
TEST_F(CalcTest, ALockTakenWhileTheEngineRunsStopsTheRecordingInPlainWords) {
  std::optional<testsupport::DbLockHolder> holder;
  FakeEngine engine = WorkingEngine();
  const auto tulmo = engine.actions["tulmo"];
  engine.actions["tulmo"] = [&] {
    holder.emplace(db.file());
    return tulmo();
  };
  process::ScopedRunner scope(engine);
  frmCalc& w = Open("EASY");
  w.cmdRun_Click();
  ASSERT_TRUE(holder && holder->held());
  holder.reset();
  EXPECT_EQ(engine.commands.size(), 2u);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "0");
  EXPECT_EQ(ChildForms::GlobalIfLoaded(ChildForms::Kind::Result), nullptr);
  EXPECT_EQ(Prompts(), (std::vector<std::string>{
                           "Checking input data. All ok: True", "Calculating hydrodynamics",
                           "The run could not be recorded, execution halted: Couldn't update; currently locked by "
                           "another program. Wait until it has finished with the database, or close the database "
                           "there, and try again. The result stays in 'tulmo.map'.\r\nNo run was recorded."}));
  EXPECT_TRUE(fs::exists("tulmo.map"));

  // Once the other program has finished, the same window records the next run.
  boxes.Clear();
  engine.actions["tulmo"] = tulmo;
  w.cmdRun_Click();
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Run"), "1");
}

}  // namespace
