// Where the loaders find the start panel while one is loaded.
#include "modelrun/StartPanel.h"

namespace modTulmo {
namespace {

StartPanel* gStartPanel = nullptr;

}  // namespace

void SetStartPanel(StartPanel* panel) { gStartPanel = panel; }
StartPanel* GetStartPanel() { return gStartPanel; }

}  // namespace modTulmo
