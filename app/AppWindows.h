// Which window answers each name that the shell opens by name.
#pragma once

namespace AppWindows {

// Registers every child window the program opens by name with the shell; call once before start-up.
void RegisterWindows();

// The program's own start-up before SubMain::Main(): its name, dialog font and icon, and its windows.
// main() and the scale benchmark both start the program through it.
void PrepareApplication();

}  // namespace AppWindows
