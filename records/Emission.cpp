// The emission scenarios' table description and its operations over the shared SQL builders.
#include "records/Emission.h"

#include "runtime/Guard.h"
#include "services/DAOSupport.h"

namespace {

// Built from the column list in table order; the shared operations pair these entries with the
// members of Fields, Values and Outputs by position, so the two lists must stay in step.
const records::Column kColumnList[] = {TULMO_EMISSION_COLUMNS(TULMO_COLUMN_ENTRY)};
// Both read flags are false, so GetAll and GetByKey name the key and then each column instead of
// selecting the whole row.
const records::Table kTable{"Emission", "EmissionID", kColumnList, false, false};

}  // namespace

std::span<const records::Column> Emission::Columns() { return kColumnList; }

std::unique_ptr<dao::Recordset> Emission::GetAll() { return GetAll(Fields{}); }

std::unique_ptr<dao::Recordset> Emission::GetAll(const Fields& filters) {
  auto all = filters.Members();
  // Members() yields the key first; it is passed on its own, and the rest must match the column
  // count or CheckCount raises.
  return records::ops::GetAll(kTable, filters.vlngEmissionid, std::span(all).subspan(1));
}

bool Emission::GetByKey(int32_t vlngEmissionid, const Outputs& outputs) {
  // A missing row and one that could not be read both give false.
  return ReadByKey(vlngEmissionid, outputs) == records::Lookup::Found;
}

records::Lookup Emission::ReadByKey(int32_t vlngEmissionid, const Outputs& outputs) {
  auto out = outputs.Members();
  return records::ops::ReadByKey(kTable, vlngEmissionid, out);
}

int32_t Emission::Add(const Values& values, bool vPerformValidation) {
  if (vPerformValidation && !IsValid()) return -1;
  auto data = values.Members();
  return records::ops::Add(kTable, data);
}

bool Emission::Update(const vb::Variant& vlngEmissionid, const Values& values, bool vPerformValidation) {
  if (vPerformValidation && !IsValid()) return false;
  auto data = values.Members();
  return records::ops::Update(kTable, vlngEmissionid, data);
}

bool Emission::Delete(const vb::Variant& vlngEmissionid) { return records::ops::Delete(kTable, vlngEmissionid); }

bool Emission::IsValid() { return true; }
bool Emission::IsValid(const Fields&) { return true; }
