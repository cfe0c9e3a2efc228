// A folder on a read-only file system, for tests of what the program says when it cannot write
// there. Needs root and mount namespaces; the mount is seen by one process only.
#pragma once
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace testsupport {

// For a forked child only (a death test's): gives this process a mount namespace of its own in
// which `folder` is mounted read-only, and enters the current folder again, so that names relative
// to it go through that mount. False where this cannot be done here.
inline bool MountReadOnlyHere(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec || ::unshare(CLONE_NEWNS) != 0) return false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return false;
  return ::chdir(here.c_str()) == 0;
}

// Whether MountReadOnlyHere works on this machine, tried in a child process.
inline bool CanMountReadOnly(const std::filesystem::path& folder) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) ::_exit(MountReadOnlyHere(folder) && ::access(folder.c_str(), W_OK) != 0 ? 0 : 1);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
