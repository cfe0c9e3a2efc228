// The estuaries' table description, with the few column terms the table spells its own way, and
// its operations over the shared SQL builders.
#include "records/Environment.h"

#include <string_view>

#include "runtime/Guard.h"
#include "services/DAOSupport.h"

namespace {

// The table spells a few terms in its own way: no blank before "=", and FocSed in filters.
struct Spelling {
  // An empty term keeps the shared default spelling, since FilterTerm and SetTerm fall back to it
  // when a column's own term is empty.
  std::string_view column, filterTerm, setTerm;
};
// For example Silt1 filters as " Environment.Silt1= " instead of the default " Environment.Silt1 =
// "; the FOCSed columns are matched by their exact column name but filter under the spelling
// FocSed.
constexpr Spelling kSpellings[] = {
    {"Silt1", " Environment.Silt1= ", " Silt1= "},
    {"FOCSed2", " Environment.FocSed2 = ", ""},
    {"FOCSed3", " Environment.FocSed3 = ", ""},
    {"FOCSed4", " Environment.FocSed4 = ", ""},
    {"EnvMarineLength", "", " EnvMarineLength= "},
    {"EnvMarineWidth", "", " EnvMarineWidth= "},
    {"EnvMarineDepth", "", " EnvMarineDepth= "},
    {"EnvMarineCurrent", "", " EnvMarineCurrent= "},
    {"ThickLayer1", "", " ThickLayer1= "},
    {"ThickLayer2", "", " ThickLayer2= "},
    {"ThickLayer3", "", " ThickLayer3= "},
    {"ThickLayer4", "", " ThickLayer4= "},
};

std::array<records::Column, Environment::kColumns> MakeColumns() {
  std::array<records::Column, Environment::kColumns> columns{{TULMO_ENVIRONMENT_COLUMNS(TULMO_COLUMN_ENTRY)}};
  // Each column is compared with every spelling; a match overwrites both terms, so an empty term
  // in that entry leaves the default for that side.
  for (records::Column& c : columns)
    for (const Spelling& s : kSpellings)
      if (c.name == s.column) {
        c.filterTerm = s.filterTerm;
        c.setTerm = s.setTerm;
      }
  return columns;
}
// Defined before kTable in this unit, so it is filled by the time the table description refers to
// it.
const std::array<records::Column, Environment::kColumns> kColumnList = MakeColumns();
// Both read flags are true, so GetAll and GetByKey select Environment.*; ReadByKey reads fields by
// position, so the stored column order must match the list, with ID first.
const records::Table kTable{"Environment", "ID", kColumnList, true, true};

}  // namespace

std::span<const records::Column> Environment::Columns() { return kColumnList; }

std::unique_ptr<dao::Recordset> Environment::GetAll() { return GetAll(Fields{}); }

std::unique_ptr<dao::Recordset> Environment::GetAll(const Fields& filters) {
  auto all = filters.Members();
  return records::ops::GetAll(kTable, filters.vlngId, std::span(all).subspan(1));
}

bool Environment::GetByKey(int32_t vlngId, const Outputs& outputs) {
  return ReadByKey(vlngId, outputs) == records::Lookup::Found;
}

records::Lookup Environment::ReadByKey(int32_t vlngId, const Outputs& outputs) {
  auto out = outputs.Members();
  return records::ops::ReadByKey(kTable, vlngId, out);
}

int32_t Environment::Add(const Values& values, bool vPerformValidation) {
  if (vPerformValidation && !IsValid()) return -1;
  auto data = values.Members();
  return records::ops::Add(kTable, data);
}

bool Environment::Update(const vb::Variant& vlngId, const Values& values) {
  // Unlike Add, no flag can skip the check here.
  if (!IsValid()) return false;
  auto data = values.Members();
  return records::ops::Update(kTable, vlngId, data);
}

bool Environment::Delete(const vb::Variant& vlngId) { return records::ops::Delete(kTable, vlngId); }

bool Environment::IsValid() { return true; }
bool Environment::IsValid(const Fields&) { return true; }
