// The runs' table description and its operations; deleting a run also removes its files.
#include "records/Run.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "records/RecordChanges.h"
#include "records/WriteLock.h"
#include "runtime/Files.h"
#include "runtime/Guard.h"
#include "runtime/Variant.h"
#include "runtime/VbError.h"
#include "services/DAOSupport.h"

namespace {

// One Column per X entry of TULMO_RUN_COLUMNS, in table order, with no special filter or set
// terms.
const records::Column kColumnList[] = {TULMO_RUN_COLUMNS(TULMO_COLUMN_ENTRY)};
// wholeRowGetAll is true, so GetAll reads the whole row ("SELECT T.* FROM [Run] T"); GetByKey does
// not.
const records::Table kTable{"Run", "RunID", kColumnList, true, false};

}  // namespace

std::span<const records::Column> Run::Columns() { return kColumnList; }

std::unique_ptr<dao::Recordset> Run::GetAll() { return GetAll(Fields{}); }

// Members() puts the key first, then the data columns; subspan(1) drops the key so the data lines
// up with kColumnList, and the key is passed on its own.
std::unique_ptr<dao::Recordset> Run::GetAll(const Fields& filters) {
  auto all = filters.Members();
  return records::ops::GetAll(kTable, filters.vlngRunid, std::span(all).subspan(1));
}

namespace {
// value stays -1 when the guard reports a failure; a Null result becomes 0, so MAX(RunID) over an
// empty table gives 0.
int32_t ScalarOf(const char* procedure, const std::string& sql) {
  int32_t value = -1;
  vb::Guard("Run", procedure, [&] {
    std::unique_ptr<dao::Recordset> rs = records::ops::Db(gDatabase).OpenRecordset(sql);
    vb::Variant v = rs->Fields(0);
    value = v.IsNull() ? 0 : vb::CLng(v);
  });
  return value;
}

// The id the next Add gets, read from `db`; raises on a failure.
int32_t QueryNextId(dao::Database& db) {
  const int64_t next = records::NextKey(db, kTable);
  // NextKey returns a 64-bit value; one past the 32-bit range raises 6 instead of being narrowed.
  if (next > std::numeric_limits<int32_t>::max()) vb::Raise(6);
  return static_cast<int32_t>(next);
}
}  // namespace

bool Run::WhileNoneRecords(const std::function<void(int32_t next)>& tidy) {
  if (!gDatabase || !gDatabase->IsOpen()) return false;
  bool done = false;
  // LockWait::None means the call does not wait; done turns true only after tidy has returned.
  records::UnderWriteLock(records::LockWait::None, [&](dao::Database& db) {
    tidy(QueryNextId(db));
    done = true;
    return false;
  });
  // Any error from the lock, the id query or tidy is cleared, so the call says nothing.
  vb::Err().Clear();
  return done;
}

int32_t Run::Count() { return ScalarOf("Count", "SELECT COUNT(*) FROM Run"); }
int32_t Run::HighestId() { return ScalarOf("HighestId", "SELECT MAX(RunID) FROM Run"); }
dao::Database::ChangeMark Run::Mark() {
  dao::Database::ChangeMark mark;
  // A failure is cleared and the default mark is returned in its place.
  if (!vb::Try([&] { mark = records::ops::Db(gDatabase).Mark(); })) {
    vb::Err().Clear();
    return {};
  }
  return mark;
}

// EXISTS gives 0 or 1, and ScalarOf gives -1 on a failure, so a failure also reads as False.
bool Run::Any() { return ScalarOf("Any", "SELECT EXISTS (SELECT 1 FROM Run)") > 0; }

std::unique_ptr<dao::Recordset> Run::GetNewest(int32_t limit) {
  std::unique_ptr<dao::Recordset> rs;
  vb::Guard("Run", "GetNewest", [&] {
    // The inner query takes the newest runs by descending id and the outer one puts them back in
    // ascending order: for ids 1 to 10 and a limit of 3, the inner gives 10, 9, 8 and the result
    // is 8, 9, 10.
    rs = records::ops::Db(gDatabase).OpenRecordset(
        "SELECT RunID, RunDescription FROM (SELECT RunID, RunDescription FROM Run ORDER BY RunID DESC LIMIT " +
        std::to_string(limit < 0 ? 0 : limit) + ") ORDER BY RunID");
  });
  return rs;
}

bool Run::GetByKey(int32_t vlngRunid, const Outputs& outputs) {
  // Missing and Unreadable both give False.
  return ReadByKey(vlngRunid, outputs) == records::Lookup::Found;
}

records::Lookup Run::ReadByKey(int32_t vlngRunid, const Outputs& outputs) {
  auto out = outputs.Members();
  return records::ops::ReadByKey(kTable, vlngRunid, out);
}

int32_t Run::Add(const Values& values, bool vPerformValidation) {
  if (vPerformValidation && !IsValid()) return -1;
  auto data = values.Members();
  return records::ops::Add(kTable, data);
}

// There is no validation step, and AddRow raises instead of reporting.
int32_t Run::Record(const Values& values) {
  auto data = values.Members();
  return records::ops::AddRow(kTable, data);
}

bool Run::Update(const vb::Variant& vlngRunid, const Values& values, bool vPerformValidation) {
  if (vPerformValidation && !IsValid()) return false;
  auto data = values.Members();
  return records::ops::Update(kTable, vlngRunid, data);
}

bool Run::Delete(const vb::Variant& vlngRunid) {
  bool done = false;
  vb::Guard("Run", "Delete", [&] {
    // Converting the key first means a key that is no number raises before anything is deleted;
    // the same text names the files.
    std::string id = records::sql::KeyText(vlngRunid);
    dao::Database& db = records::ops::Db(gDatabase);
    db.Execute(records::sql::Delete(kTable, vlngRunid));
    // The change is announced only when a row went, but the files are tried even when no row had
    // the key.
    if (db.RecordsAffected() > 0) records::Announce(records::RecordTable::Run, vb::CLng(vlngRunid), records::Change::Deleted);
    // Every file is tried; the first one that resists is the one reported.
    std::optional<vb::VbError> first;
    for (const char* suffix : {".map", "-stat.txt", "-report.txt"}) {
      std::string name = id + suffix;
      if (!vb::FileExists(name)) continue;
      try {
        vb::Kill(name);
      } catch (const vb::VbError& e) {
        // Only the first failure is kept; later ones are dropped, but their files are still tried.
        if (!first) first = e;
      } catch (const std::exception& e) {
        if (!first) first = vb::ToVbError(e);
      }
    }
    // Throwing inside the guard reports the error under "Run"/"Delete" and leaves done False, even
    // though the row itself is already deleted.
    if (first) throw *first;
    done = true;
  });
  return done;
}

bool Run::IsValid() { return true; }
bool Run::IsValid(const Fields&) { return true; }
