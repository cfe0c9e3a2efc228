// For tests and benchmarks: while alive, records every message box and beep instead of showing
// them, and answers from a queue, so that nothing ever blocks. Kept out of the program itself.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/ui/MsgBox.h"

namespace ui {

// Answers from the queue, then with the first button of the style: OK, Abort, Yes or Retry.
// Restores the previous sinks when it ends, so recorders nest.
class MsgBoxRecorder {
 public:
  struct Box {
    std::string prompt;
    int style;
    std::string title;
  };
  MsgBoxRecorder();
  ~MsgBoxRecorder();
  MsgBoxRecorder(const MsgBoxRecorder&) = delete;
  MsgBoxRecorder& operator=(const MsgBoxRecorder&) = delete;

  void Answer(int reply) { replies_.push_back(reply); }
  const std::vector<Box>& boxes() const { return boxes_; }
  // The prompts of the boxes, in order.
  std::vector<std::string> prompts() const;
  int beeps() const { return beeps_; }
  // The events in order: "beep" or "box:" followed by the prompt.
  const std::vector<std::string>& events() const { return events_; }
  void Clear();

 private:
  std::vector<Box> boxes_;
  std::vector<std::string> events_;
  std::deque<int> replies_;
  int beeps_ = 0;
  MsgBoxSink previousBox_;
  BeepSink previousBeep_;
};

}  // namespace ui
