// Message boxes and the beep, through a sink that tests replace so that nothing ever blocks.
#pragma once
#include <functional>
#include <string>

namespace ui {

// Styles (added together) and answers, with the values the system uses.
enum : int {
  vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
  vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
  vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The application title shown by default.
inline constexpr const char* kAppTitle = "Tulmo";

// Shows a modal box and returns the answer. Prompts are UTF-8; "\r\n" and "\r" break lines.
int MsgBox(const std::string& prompt, int style = vbOKOnly, const std::string& title = kAppTitle);
void Beep();

using MsgBoxSink = std::function<int(const std::string& prompt, int style, const std::string& title)>;
using BeepSink = std::function<void()>;
// Replace the sinks; an empty function restores the real dialog (or the real beep). Returns the previous one.
// Tests replace them through the recorder of their support folder.
MsgBoxSink SetMsgBoxSink(MsgBoxSink sink);
BeepSink SetBeepSink(BeepSink sink);

// True while a modal box or dialog stands, with its own event loop.
bool BoxStands();
// Calls `closed` from the event loop each time the last standing box or dialog has closed: what
// waited for the boxes can go on. Any number of calls may be registered.
void OnLastBoxClosed(std::function<void()> closed);

}  // namespace ui
