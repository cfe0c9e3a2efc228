// Registers every window the shell opens by name; only this top floor sees all of them.
#include "app/AppWindows.h"

#include <QApplication>
#include <QFont>

#include "editors/Editors.h"
#include "lists/RecordLists.h"
#include "calc/frmCalc.h"
#include "results/Register.h"
#include "shell/MDIMain.h"
#include "shell/frmOpen.h"

namespace AppWindows {

void RegisterWindows() {
  RegisterStartPanel();
  lists::RegisterLists();
  RegisterCalcWindow();
  editors::RegisterEditors();
  Results::RegisterResultWindow();
}

void PrepareApplication() {
  QApplication::setApplicationName("ui-tulmo");
  // The windows are designed in twips for a small dialog font.
  QFont font = QApplication::font();
  font.setPointSizeF(8);
  QApplication::setFont(font);
  QApplication::setWindowIcon(ToolbarPicture("Properties"));
  RegisterWindows();
}

}  // namespace AppWindows
