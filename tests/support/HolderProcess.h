// Another program that holds something (a database's write lock, a working folder) for as long as
// this object lives: started as a separate process, which says in one word whether it holds it.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testsupport {

class HolderProcess {
 public:
  // Starts `program` with `args` in the current folder and waits for its first word (four letters).
  HolderProcess(const std::string& program, const std::vector<std::string>& args) {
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
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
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
    said_ = said;
  }
  ~HolderProcess() { Release(); }
  HolderProcess(const HolderProcess&) = delete;
  HolderProcess& operator=(const HolderProcess&) = delete;

  // Its first word: "held", or what it met instead ("busy").
  const std::string& said() const { return said_; }
  bool held() const { return said_ == "held"; }
  // Closes the holder's input, so it gives back what it holds and ends; waits for that.
  void Release() {
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
    said_.clear();
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  std::string said_;
};

}  // namespace testsupport
