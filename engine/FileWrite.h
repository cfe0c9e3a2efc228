// Whole-file writes through the system calls, so a failed write, flush or close reports the
// system's own reason (a full disk, a quota) instead of a stream's bare failure flag.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Writes all of `bytes` to an open descriptor, retrying short writes and interrupts.
// 0, or the errno of the failed write.
int WriteFully(int fd, std::string_view bytes);

// Writes `bytes` as the whole of `path` and closes it: 0, or the errno of the open, write or
// close that failed.
int WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace engine
