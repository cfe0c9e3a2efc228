// The open timing counts what the user waits for: from the press, where a list's row changes, and
// without the time a message box waits for the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/ui/MsgBox.h"
#include "platform/ui/OpenTiming.h"
#include "tests/support/WindowSystemInput.h"

namespace {

// The program's own work, as long as the user waits for it.
void Work(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A widget that works on the press or on the release and draws itself anew after either.
class Pad : public QWidget {
 public:
  std::function<void()> onPress, onRelease;

 protected:
  void mousePressEvent(QMouseEvent*) override {
    if (onPress) onPress();
    update();
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (onRelease) onRelease();
    update();
  }
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

class OpenTimingTest : public testing::Test {
 protected:
  void SetUp() override {
    ui::SetOpenTimingSink([this](double waited, double, int) { waited_.push_back(waited); });
    pad.resize(200, 100);
    pad.show();
    Settle(200);
    waited_.clear();
  }
  void TearDown() override { ui::SetOpenTimingSink({}); }

  // Runs the event loop as the program does, waiting for input, for `ms` milliseconds.
  static void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }

  Pad pad;
  std::vector<double> waited_;
};

TEST_F(OpenTimingTest, AChoiceMadeAtThePressIsCountedFromThePress) {
  pad.onPress = [] { Work(40); };
  ASSERT_TRUE(testsupport::QueueClick(&pad));
  Settle(400);
  ASSERT_FALSE(waited_.empty());
  EXPECT_GE(waited_.front(), 40.0);
}

TEST_F(OpenTimingTest, AMessageBoxsWaitForTheUserIsLeftOut) {
  constexpr int kUser = 600;  // how long the user takes to answer the box
  pad.onRelease = [] {
    QTimer::singleShot(kUser, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->done(QMessageBox::Ok);
    });
    ui::MsgBox("Checking input data. All ok: True");
    Work(40);
  };
  ASSERT_TRUE(testsupport::QueueClick(&pad));
  Settle(kUser + 800);
  // One figure for the click: the work after the box, not the box's wait, and not ended by it.
  ASSERT_EQ(waited_.size(), 1u);
  EXPECT_GE(waited_[0], 40.0);
  EXPECT_LT(waited_[0], kUser);
}

}  // namespace
