// The food-chain detail sets' table description and its operations over the shared SQL builders.
#include "records/AdvancedDetail.h"

#include "runtime/Guard.h"
#include "services/DAOSupport.h"

namespace {

// Expanded from the column macro: one entry per data column, in table order; the key column is not
// among them.
const records::Column kColumnList[] = {TULMO_ADVANCEDDETAIL_COLUMNS(TULMO_COLUMN_ENTRY)};
const records::Table kTable{"AdvancedDetail", "AdvancedID", kColumnList, false, false};

}  // namespace

std::span<const records::Column> AdvancedDetail::Columns() { return kColumnList; }

std::unique_ptr<dao::Recordset> AdvancedDetail::GetAll() { return GetAll(Fields{}); }

// Members() starts with the key filter, which is passed on separately as vlngAdvancedID;
// subspan(1) leaves only the data-column filters. With Fields{} no filter is set, so every row
// comes back.
std::unique_ptr<dao::Recordset> AdvancedDetail::GetAll(const Fields& filters) {
  auto all = filters.Members();
  return records::ops::GetAll(kTable, filters.vlngAdvancedID, std::span(all).subspan(1));
}

// Collapses the lookup to a yes or no: a missing row and one that could not be read both give
// false.
bool AdvancedDetail::GetByKey(int32_t vlngAdvancedID, const Outputs& outputs) {
  return ReadByKey(vlngAdvancedID, outputs) == records::Lookup::Found;
}

records::Lookup AdvancedDetail::ReadByKey(int32_t vlngAdvancedID, const Outputs& outputs) {
  auto out = outputs.Members();
  return records::ops::ReadByKey(kTable, vlngAdvancedID, out);
}

// IsValid accepts everything here, so validation never causes the -1; only records::ops::Add can
// return it.
int32_t AdvancedDetail::Add(const Values& values, bool vPerformValidation) {
  if (vPerformValidation && !IsValid()) return -1;
  auto data = values.Members();
  return records::ops::Add(kTable, data);
}

bool AdvancedDetail::Update(const vb::Variant& vlngAdvancedID, const Values& values, bool vPerformValidation) {
  if (vPerformValidation && !IsValid()) return false;
  auto data = values.Members();
  return records::ops::Update(kTable, vlngAdvancedID, data);
}

// Takes the key as a Variant, like Update, so the caller's value goes to records::ops::Delete as
// it is.
bool AdvancedDetail::Delete(const vb::Variant& vlngAdvancedID) { return records::ops::Delete(kTable, vlngAdvancedID); }

// Both overloads return true; the Fields one ignores its argument.
bool AdvancedDetail::IsValid() { return true; }
bool AdvancedDetail::IsValid(const Fields&) { return true; }
