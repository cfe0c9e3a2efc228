// The engine settings' table description and its operations over the shared SQL builders.
#include "records/Corvix.h"

#include "runtime/Guard.h"
#include "services/DAOSupport.h"

namespace {

// Expanded from the column macro in table order; CorvixID, the key, is not in the list.
const records::Column kColumnList[] = {TULMO_CORVIX_COLUMNS(TULMO_COLUMN_ENTRY)};
const records::Table kTable{"Corvix", "CorvixID", kColumnList, false, false};

}  // namespace

std::span<const records::Column> Corvix::Columns() { return kColumnList; }

std::unique_ptr<dao::Recordset> Corvix::GetAll() { return GetAll(Fields{}); }

// The first member is the key filter, handed over on its own as vlngCorvixid; subspan(1) keeps the
// data-column filters. An empty Fields reads every row.
std::unique_ptr<dao::Recordset> Corvix::GetAll(const Fields& filters) {
  auto all = filters.Members();
  return records::ops::GetAll(kTable, filters.vlngCorvixid, std::span(all).subspan(1));
}

// A missing row and an unreadable one both give false; ReadByKey tells them apart.
bool Corvix::GetByKey(int32_t vlngCorvixid, const Outputs& outputs) {
  return ReadByKey(vlngCorvixid, outputs) == records::Lookup::Found;
}

records::Lookup Corvix::ReadByKey(int32_t vlngCorvixid, const Outputs& outputs) {
  auto out = outputs.Members();
  return records::ops::ReadByKey(kTable, vlngCorvixid, out);
}

// With IsValid always true, validation never rejects, and -1 comes only from records::ops::Add.
int32_t Corvix::Add(const Values& values, bool vPerformValidation) {
  if (vPerformValidation && !IsValid()) return -1;
  auto data = values.Members();
  return records::ops::Add(kTable, data);
}

// False either when no row has the key or when records::ops::Update fails; IsValid never causes
// it.
bool Corvix::Update(const vb::Variant& vlngCorvixid, const Values& values, bool vPerformValidation) {
  if (vPerformValidation && !IsValid()) return false;
  auto data = values.Members();
  return records::ops::Update(kTable, vlngCorvixid, data);
}

bool Corvix::Delete(const vb::Variant& vlngCorvixid) { return records::ops::Delete(kTable, vlngCorvixid); }

// Both overloads accept everything; the Fields overload ignores what it is given.
bool Corvix::IsValid() { return true; }
bool Corvix::IsValid(const Fields&) { return true; }
