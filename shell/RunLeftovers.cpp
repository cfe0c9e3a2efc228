// Start-up's clean-up of a run's half-copied map, found from the database's next run id, not by
// reading the folder.
#include "shell/RunLeftovers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "modelrun/RunHold.h"
#include "records/Run.h"

namespace RunLeftovers {

void Remove() {
  // A calculation of another program in this folder (on this database or another) may be keeping
  // its map under that name right now.
  const modTulmo::RunHold folder;
  if (!folder.Held()) return;
  ::Run().WhileNoneRecords([](int32_t next) {
    const std::string half = std::to_string(next) + ".map.tmp";
    // A regular file only; anything else under the name stays.
    struct stat st {};
    if (::lstat(half.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(half.c_str());
  });
}

}  // namespace RunLeftovers
