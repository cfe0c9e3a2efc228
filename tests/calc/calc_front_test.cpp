// A list window opened over the calculation window at thousands of compounds: the window the user
// asked for comes to the front, and each list's cap message is said once per opening. The boxes are
// real modal boxes, answered as the user answers them, so that closing one hands the activation
// back as it does on the screen.
#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <thread>

#include "lists/RecordLists.h"
#include "platform/ui/Forms.h"
#include "platform/dao/Dao.h"
#include "platform/ui/Global.h"
#include "platform/ui/OpenTiming.h"
#include "records/RecordChanges.h"
#include "services/DAOSupport.h"
#include "tests/support/WindowSystemInput.h"
#include "records/Compounds.h"
#include "records/Emission.h"
#include "records/Environment.h"
#include "runtime/Format.h"
#include "shell/MDIMain.h"
#include "shell/frmOpen.h"
#include "tests/calc/calc_fixture.h"
#include "tests/support/ScreenReader.h"

namespace {

void Idle(int msec = 80) { testsupport::Settle(msec); }

class CalcFrontTest : public CalcShownTest {
 protected:
  void SetUp() override {
    CalcShownTest::SetUp();
    db.Raw(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
        "INSERT INTO Compounds (CmpDescr, CmpName) SELECT 'Compound ' || i, 'c' || i FROM n;");
    previous_ = ui::SetMsgBoxSink([this](const std::string& prompt, int, const std::string&) {
      prompts.push_back(prompt);
      QMessageBox box(QMessageBox::Information, "Tulmo", QString::fromStdString(prompt), QMessageBox::Ok);
      QTimer::singleShot(40, &box, [&box] { box.accept(); });
      box.exec();
      // The window manager gives the main window the activation back once the box has gone, a
      // moment after the code that showed the box went on.
      QApplication::setActiveWindow(nullptr);
      QTimer::singleShot(30, [] { QApplication::setActiveWindow(&ui::Global<MDIMain>()); });
      return ui::vbOK;
    });
    ui::Global<frmOpen>().Show();
    Idle();
  }
  void TearDown() override {
    ui::SetMsgBoxSink(previous_);
    CalcShownTest::TearDown();
  }
  static QMdiSubWindow* Front() { return ui::MdiArea()->currentSubWindow(); }
  std::vector<std::string> prompts;

