// The write lock: BEGIN IMMEDIATE on the open database, with or without the connection's wait.
#include "records/WriteLock.h"

#include <string>

#include "platform/dao/Dao.h"
#include "records/RecordSupport.h"
#include "runtime/Guard.h"
#include "runtime/Variant.h"
#include "runtime/VbError.h"
#include "services/DAOSupport.h"

namespace records {

Locked UnderWriteLock(LockWait wait, const std::function<bool(dao::Database&)>& body) {
  dao::Database* db = nullptr;
  int32_t waited = -1;  // the connection's own wait for a lock, given back after
  bool held = false, keep = false, committed = false;
  const bool ran = vb::Try([&] {
    db = &ops::Db(gDatabase);
    if (wait == LockWait::None) {
      waited = vb::CLng(db->OpenRecordset("PRAGMA busy_timeout")->Fields(0));
      // Asked without waiting: a start must not stand still behind another program's recording.
      db->OpenRecordset("PRAGMA busy_timeout = 0");
    }
    db->Execute("BEGIN IMMEDIATE");
    held = true;
    if (waited >= 0) db->OpenRecordset("PRAGMA busy_timeout = " + std::to_string(waited));
    waited = -1;
    keep = body(*db);
    if (keep) {
      db->Execute("COMMIT");
      committed = true;
    }
  });
  // What went wrong stays pending while the lock is given back and the wait restored.
  const vb::ErrObject failure = vb::Err();
  if (db && db->InTransaction()) vb::Try([&] { db->Execute("ROLLBACK"); });
  if (db && waited >= 0) vb::Try([&] { db->OpenRecordset("PRAGMA busy_timeout = " + std::to_string(waited)); });
  vb::Err().Clear();
  if (ran) return committed ? Locked::Committed : Locked::RolledBack;
  if (!held && wait == LockWait::None && failure.Number == dao::kErrLocked) return Locked::Busy;
  vb::Err() = failure;
  return Locked::Failed;
}

}  // namespace records
