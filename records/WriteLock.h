// The database's write lock, taken one way by everyone who needs it: the transaction that records
// a run, and the start-up clean-up that must know that no recording is under way.
#pragma once
#include <functional>

namespace dao {
class Database;
}

namespace records {

// Whether to wait for another program that holds the lock, as long as a save waits, or not at all.
enum class LockWait { AsASave, None };

// What became of a body run under the write lock.
enum class Locked {
  Committed,   // the body kept its changes and they are stored
  RolledBack,  // the body dropped its changes (or only looked): nothing changed
  Busy,        // another program held the lock and the caller did not wait: the body did not run
  Failed,      // the lock could not be taken, the body raised or the commit failed: nothing changed
};

// Takes the open database's write lock in a transaction of its own, runs `body` in it and commits
// when the body returns true, rolls back when it returns false or raises. Nothing other programs
// record can come between what the body reads and what it writes. Shows nothing: after Failed the
// error is pending in vb::Err() for the caller to say in its own words; after Busy it is cleared.
// The connection's wait for locks is as before afterwards.
Locked UnderWriteLock(LockWait wait, const std::function<bool(dao::Database&)>& body);

}  // namespace records
