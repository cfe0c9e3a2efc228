// Start-up's clean-up of run map leftovers: the two names a stopped recording can leave, found
// from the database's next run id, not by reading the folder.
#include "shell/RunLeftovers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/dao/Dao.h"
#include "runtime/Guard.h"
#include "runtime/Variant.h"
#include "services/DAOSupport.h"

namespace RunLeftovers {
namespace {

// The id the next Run row gets: above the highest id stored and above the highest ever handed out
// (the table counts ids it gave to runs deleted since). Nothing when the table cannot be read.
std::optional<int64_t> NextRunId() {
  if (!gDatabase || !gDatabase->IsOpen()) return std::nullopt;
  std::optional<int64_t> next;
  if (!vb::Try([&] {
        int64_t last = 0;
        auto largest = [&](const std::string& query) {
          auto rs = gDatabase->OpenRecordset(query);
          if (rs->Eof()) return;
          const vb::Variant v = rs->Fields(0);
          if (!v.IsNull()) last = std::max(last, static_cast<int64_t>(vb::CDbl(v)));
        };
        largest("SELECT MAX(RunID) FROM Run");
        if (gDatabase->HasTable("sqlite_sequence")) largest("SELECT seq FROM sqlite_sequence WHERE name = 'Run'");
        next = last + 1;
      })) {
    vb::Err().Clear();
    return std::nullopt;
  }
  return next;
}

// Removes a regular file of that name; anything else under it stays.
void RemoveFile(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(name.c_str());
}

}  // namespace

void Remove() {
  const std::optional<int64_t> next = NextRunId();
  if (!next) return;
  const std::string map = std::to_string(*next) + ".map";
  RemoveFile(map + ".tmp");
  RemoveFile(map);
}

}  // namespace RunLeftovers