 private:
  ui::MsgBoxSink previous_;
};

std::string Cap(int limit) {
  return "Your query returned more then '" + std::to_string(limit) +
         "'. Please change your search criteria to narrow the results.";
}

TEST_F(CalcFrontTest, TheCompoundListOpenedOverAFullCalculationWindowIsInFrontAndEachCapIsSaidOnce) {
  frmCalc& w = Open("INTERMEDIATE");
  w.Show();
  Idle(200);
  ASSERT_EQ(prompts, std::vector<std::string>{Cap(9000)});
  ASSERT_EQ(Front(), w.SubWindow());
  // A mark that only a reading of the table would take away.
  w.lvCompounds->Item(1)->SetSubItem(1, "not read again");

  ui::Global<MDIMain>().mnuEditCompoundsList_Click();
  Idle(300);

  EXPECT_EQ(prompts, (std::vector<std::string>{Cap(9000), Cap(5000)}));
  auto* list = static_cast<lists::RecordList*>(ui::FindForm("frmCompoundsList"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Front(), list->SubWindow());
  EXPECT_EQ(w.lvCompounds->Item(1)->SubItem(1), "not read again");
  // Reading a list changed nothing: going back to the calculation window reads nothing again either.
  ui::MdiArea()->setActiveSubWindow(w.SubWindow());
  Idle(200);
  EXPECT_EQ(Front(), w.SubWindow());
  EXPECT_EQ(prompts.size(), 2u);
  EXPECT_EQ(w.lvCompounds->Item(1)->SubItem(1), "not read again");
}

}  // namespace

namespace {

// The calculation window follows a change made elsewhere row by row: one row read, not thousands.
class CalcRowsTest : public CalcShownTest {};

TEST_F(CalcRowsTest, AChangedRowIsFollowedAloneAndAFullListThatLosesARowIsReadAgain) {
  db.Raw(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
      "INSERT INTO Compounds (CmpDescr) SELECT 'Compound ' || i FROM n;");
  frmCalc& w = Open("INTERMEDIATE");
  w.Show();
  Idle();
  ASSERT_EQ(w.lvCompounds->Count(), 9000);
  ASSERT_EQ(Prompts(), std::vector<std::string>{Cap(9000)});
  boxes.Clear();
  const std::string beyond = "KY_" + db.Scalar("SELECT CmpID FROM Compounds ORDER BY CmpID LIMIT 1 OFFSET 9000");
  ASSERT_EQ(w.lvCompounds->Find(beyond), nullptr);
  // Marks that only a reading of the whole table would take away.
  w.lvCompounds->Item(2)->SetSubItem(1, "not read again");
  w.lvEmissions->Item(1)->SetSubItem(1, "not read again");
  const int emissions = w.lvEmissions->Count();

  ASSERT_TRUE(Compounds().Update(1, {.vstrCmpdescr = "Renamed"}));
  const int32_t added = Compounds().Add({.vstrCmpdescr = "Beyond the limit"});
  const int32_t emission = Emission().Add({.vstrDescription = "New emission"});
  ASSERT_GT(added, 0);
  ASSERT_GT(emission, 0);
  ASSERT_TRUE(Emission().Delete(2));
  Idle();
  EXPECT_EQ(w.lvCompounds->Find("KY_1")->SubItem(1), "Renamed");
  EXPECT_EQ(w.lvCompounds->Item(2)->SubItem(1), "not read again");
  // A full list takes no record beyond its limit, as a reading would not list it.
  EXPECT_EQ(w.lvCompounds->Find("KY_" + std::to_string(added)), nullptr);
  EXPECT_EQ(w.lvCompounds->Count(), 9000);
  // A record added comes at the end, where a reading lists it; one deleted goes.
  EXPECT_EQ(w.lvEmissions->Count(), emissions);
  EXPECT_EQ(w.lvEmissions->Item(emissions)->Key(), "KY_" + std::to_string(emission));
  EXPECT_EQ(w.lvEmissions->Item(emissions)->Text(), vb::Format(emission, "00000"));
  EXPECT_EQ(w.lvEmissions->Item(emissions)->SubItem(1), "New emission");
  EXPECT_EQ(w.lvEmissions->Find("KY_2"), nullptr);
  EXPECT_EQ(w.lvEmissions->Item(1)->SubItem(1), "not read again");

  // An estuary whose type leaves the level leaves the list; one that comes into it is listed in its
  // place among the others (by a reading).
  ASSERT_EQ(w.lvEstuary->Count(), 4);
  ASSERT_TRUE(Environment().Update(3, {.vstrType = "user"}));
  Idle();
  EXPECT_EQ(w.lvEstuary->Find("KY_3"), nullptr);
  EXPECT_EQ(w.lvEstuary->Count(), 3);
  ASSERT_TRUE(Environment().Update(3, {.vstrType = "default"}));
  Idle();
  ASSERT_EQ(w.lvEstuary->Count(), 4);
  EXPECT_EQ(w.lvEstuary->Item(2)->Key(), "KY_3");

  // A full list that loses a row takes the next one beyond its limit: it is read again.
  ASSERT_TRUE(Compounds().Delete(3));
  Idle();
  EXPECT_EQ(w.lvCompounds->Find("KY_3"), nullptr);
  EXPECT_NE(w.lvCompounds->Find(beyond), nullptr);
  EXPECT_EQ(w.lvCompounds->Count(), 9000);
  EXPECT_TRUE(Prompts().empty()) << Prompts().front();
}

}  // namespace

namespace {

// The open timing counts what a press sets going in the windows that show the records it changed:
// the figure of a Save ends when the windows behind have followed it.
TEST_F(CalcRowsTest, TheOpenTimingOfASaveCountsTheWindowsThatFollowIt) {
  std::vector<double> waited;
  ui::SetOpenTimingSink([&](double ms, double, int) { waited.push_back(ms); });
  QPushButton save("Save");
  save.resize(120, 40);
  save.show();
  Idle(200);
  // A save as the record classes make it, in a transaction, and a window that takes its time to follow.
  QObject::connect(&save, &QPushButton::clicked, [&] {
    dao::Workspace workspace(gDatabase);
    workspace.BeginTrans();
    ASSERT_TRUE(Compounds().Update(1, {.vstrCmpdescr = "Saved"}));
    workspace.CommitTrans();
  });
  QObject context;
  bool followed = false;
  records::Listen(&context, [&](const std::vector<records::RecordChange>&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    followed = true;
    save.update();
  });
  waited.clear();
  ASSERT_TRUE(testsupport::QueueClick(&save));
  // The event loop as the program runs it, waiting for input when idle.
  QEventLoop loop;
  QTimer::singleShot(400, &loop, &QEventLoop::quit);
  loop.exec();
  ui::SetOpenTimingSink({});
  ASSERT_TRUE(followed);
  ASSERT_FALSE(waited.empty());
  EXPECT_GE(waited.front(), 60.0);
}

}  // namespace
