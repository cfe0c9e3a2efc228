// The changes that the record classes tell: what a listener hears, when, and nothing of a row added
// in a transaction that was rolled back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <memory>
#include <vector>

#include "platform/dao/Dao.h"
#include "platform/ui/MsgBox.h"
#include "records/Compounds.h"
#include "records/Emission.h"
#include "records/RecordChanges.h"
#include "records/Run.h"
#include "services/DAOSupport.h"
#include "tests/records/ScenarioDb.h"

namespace {

using records::Change;
using records::RecordChange;
using records::RecordTable;

// Lets the event loop run for a while, as it does between two user actions.
void Idle(int msec = 60) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < msec) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class RecordChangesTest : public testing::Test {
 protected:
  RecordChangesTest() {
    // As the main window ties them.
    static const bool tied = [] {
      records::HoldWhileBoxStands(&ui::BoxStands);
      ui::OnLastBoxClosed(&records::BoxesClosed);
      return true;
    }();
    (void)tied;
    records::Listen(context.get(), [this](const std::vector<RecordChange>& changes) {
      heard.push_back(changes);
    });
  }
  testdb::OpenScenario db{true};
  std::unique_ptr<QObject> context = std::make_unique<QObject>();
  std::vector<std::vector<RecordChange>> heard;
};

TEST_F(RecordChangesTest, AddUpdateAndDeleteAreHeardTogetherOnceTheEventLoopRuns) {
  const int32_t id = Compounds().Add({.vstrCmpdescr = "new"});
  ASSERT_GT(id, 0);
  ASSERT_TRUE(Compounds().Update(id, {.vstrCmpdescr = "renamed"}));
  ASSERT_TRUE(Emission().Delete(2));
  // Not in the middle of the code that made them.
  EXPECT_TRUE(heard.empty());
  Idle();
  const std::vector<RecordChange> expected{{RecordTable::Compounds, id, Change::Added},
                                           {RecordTable::Compounds, id, Change::Updated},
                                           {RecordTable::Emission, 2, Change::Deleted}};
  EXPECT_EQ(heard, std::vector<std::vector<RecordChange>>{expected});
}

TEST_F(RecordChangesTest, ChangesMadeWhileABoxStandsComeTogetherOnceItIsAnswered) {
  // As an import that asks once per record: the box's own loop runs between two changes.
  QDialog box;
  box.setModal(true);
  box.show();
  Idle();
  ASSERT_TRUE(Compounds().Update(1, {.vstrCmpdescr = "one"}));
  Idle();
  ASSERT_TRUE(Compounds().Update(2, {.vstrCmpdescr = "two"}));
  Idle();
  EXPECT_TRUE(heard.empty());
  // Nothing is on its way meanwhile: the closing of the box sets the changes going.
  EXPECT_FALSE(records::ChangesDue());
  box.done(QDialog::Accepted);
  Idle(20);
  const std::vector<RecordChange> expected{{RecordTable::Compounds, 1, Change::Updated},
                                           {RecordTable::Compounds, 2, Change::Updated}};
  EXPECT_EQ(heard, std::vector<std::vector<RecordChange>>{expected});
}

TEST_F(RecordChangesTest, ChangesWaitForTheLastOfTwoBoxes) {
  // A box asked from inside another box's loop (an import's question over its progress).
  QDialog outer, inner;
  for (QDialog* box : {&outer, &inner}) {
    box->setModal(true);
    box->show();
  }
  Idle();
  ASSERT_TRUE(Compounds().Update(1, {.vstrCmpdescr = "one"}));
  inner.done(QDialog::Accepted);
  Idle();
  EXPECT_TRUE(heard.empty());
  outer.done(QDialog::Accepted);
  Idle(20);
  EXPECT_EQ(heard, (std::vector<std::vector<RecordChange>>{{{RecordTable::Compounds, 1, Change::Updated}}}));
}

TEST_F(RecordChangesTest, AStatementThatChangedNoRowTellsNothing) {
  EXPECT_FALSE(Compounds().Update(999, {.vstrCmpdescr = "none"}));
  EXPECT_TRUE(Compounds().Delete(999));
  Idle();
  EXPECT_TRUE(heard.empty());
}

TEST_F(RecordChangesTest, ARowAddedInATransactionIsHeardAfterTheCommitAndNeverAfterARollback) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    heard.clear();
    dao::Workspace workspace(gDatabase);
    gDatabase->Execute("BEGIN IMMEDIATE");
    const int32_t id = ::Run().Add({.vstrRundescription = "a run", .vlngCorvixid = 1});
    ASSERT_GT(id, 0);
    // The event loop runs while the transaction is open (a box, a repaint): nothing is told yet,
    // nor on its way.
    Idle();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(records::ChangesDue());
    if (commit)
      workspace.CommitTrans();
    else
      workspace.Rollback();
    // The end of the transaction sets the changes going, whatever statement ended it.
    EXPECT_TRUE(records::ChangesDue());
    QCoreApplication::processEvents();
    if (commit)
      EXPECT_EQ(heard, (std::vector<std::vector<RecordChange>>{{{RecordTable::Run, id, Change::Added}}}));
    else
      EXPECT_TRUE(heard.empty());
  }
}

TEST_F(RecordChangesTest, AListenerWhoseContextWentHearsNothing) {
  context.reset();
  Compounds().Add({.vstrCmpdescr = "new"});
  Idle();
  EXPECT_TRUE(heard.empty());
}

}  // namespace
