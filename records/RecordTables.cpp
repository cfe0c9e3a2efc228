// Each table's name, and its rows for the lists: all of them, one by id, and deleting one by id.
#include "records/RecordTables.h"

#include "platform/dao/Dao.h"
#include "runtime/Guard.h"
#include "runtime/Variant.h"
#include "runtime/VbError.h"
#include "services/DAOSupport.h"
#include "records/RecordSupport.h"
#include "records/AdvancedDetail.h"
#include "records/Compounds.h"
#include "records/Corvix.h"
#include "records/Emission.h"
#include "records/Environment.h"
#include "records/Run.h"

namespace records {

// The returned names are also the ones ListRows and StoredRow look up in dao::ScenarioLayout; a
// value outside the six enumerators falls past the switch and gets the empty text.
const char* TableName(RecordTable table) {
  switch (table) {
    case RecordTable::Compounds: return "Compounds";
    case RecordTable::Corvix: return "Corvix";
    case RecordTable::Emission: return "Emission";
    case RecordTable::AdvancedDetail: return "AdvancedDetail";
    case RecordTable::Environment: return "Environment";
    case RecordTable::Run: return "Run";
  }
  return "";
}

std::unique_ptr<dao::Recordset> AllRows(RecordTable table) {
  switch (table) {
    case RecordTable::Compounds: return Compounds().GetAll();
    case RecordTable::Corvix: return Corvix().GetAll();
    case RecordTable::Emission: return Emission().GetAll();
    case RecordTable::AdvancedDetail: return AdvancedDetail().GetAll();
    case RecordTable::Environment: return Environment().GetAll();
    case RecordTable::Run: return ::Run().GetAll();
  }
  return nullptr;
}

// count is cleared first and set only at the end of the guarded block, so a failure reported by
// the guard leaves a null recordset and a count of 0.
std::unique_ptr<dao::Recordset> ListRows(RecordTable table, const std::vector<int>& columns, int limit, int64_t& count) {
  std::unique_ptr<dao::Recordset> rs;
  count = 0;
  const std::string name = TableName(table);
  vb::Guard(name, "GetAll", [&] {
    // Only the compounds are read from Compounds::Source(); every other table is read from
    // gDatabase.
    dao::Database& db = records::ops::Db(table == RecordTable::Compounds ? Compounds::Source() : gDatabase);
    const dao::TableLayout* layout = nullptr;
    // The loop does not stop at a match, so the last layout with the name is the one used.
    for (const dao::TableLayout& t : dao::ScenarioLayout())
      if (t.name == name) layout = &t;
    if (!layout) vb::Raise(vb::kProgrammingError, "", "Programming error. Unknown table.");
    std::string select;
    // The entries of `columns` index the layout with at(), so an index past its last column raises
    // instead of reading outside it.
    for (int c : columns) select += (select.empty() ? "" : ", ") + layout->columns.at(static_cast<std::size_t>(c));
    // The count covers every row whatever the limit: with limit 50 over a table of 120 rows, rs
    // holds 50 rows and count becomes 120.
    const int64_t all = vb::CLng(db.OpenRecordset("SELECT COUNT(*) FROM [" + name + "]")->Fields(0));
    rs = db.OpenRecordset("SELECT " + select + " FROM [" + name + "]" +
                          (limit > 0 ? " LIMIT " + std::to_string(limit) : std::string()));
    count = all;
  });
  return rs;
}

// Only the key filter is given; the absent data filters are left out of the statement.
std::unique_ptr<dao::Recordset> RowById(RecordTable table, int32_t id) {
  const vb::Variant key(id);
  switch (table) {
    case RecordTable::Compounds: return Compounds().GetAll({.vlngCmpid = key});
    case RecordTable::Corvix: return Corvix().GetAll({.vlngCorvixid = key});
    case RecordTable::Emission: return Emission().GetAll({.vlngEmissionid = key});
    case RecordTable::AdvancedDetail: return AdvancedDetail().GetAll({.vlngAdvancedID = key});
    case RecordTable::Environment: return Environment().GetAll({.vlngId = key});
    case RecordTable::Run: return ::Run().GetAll({.vlngRunid = key});
  }
  return nullptr;
}

// No guard here, so errors go to the caller. Every layout column is selected, and the filter is on
// the first one, which is taken to be the key.
std::optional<std::vector<vb::Variant>> StoredRow(RecordTable table, int32_t id) {
  const std::string name = TableName(table);
  const dao::TableLayout* layout = nullptr;
  for (const dao::TableLayout& t : dao::ScenarioLayout())
    if (t.name == name) layout = &t;
  if (!layout) vb::Raise(vb::kProgrammingError, "", "Programming error. Unknown table.");
  std::string select;
  for (const std::string& c : layout->columns) select += (select.empty() ? "" : ", ") + c;
  std::unique_ptr<dao::Recordset> rs = records::ops::Db(gDatabase).OpenRecordset(
      "SELECT " + select + " FROM [" + name + "] WHERE " + layout->columns.front() + " = " + std::to_string(id));
  // An empty result, with Bof or Eof set, means no row has the id.
  if (rs->Bof() || rs->Eof()) return std::nullopt;
  std::vector<vb::Variant> row;
  // Fields are copied as they come, so a Null stays Null rather than becoming the column's marker.
  for (int i = 0; i < rs->FieldCount(); ++i) row.push_back(rs->Fields(i));
  return row;
}

// The table's record class does the deleting and the reporting; for Run this also removes the
// run's files.
bool DeleteById(RecordTable table, int32_t id) {
  const vb::Variant key(id);
  switch (table) {
    case RecordTable::Compounds: return Compounds().Delete(key);
    case RecordTable::Corvix: return Corvix().Delete(key);
    case RecordTable::Emission: return Emission().Delete(key);
    case RecordTable::AdvancedDetail: return AdvancedDetail().Delete(key);
    case RecordTable::Environment: return Environment().Delete(key);
    case RecordTable::Run: return ::Run().Delete(key);
  }
  return false;
}

}  // namespace records
