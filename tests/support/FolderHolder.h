// A separate process that holds the current working folder as a calculation does, for as long as
// this object lives: another user's program in the middle of a run there.
#pragma once
#include "tests/support/HolderProcess.h"

namespace testsupport {

class FolderHolder : public HolderProcess {
 public:
  // said() is "held", or "busy" when a calculation of another program holds the folder.
  FolderHolder() : HolderProcess(TULMO_RUN_FOLDER_HOLDER, {}) {}
};

}  // namespace testsupport
