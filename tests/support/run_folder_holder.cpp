// Another program's calculation in the current folder: holds the folder as a run does, says "held"
// (or "busy" when a calculation holds it already, and ends) and keeps it until its input closes.
#include <cstdio>

#include "modelrun/RunHold.h"

int main() {
  const modTulmo::RunHold folder;
  std::fputs(folder.Held() ? "held" : "busy", stdout);
  std::fflush(stdout);
  if (!folder.Held()) return 1;
  while (std::getchar() != EOF) {
  }
  return 0;
}
