// Whole-file writes that keep the errno of the call that failed.
#include "engine/FileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

int WriteFully(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write that takes nothing would loop for ever; the system gives no reason for it.
    if (put == 0) return EIO;
    done += static_cast<size_t>(put);
  }
  return 0;
}

int WriteWholeFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  const int error = WriteFully(fd, bytes);
  // Delayed errors (a network or quota-limited disk) surface only at close.
  if (::close(fd) != 0 && error == 0) return errno;
  return error;
}

}  // namespace engine
