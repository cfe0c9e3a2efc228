// What one calculation owns from its first engine file until its run is recorded or refused: the
// working folder, held against every other calculation, and the records it read, on which alone
// its run may be recorded.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "modelrun/modTulmo.h"
#include "records/RecordTables.h"
#include "runtime/Variant.h"

namespace modTulmo {

class RunHold {
 public:
  // The file in the working folder whose lock is the folder's. The engine's files have fixed
  // names, so one calculation at a time may use a folder, whichever program or database it is of.
  static constexpr const char* kLockFile = "tulmo-run.lock";

  // Takes the working folder (the current directory) without waiting. The lock is an advisory one
  // on kLockFile, which the system gives back when the program ends, however it ends.
  RunHold();
  ~RunHold();
  RunHold(const RunHold&) = delete;
  RunHold& operator=(const RunHold&) = delete;

  // This calculation holds the folder.
  bool Held() const { return fd_ >= 0; }
  // Another calculation holds it. A folder where the lock file cannot be made or opened is neither
  // held nor busy: nothing can be written there, which the run's first file says.
  bool Busy() const { return busy_; }
  // What a calculation refused for a busy folder says.
  static std::string BusyText();

  // Notes the rows the run reads as they are stored now: the picked compound, emission and estuary,
  // and the food-chain detail set 1. Raises as the database does.
  void NoteRecords(const CalcSelectionRecord& ids);
  // Inside the transaction that records the run, under the database's write lock: empty when every
  // row noted is still there and holds what it held, else the sentence that names the first one
  // deleted or changed. Raises as the database does.
  std::string RecordsChanged() const;

 private:
  struct Noted {
    records::RecordTable table;
    int32_t id;
    std::optional<std::vector<vb::Variant>> row;
  };
  int fd_ = -1;
  bool busy_ = false;
  std::vector<Noted> noted_;
};

}  // namespace modTulmo
