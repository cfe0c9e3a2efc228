// A separate process that holds a database's write lock for as long as this object lives.
#pragma once
#include <string>

#include "tests/support/HolderProcess.h"

namespace testsupport {

class DbLockHolder : public HolderProcess {
 public:
  // Starts the holder on `database` and waits until it holds the lock; held() tells whether it does.
  explicit DbLockHolder(const std::string& database) : HolderProcess(TULMO_DB_LOCK_HOLDER, {database}) {}
};

}  // namespace testsupport
