// A separate process that holds a database's write lock for as long as this object lives.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace testsupport {

class DbLockHolder {
 public:
  // Starts the holder on `database` and waits until it holds the lock; held() tells whether it does.
  explicit DbLockHolder(const std::string& database) {
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) return;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
      close(toChild[0]), close(toChild[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    std::string program = TULMO_DB_LOCK_HOLDER;
    char* argv[] = {program.data(), const_cast<char*>(database.c_str()), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    char said[5] = {};
    std::size_t got = 0;
    while (pid_ > 0 && got < 4) {
      const ssize_t n = read(fromChild[0], said + got, 4 - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    close(fromChild[0]);
    held_ = std::string(said) == "held";
  }
  ~DbLockHolder() { Release(); }
  DbLockHolder(const DbLockHolder&) = delete;
  DbLockHolder& operator=(const DbLockHolder&) = delete;

  bool held() const { return held_; }
  // Closes the holder's input, so it gives the lock back and ends; waits for that.
  void Release() {
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
    held_ = false;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  bool held_ = false;
};

}  // namespace testsupport
