// The compounds' table description and its operations; GetAll also reads the import database.
#include "records/Compounds.h"

#include "runtime/Guard.h"
#include "services/DAOSupport.h"

namespace {

// One entry per data column, in table order, built from the column macro; CmpID is kept apart as
// the key.
const records::Column kColumnList[] = {TULMO_COMPOUNDS_COLUMNS(TULMO_COLUMN_ENTRY)};
const records::Table kTable{"Compounds", "CmpID", kColumnList, false, false};

}  // namespace

std::span<const records::Column> Compounds::Columns() { return kColumnList; }

std::unique_ptr<dao::Recordset> Compounds::GetAll() { return GetAll(Fields{}); }

// The flag is read and lowered in one step, so only the first call after raising gblnImport gets
// gImportDatabase. For example: raise the flag, GetAll reads the import database, and the next
// GetAll reads gDatabase again.
std::shared_ptr<dao::Database> Compounds::Source() {
  // One reading takes the import database; the flag is down again whatever happens next.
  const bool fromImport = gblnImport;
  // Lowered before anything can fail, so a failed reading still leaves the flag down.
  gblnImport = false;
  return fromImport ? gImportDatabase : gDatabase;
}

// Unlike the other tables, the SQL text is built here and opened on the database Source chose,
// inside vb::Guard under the names "Compounds" and "GetAll"; if the guard stops a failure, rs
// stays null.
std::unique_ptr<dao::Recordset> Compounds::GetAll(const Fields& filters) {
  std::unique_ptr<dao::Recordset> rs;
  vb::Guard("Compounds", "GetAll", [&] {
    // Source is called first inside the guard, so the flag is cleared even when building or
    // opening fails afterwards.
    const std::shared_ptr<dao::Database> db = Source();
    auto all = filters.Members();
    std::string text = records::sql::GetAll(kTable, filters.vlngCmpid, std::span(all).subspan(1));
    rs = records::ops::Db(db).OpenRecordset(text);
  });
  return rs;
}

bool Compounds::GetByKey(int32_t vlngCmpid, const Outputs& outputs) {
  return ReadByKey(vlngCmpid, outputs) == records::Lookup::Found;
}

// Goes straight to records::ops::ReadByKey without calling Source, so gblnImport is neither read
// nor cleared here.
records::Lookup Compounds::ReadByKey(int32_t vlngCmpid, const Outputs& outputs) {
  auto out = outputs.Members();
  return records::ops::ReadByKey(kTable, vlngCmpid, out);
}

// IsValid always passes, so a -1 can come only from records::ops::Add.
int32_t Compounds::Add(const Values& values, bool vPerformValidation) {
  if (vPerformValidation && !IsValid()) return -1;
  auto data = values.Members();
  return records::ops::Add(kTable, data);
}

bool Compounds::Update(const vb::Variant& vlngCmpid, const Values& values, bool vPerformValidation) {
  if (vPerformValidation && !IsValid()) return false;
  auto data = values.Members();
  return records::ops::Update(kTable, vlngCmpid, data);
}

bool Compounds::Delete(const vb::Variant& vlngCmpid) { return records::ops::Delete(kTable, vlngCmpid); }

bool Compounds::IsValid() { return true; }
bool Compounds::IsValid(const Fields&) { return true; }
