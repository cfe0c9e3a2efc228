// The queries whether any run names a compound, emission or estuary, and the refusal texts.
#include "records/RunUse.h"

#include <memory>

#include "records/RecordSupport.h"
#include "runtime/Guard.h"
#include "runtime/Variant.h"
#include "services/DAOSupport.h"

namespace {

const char* ColumnName(RunColumn column) {
  switch (column) {
    case RunColumn::EnvirID: return "EnvirID";
    case RunColumn::CompoundID: return "CompoundID";
    case RunColumn::EmisID: return "EmisID";
  }
  return "CompoundID";
}

// Rows of the runs' column, read as the record class reads the table: reported under "Run" and
// null on a failure.
std::unique_ptr<dao::Recordset> RunColumnRows(const std::string& sql) {
  std::unique_ptr<dao::Recordset> rs;
  vb::Guard("Run", "GetAll", [&] { rs = records::ops::Db(gDatabase).OpenRecordset(sql); });
  return rs;
}

// A number names the id (the query found it so); a text names it when it reads as that number and
// raises 13 when it reads as none, as the whole table's reading did.
bool Names(const dao::Recordset& rs, int32_t id) {
  const std::string type = vb::CStr(rs.Fields(0));
  if (type == "integer" || type == "real") return true;
  return vb::CDbl(rs.Fields(1)) == static_cast<double>(id);
}

}  // namespace

bool UsedByRun(RunColumn column, int32_t id) {
  // The database compares the numbers, stored as integer or real alike, and stops at the first run
  // that names the id; a Null equals nothing. A text is met in the runs' order, as before: every
  // text and blob sorts at or above '' and every number below it, a cheaper test than typeof.
  const std::string name = ColumnName(column);
  const std::string query = "SELECT typeof(" + name + "), " + name + " FROM Run WHERE " + name + " = " +
                            std::to_string(id) + " OR " + name + " >= ''";
  std::unique_ptr<dao::Recordset> rs = RunColumnRows(query + " LIMIT 1");
  if (!rs) return true;
  if (!blnDataReturned(rs)) return false;
  rs->MoveFirst();
  if (Names(*rs, id)) return true;
  // A text that reads as another number came first (a column that keeps numbers as typed): the rest.
  rs = RunColumnRows(query + " ORDER BY RunID");
  if (!rs) return true;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
    if (Names(*rs, id)) return true;
  return false;
}

bool GenericEstuaryType(const std::string& type) { return type == "default" || type == "defaultavg"; }

std::string EditRefusal(RunColumn column, int32_t id) {
  const std::string n = std::to_string(id);
  switch (column) {
    case RunColumn::CompoundID:
      return "Compound " + n +
             " already used in run. Please delete the run first, before you update this compound\r"
             "or copy the compound and then edit the copy";
    case RunColumn::EmisID:
      return "Emission " + n +
             " already used in run. You can not change this data unless you delete the run first\r"
             "or copy the emission and then edit the copy";
    case RunColumn::EnvirID: break;
  }
  return "Environment already used in run. Please remove run before you remove or update this record\r"
         "or copy the estuary and then edit the copy.";
}
