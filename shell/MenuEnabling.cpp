// The menu preset of every window and the passes that enable the main window's menus and its
// toolbar from it.
#include "shell/MenuEnabling.h"

#include <algorithm>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Global.h"
#include "runtime/VbError.h"
#include "shell/MDIMain.h"

namespace MenuEnabling {
namespace {

// Lists the five non-menu controls by name. SetMainMenus skips them because they are not menu
// items: the cast to ui::MenuItem would raise 438, and a state table would otherwise need entries
// for them.
bool Untouched(std::string_view name) {
  return name == "tbrMain" || name == "imgMDIMain" || name == "prgBar" || name == "stabarMain" ||
         name == "diaMain";
}

}  // namespace

// Separators are listed too. SetMainMenus raises for any named control of the main window that has
// no entry, so a menu item added to the main window needs an entry here.
Preset::Preset()
    : states_{{"mnuFile", true},
              {"mnuFileImport", false},
              {"mnuFileSep0", true},
              {"mnuFileSave", false},
              {"mnuFileSep1", true},
              {"mnuFileClose", true},
              {"mnuFileSep2", true},
              {"mnuFileExit", true},
              {"mnuData", true},
              {"mnuDataAdd", false},
              {"mnuDataCopy", false},
              {"mnuDataUpdate", false},
              {"mnuDataDelete", false},
              {"mnuDataSep1", true},
              {"mnuDataProperties", false},
              {"mnuDataSep2", true},
              {"mnuDataSelect", false},
              {"mnuDataSep3", true},
              {"mnuDataRefresh", false},
              {"mnuDataClear", false},
              {"mnuEdit", true},
              {"mnuEditCompoundsList", true},
              {"mnuEditCorvixList", false},
              {"mnuEditEmissionList", true},
              {"mnuEditAdvancedDetailList", false},
              {"mnuEditEnvironmentList", true},
              {"mnuEditRunList", true},
              {"mnuWindow", true},
              {"mnuWindowTileHorizontally", true},
              {"mnuWindowTileVertically", true},
              {"mnuWindowCascade", true},
              {"mnuWindowArrangeIcons", true},
              {"mnuHelp", true},
              {"mnuHelpAbout", true},
              {"mnuHelpHelp", true}} {}

// Copies the whole preset, then changes each named entry in the given order. A name given twice
// ends with its last state; e.g. Preset().With({{"mnuDataAdd", true}}) differs from the preset in
// mnuDataAdd alone.
Preset Preset::With(std::initializer_list<std::pair<std::string_view, bool>> changes) const {
  Preset changed = *this;
  for (const auto& [name, enabled] : changes) {
    // The name is copied in: clang 14 does not capture a structured binding.
    auto it = std::find_if(changed.states_.begin(), changed.states_.end(),
                           [wanted = name](const auto& s) { return s.first == wanted; });
    // The match is on the exact name, so a name that differs only in letter case raises.
    if (it == changed.states_.end())
      vb::Raise(vb::kProgrammingError, "",
                "Programming error. Case not coded. The menu preset has no item '" + std::string(name) + "'.");
    it->second = enabled;
  }
  return changed;
}

bool MenuEnabled(std::string_view name) {
  ui::MenuItem* item = ui::Global<MDIMain>().Menu(name);
  // 438 stands for a name with no menu item on the main window, e.g. a toolbar mirror naming an
  // item that does not exist.
  if (!item) vb::Raise(438);
  return item->Enabled();
}

void SetMainMenus(const MenuStates& states) {
  MDIMain& main = ui::Global<MDIMain>();
  // Walks the main window's controls rather than the table. A table entry that names no control is
  // ignored, while every control outside Untouched must have an entry.
  for (QObject* control : main.Controls()) {
    const std::string name = control->objectName().toStdString();
    if (Untouched(name)) continue;
    const std::pair<std::string_view, bool>* state = nullptr;
    // The loop keeps the last match, so when the table names an item twice its later state wins.
    for (const auto& s : states)
      if (s.first == name) state = &s;
    if (!state)
      vb::Raise(vb::kProgrammingError, "",
                "Programming error. case not coded. Do not know how to enabled / disable control '" + name + "'.");
    auto* item = qobject_cast<ui::MenuItem*>(control);
    if (!item) vb::Raise(438);
    item->SetEnabled(state->second);
  }
  // Runs after every menu state is set, because each button reads its menu item's current Enabled
  // state.
  MirrorToolbar();
}

void SetMainMenus(const Preset& preset) { SetMainMenus(preset.States()); }

void MirrorToolbar() {
  MDIMain& main = ui::Global<MDIMain>();
  for (ui::ToolbarButton* button : main.tbrMain->Buttons()) {
    const std::string key = button->Key();
    const std::string_view menu = MDIMain::ToolbarMirror(key);
    if (menu.empty()) {
      // Separators have no mirror and are skipped; any other button without one raises.
      if (button->Style() == ui::tbrSeparator) continue;
      vb::Raise(vb::kProgrammingError, "",
                "Programming error. Case not coded. Do not know whether to enable / disable button with key '" +
                    key + "'.");
    }
    button->SetEnabled(MenuEnabled(menu));
  }
}

}  // namespace MenuEnabling
