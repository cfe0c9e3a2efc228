// The database globals and the SQL text helpers: quoting, dates, and the row and empty checks.
#include "services/DAOSupport.h"

#include <cstdio>

#include "runtime/Guard.h"

namespace DAOSupport {

std::shared_ptr<dao::Workspace> gWorkspace;
std::shared_ptr<dao::Database> gDatabase;
std::shared_ptr<dao::Database> gImportDatabase;
std::unique_ptr<DAOConnect> gDAOConnect;
std::unique_ptr<DAOConnect> gImportDAOConnect;
// Picks which global OpenDatabase fills: true sends the opened database to gImportDatabase, false
// to gDatabase.
bool gblnImport = false;

namespace {
constexpr const char* kModule = "DAOSupport";
}

std::string strQuotes(const vb::Variant& value) {
  std::string result;
  vb::Guard(kModule, "strQuotes", [&] {
    // CStr raises 94 for Null, which the Guard catches, leaving result empty. Each single quote is
    // doubled, so it's becomes it''s.
    const std::string text = vb::CStr(value);
    std::string quoted;
    for (char c : text) {
      quoted += c;
      if (c == '\'') quoted += '\'';
    }
    result = std::move(quoted);
  });
  return result;
}

// A date literal the engine reads whatever the regional date order: ISO text in quotes.
std::string strSQLDate(const vb::Variant& value) {
  std::string result;
  vb::Guard(kModule, "strSQLDate", [&] {
    // An empty string stands for no date and gives an empty SQL literal.
    if (value.IsString() && value.AsString().empty()) {
      result = "''";
      return;
    }
    vb::Date d;
    // A Date passes through CDate for its range check; a string must be an ISO date text, and any
    // other type raises 13.
    if (value.Type() == vb::VarType::Date)
      d = vb::CDate(value);
    else if (!value.IsString() || !vb::ParseDate(value.AsString(), d))
      vb::Raise(13);
    const vb::DateParts p = vb::SplitDate(d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d %02d:%02d:%02d'", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    result = buf;
  });
  return result;
}

bool blnDataReturned(const std::unique_ptr<dao::Recordset>& rs) {
  bool result = false;
  vb::Guard(kModule, "blnDataReturned", [&] {
    if (!rs) return;
    // An empty recordset sits before its first row and past its last at once, so both flags
    // together mean no row.
    result = !(rs->Bof() && rs->Eof());
  });
  return result;
}

bool blnNoRow(std::unique_ptr<dao::Recordset> rs) {
  // A recordset that is not set gives false rather than counting as empty; it is closed either
  // way.
  const bool none = rs && !blnDataReturned(rs);
  CloseRecordset(rs);
  return none;
}

int32_t MaxId(const std::string& table, const std::string& column) {
  int32_t result = 0;
  std::unique_ptr<dao::Recordset> rs;
  vb::Guard(kModule, "MaxId", [&] {
    if (!gDatabase) vb::Raise(91);
    rs = gDatabase->OpenRecordset("SELECT MAX(" + column + ") As MAX_ID" + "  FROM " + table);
    if (!(rs->Bof() || rs->Eof())) {
      rs->MoveFirst();
      result = vb::CLng(rs->Fields("MAX_ID"));
    }
  });
  // The recordset is closed outside the Guard so it is released even when the query or the
  // conversion failed.
  if (rs && rs->IsOpen()) rs->Close();
  return result;
}

std::string DatabaseWriteProblem() {
  std::string problem;
  if (gDatabase && gDatabase->IsOpen()) vb::Try([&] { problem = gDatabase->WriteProblem(); });
  return problem;
}

std::string DatabaseSaveProblem() {
  std::string problem = DatabaseWriteProblem();
  // The lock check runs only when no write problem was found; if it fails, the pending error is
  // cleared and the problem stays empty.
  if (problem.empty() && gDatabase && gDatabase->IsOpen() && !vb::Try([&] { problem = gDatabase->LockProblem(); }))
    vb::Err().Clear();
  return problem;
}

void CloseRecordset(std::unique_ptr<dao::Recordset>& rs) {
  vb::Guard(kModule, "CloseRecordset", [&] {
    if (!rs) return;
    try {
      rs->Close();
    } catch (const vb::VbError& e) {
      // Already closed or no longer valid: as good as closed.
      if (e.number != dao::kErrObjectClosed) throw;
    }
  });
}

}  // namespace DAOSupport
