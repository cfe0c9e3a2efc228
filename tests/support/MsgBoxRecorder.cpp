// The message-box recorder: replaces the box and beep sinks for its lifetime.
#include "tests/support/MsgBoxRecorder.h"

namespace ui {
namespace {

// Only the low three bits choose the button set, so the icon bits are ignored; for example, style
// 48 masks to 0 and is answered OK.
int FirstAnswer(int style) {
  switch (style & 0x7) {
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNoCancel:
    case vbYesNo: return vbYes;
    case vbRetryCancel: return vbRetry;
    default: return vbOK;
  }
}

}  // namespace

MsgBoxRecorder::MsgBoxRecorder() {
  // The sink records each box both in `boxes_` and in `events_`, so its order relative to beeps is
  // kept; queued replies are used first, oldest first.
  previousBox_ = SetMsgBoxSink([this](const std::string& prompt, int style, const std::string& title) {
    boxes_.push_back({prompt, style, title});
    events_.push_back("box:" + prompt);
    if (!replies_.empty()) {
      int r = replies_.front();
      replies_.pop_front();
      return r;
    }
    return FirstAnswer(style);
  });
  previousBeep_ = SetBeepSink([this] {
    ++beeps_;
    events_.push_back("beep");
  });
}

MsgBoxRecorder::~MsgBoxRecorder() {
  SetMsgBoxSink(std::move(previousBox_));
  SetBeepSink(std::move(previousBeep_));
}

// This also drops any unused queued replies, but the recorder's sinks stay installed until it is
// destroyed.
void MsgBoxRecorder::Clear() {
  boxes_.clear();
  events_.clear();
  replies_.clear();
  beeps_ = 0;
}

std::vector<std::string> MsgBoxRecorder::prompts() const {
  std::vector<std::string> out;
  for (const Box& b : boxes_) out.push_back(b.prompt);
  return out;
}

}  // namespace ui
