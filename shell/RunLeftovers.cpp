// Start-up's clean-up of run map leftovers: only names the program itself gives ("<id>.map",
// "<id>.map.tmp"), and a map only when no stored run can own it.
#include "shell/RunLeftovers.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/dao/Dao.h"
#include "runtime/Guard.h"
#include "runtime/Variant.h"
#include "services/DAOSupport.h"

namespace RunLeftovers {
namespace {

namespace fs = std::filesystem;

// The highest RunID stored (0 without runs), or nothing when the table cannot be read.
std::optional<int64_t> HighestRunId() {
  if (!gDatabase || !gDatabase->IsOpen()) return std::nullopt;
  std::optional<int64_t> highest;
  if (!vb::Try([&] {
        auto rs = gDatabase->OpenRecordset("SELECT MAX(RunID) AS MAX_ID FROM Run");
        const vb::Variant max = rs->Fields("MAX_ID");
        highest = max.IsNull() ? 0 : static_cast<int64_t>(vb::CDbl(max));
      })) {
    vb::Err().Clear();
    return std::nullopt;
  }
  return highest;
}

// The id of a name made of the decimal text of an id (as the program writes it) and `suffix`.
std::optional<int64_t> IdOf(const std::string& name, const std::string& suffix) {
  if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::nullopt;
  const std::string digits = name.substr(0, name.size() - suffix.size());
  if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoll(digits);
}

}  // namespace

void Remove() {
  const std::optional<int64_t> highest = HighestRunId();
  if (!highest) return;
  std::error_code ec;
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entry;
    if (!it->is_regular_file(entry) || it->is_symlink(entry)) continue;
    const std::string name = it->path().filename().string();
    const std::optional<int64_t> map = IdOf(name, ".map");
    if (IdOf(name, ".map.tmp") || (map && *map > *highest)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

}  // namespace RunLeftovers
