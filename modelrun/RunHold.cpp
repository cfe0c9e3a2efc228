// The working folder's lock (flock on a file in it) and the check of the records a run read.
#include "modelrun/RunHold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "runtime/Format.h"

namespace modTulmo {
namespace {

// The record as the user knows it from the lists: "The compound 0004 'Cadmium'".
std::string Named(records::RecordTable table, int32_t id, const std::vector<vb::Variant>& row) {
  const std::string description = row.size() > 1 && !row[1].IsNull() ? vb::CStr(row[1]) : std::string();
  switch (table) {
    case records::RecordTable::Compounds:
      return "The compound " + vb::Format(id, PickIdPicture(table)) + " '" + description + "'";
    case records::RecordTable::Emission:
      return "The emission " + vb::Format(id, PickIdPicture(table)) + " '" + description + "'";
    case records::RecordTable::Environment:
      return "The estuary " + vb::Format(id, PickIdPicture(table)) + " '" + description + "'";
    case records::RecordTable::AdvancedDetail: return "The food-chain detail set " + std::to_string(id);
    default: return std::string("The ") + records::TableName(table) + " record " + std::to_string(id);
  }
}

}  // namespace

RunHold::RunHold() {
  // Not passed to the engine's processes: the folder is the program's, and goes with it.
  int fd = ::open(kLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A lock file that is there but cannot be written still locks.
  if (fd < 0) fd = ::open(kLockFile, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  int taken;
  while ((taken = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (taken == 0) {
    fd_ = fd;
    return;
  }
  busy_ = errno == EWOULDBLOCK;
  ::close(fd);
}

RunHold::~RunHold() {
  if (fd_ >= 0) ::close(fd_);  // closing gives the lock back
}

std::string RunHold::BusyText() {
  std::error_code ec;
  const std::string folder = std::filesystem::current_path(ec).string();
  return "Another calculation is running in the working folder '" + folder +
         "'. Calculate again when it has finished.";
}

void RunHold::NoteRecords(const CalcSelectionRecord& ids) {
  noted_.clear();
  const std::pair<records::RecordTable, int32_t> rows[] = {{records::RecordTable::Compounds, ids.CompoundID},
                                                           {records::RecordTable::Emission, ids.EmissionID},
                                                           {records::RecordTable::Environment, ids.EstuaryID},
                                                           {records::RecordTable::AdvancedDetail, 1}};
  for (const auto& [table, id] : rows) noted_.push_back({table, id, records::StoredRow(table, id)});
}

std::string RunHold::RecordsChanged() const {
  for (const Noted& n : noted_) {
    if (!n.row) continue;  // a run never starts without its records
    const std::optional<std::vector<vb::Variant>> now = records::StoredRow(n.table, n.id);
    if (now == n.row) continue;
    return Named(n.table, n.id, *n.row) + " was " + (now ? "changed" : "deleted") +
           " while the calculation ran. No run was recorded; calculate again.";
  }
  return {};
}

}  // namespace modTulmo
