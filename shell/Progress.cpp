// Starting, stepping and finishing any progress bar reached by its Min, Max and Value properties.
#include "shell/Progress.h"

#include <QObject>
#include <QVariant>
#include <algorithm>

#include "platform/ui/CallByName.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Global.h"
#include "runtime/Guard.h"
#include "shell/MDIMain.h"

namespace Progress {
namespace {
constexpr const char* kModule = "Progress.bas";
// Properties go by name as float, so every int16_t bound converts exactly.
float Get(QObject* bar, const char* name) { return ui::GetProperty(bar, name).toFloat(); }
void Set(QObject* bar, const char* name, float v) { ui::SetProperty(bar, name, QVariant(v)); }
}  // namespace

void ProgressStart(QObject* bar, int16_t start, int16_t minimum, int16_t maximum) {
  vb::Guard(kModule, "ProgressStart", [&] {
    Set(bar, "Min", minimum);
    // For example, ProgressStart(bar, 0, 0, -1) gives Min 0, Max 50, Value 0.
    Set(bar, "Max", maximum < 0 ? 50.0f : static_cast<float>(maximum));
    Set(bar, "Value", start);
  });
}

void ProgressUpdate(QObject* bar, std::optional<int16_t> value) {
  vb::Guard(kModule, "ProgressUpdate", [&] {
    if (value && *value != 0) {
      // A value at or above Max leaves Value unchanged; with Max 100, a value of 100 does nothing.
      if (*value < Get(bar, "Max")) Set(bar, "Value", *value);
    } else if (Get(bar, "Value") != Get(bar, "Max")) {
      Set(bar, "Value", Get(bar, "Value") + 1);
    }
  });
}

void ProgressAdvance(QObject* bar, int steps) {
  // Zero or negative steps return before any property is read.
  if (steps <= 0) return;
  vb::Guard(kModule, "ProgressUpdate", [&] {
    const float max = Get(bar, "Max");
    const float value = Get(bar, "Value");
    // The step is clamped at Max: Value 95, Max 100 and 10 steps give 100.
    if (value != max) Set(bar, "Value", std::min(value + static_cast<float>(steps), max));
  });
}

void ProgressFinish(QObject* bar) {
  vb::Guard(kModule, "ProgressFinish", [&] { Set(bar, "Value", Get(bar, "Max")); });
}

void SampleProgress() {
  vb::Guard(kModule, "SampleProgress", [&] {
    QObject* bar = ui::Global<MDIMain>().prgBar;
    ProgressStart(bar, 0, 0, 500);
    // 499 single steps from 0 of 500 leave Value at 499, and ProgressFinish sets 500. DoEvents
    // lets the bar paint each step. The bar is then reset to 0..100.
    for (int i = 0; i < 499; ++i) {
      ProgressUpdate(bar);
      ui::DoEvents();
    }
    ProgressFinish(bar);
    ProgressStart(bar, 0, 0, 100);
  });
}

}  // namespace Progress
