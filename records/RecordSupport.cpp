// The SQL text of the record classes and the failure convention they share.
#include "records/RecordSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "records/RecordChanges.h"
#include "runtime/Guard.h"
#include "runtime/VbError.h"
#include "services/DAOSupport.h"

namespace records {

namespace {

// Strips spaces only, at both ends; a string of nothing but spaces becomes empty, e.g. "  a b "
// gives "a b".
std::string Trim(std::string s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Removes the last n characters, or all of them when the string is shorter than n.
void DropLast(std::string& s, std::size_t n) { s.erase(s.size() >= n ? s.size() - n : 0); }

// A double-precision value that the database can store: finite, else refused.
double FiniteDouble(const vb::Variant& value) {
  // NaN raises 5 and either infinity raises 6, the number ReadByKey reports as beyond a type's
  // range.
  double d = vb::CDbl(value);
  if (std::isnan(d)) vb::Raise(5);
  if (std::isinf(d)) vb::Raise(6);
  return d;
}

// The literal of a non-Null value, converted to the column's type first.
std::string Literal(const Column& c, const vb::Variant& value) {
  switch (c.type) {
    case ColType::Text: {
      const std::string text = vb::CStr(value);
      // The engine reads a statement only up to a NUL, so such a text could never be stored whole.
      if (text.find('\0') != std::string::npos)
        vb::Raise(13, "Validation",
                  "The text for '" + std::string(c.name) +
                      "' holds a NUL character (character code 0), which cannot be stored. Remove it and try again.");
      return "'" + strQuotes(vb::Variant(text)) + "'";
    }
    case ColType::Date: {
      // An empty string becomes an empty text literal without going through CDate; an empty result
      // from strSQLDate is refused with 13.
      if (value.IsString() && value.AsString().empty()) return "''";
      std::string text = strSQLDate(vb::Variant(vb::CDate(value)));
      if (text.empty()) vb::Raise(13);
      return text;
    }
    case ColType::Integer:
      return std::to_string(vb::CInt(value));
    case ColType::Long:
      return std::to_string(vb::CLng(value));
    case ColType::Single:
      // Called only for its check: NaN or infinity raises before the conversion to single
      // precision.
      FiniteDouble(value);
      return vb::SingleText(vb::CSng(value));
    case ColType::Double: {
      // At 15 digits a value next to the largest double rounds up past it, and its text would
      // be stored as Infinity.
      const std::string text = vb::DoubleText(FiniteDouble(value));
      double back = 0;
      // The parsed number itself is not used; only a text that fails to parse back raises 6.
      if (!vb::ParseNumber(text, back)) vb::Raise(6);
      return text;
    }
  }
  // Reached only for a type value outside the listed cases.
  vb::Raise(vb::kProgrammingError, {}, "Programming error. Case not coded. Column type.");
}

// The text form that the marker rule compares: the text itself, or the number's text.
bool IsMarker(const Column& c, const vb::Variant& value, const std::string& literal) {
  // Text and Date compare the value itself, so their marker is found without the literal; other
  // types match when the literal text is exactly the marker, such as "-99999".
  switch (c.type) {
    case ColType::Text:
      return vb::CStr(value) == c.marker;
    case ColType::Date:
      return value.IsEmpty() || (value.IsString() && value.AsString() == c.marker);
    default:
      return literal == c.marker;
  }
}

std::string FilterTerm(const Table& t, const Column& c) {
  // A column's own term wins; otherwise Load1 of Emission, for example, gives " Emission.Load1 =
  // ".
  if (!c.filterTerm.empty()) return std::string(c.filterTerm);
  return " " + std::string(t.name) + "." + std::string(c.name) + " = ";
}

std::string SetTerm(const Column& c) {
  if (!c.setTerm.empty()) return std::string(c.setTerm);
  return " " + std::string(c.name) + " = ";
}

std::string SelectList(const Table& t, std::string_view indent) {
  // The key comes first, so field 0 of a row is the key and data column k is field k + 1, which
  // ReadByKey relies on.
  std::string s = "SELECT " + std::string(t.name) + "." + std::string(t.key) + " ";
  for (const Column& c : t.columns) s += std::string(indent) + "," + std::string(t.name) + "." + std::string(c.name) + " ";
  s += "  FROM [" + std::string(t.name) + "] " + std::string(t.name);
  return s;
}

std::string WholeRow(const Table& t) {
  return "SELECT " + std::string(t.name) + ".* FROM [" + std::string(t.name) + "] " + std::string(t.name);
}

// Held in 64 bits so that the next key after it, 2147483648, compares without overflow.
constexpr int64_t kLargestKey = std::numeric_limits<int32_t>::max();

[[noreturn]] void RaiseNoKeyLeft(const Table& t, int64_t key, const std::string& outcome) {
  vb::Raise(6, {},
            "The table '" + std::string(t.name) + "' has no record id left: the next id would be " +
                std::to_string(key) + ", beyond the largest the program can hold (" + std::to_string(kLargestKey) +
                "). " + outcome);
}

// Those who show the table's records follow the change.
void Tell(const Table& t, int32_t id, Change change) {
  // Every record table whose name equals this table's is announced; a table with no match
  // announces nothing.
  for (RecordTable table : kRecordTables)
    if (t.name == TableName(table)) Announce(table, id, change);
}

void CheckCount(const Table& t, std::size_t n) {
  // Raised when a caller's argument list, key excluded, differs in length from the column list.
  if (n != t.columns.size())
    vb::Raise(vb::kProgrammingError, {}, "Programming error. Argument list does not match the table " + std::string(t.name) + ".");
}

}  // namespace

int64_t NextKey(dao::Database& db, const Table& t) {
  // Starts at 0, so an empty table with no sequence row gives 1.
  int64_t last = 0;
  auto largest = [&](const std::string& query) {
    std::unique_ptr<dao::Recordset> rs;
    try {
      rs = db.OpenRecordset(query);
    } catch (const vb::VbError& e) {
      // The lock keeps the row out: say so as the insert would.
      if (e.number == dao::kErrLocked) dao::RaiseLocked(true);
      // Errors other than the lock error reach the caller unchanged.
      throw;
    }
    // No row, or a Null maximum from an empty table, leaves the running largest as it was.
    if (rs->Eof()) return;
    const vb::Variant v = rs->Fields(0);
    if (!v.IsNull()) last = std::max(last, static_cast<int64_t>(vb::CDbl(v)));
  };
  largest("SELECT MAX(" + std::string(t.key) + ") FROM [" + std::string(t.name) + "]");
  // SQLite's sequence table can hold an id above the current maximum after deletions; the larger
  // of the two counts, e.g. MAX 10 and seq 12 give 13.
  if (db.HasTable("sqlite_sequence"))
    largest("SELECT seq FROM sqlite_sequence WHERE name = '" + std::string(t.name) + "'");
  return last + 1;
}

vb::Variant MarkerValue(const Column& c) {
  // Turns the marker text into the column's type, e.g. "-99999" into the Double -99999, so a Null
  // field reads back as the marker.
  std::string m(c.marker);
  switch (c.type) {
    case ColType::Text:
    case ColType::Date:
      return vb::Variant(m);
    case ColType::Integer:
      return vb::Variant(vb::CInt(vb::Variant(m)));
    case ColType::Long:
      return vb::Variant(vb::CLng(vb::Variant(m)));
    case ColType::Single:
      return vb::Variant(vb::CSng(vb::Variant(m)));
    case ColType::Double:
      return vb::Variant(vb::CDbl(vb::Variant(m)));
  }
  return vb::Variant(m);
}

OutRef::Staged OutRef::Convert(const vb::Variant& value) const {
  struct Visitor {
    const vb::Variant& v;
    // An absent output stages an empty value, which Commit writes nowhere.
    Staged operator()(std::monostate) const { return {}; }
    // These conversions may raise 13 or 6; ReadByKey turns those into a message naming the column.
    Staged operator()(std::string*) const { return vb::CStr(v); }
    Staged operator()(int16_t*) const { return vb::CInt(v); }
    Staged operator()(int32_t*) const { return vb::CLng(v); }
    Staged operator()(float*) const { return vb::CSng(v); }
    Staged operator()(double*) const { return vb::CDbl(v); }
    Staged operator()(bool*) const { return vb::CBool(v); }
    Staged operator()(vb::Date*) const { return vb::CDate(v); }
    Staged operator()(vb::Variant*) const { return v; }
  };
  return std::visit(Visitor{value}, target_);
}

void OutRef::Commit(const Staged& staged) const noexcept {
  std::visit(
      [&](auto target) {
        using P = decltype(target);
        if constexpr (!std::is_same_v<P, std::monostate>) {
          using T = std::remove_pointer_t<P>;
          // Writes only when the staged value holds exactly the target's type, so an absent target
          // receives nothing.
          if (const T* value = std::get_if<T>(&staged)) *target = *value;
        }
      },
      target_);
}

std::string ValueText(const vb::Variant& value) {
  if (value.IsNull()) return "Null";
  std::string text;
  // vb::Try tells whether the conversion succeeded; on failure the pending error is cleared so it
  // does not outlive this text.
  if (vb::Try([&] { text = vb::CStr(value); })) return "\"" + text + "\"";
  vb::Err().Clear();
  // Only a number fails to become text: an infinity, which no picture shows.
  return "a number that is not finite";
}

namespace sql {

std::string WriteValue(const Column& c, const vb::Variant& value) {
  if (value.IsNull()) return "Null";
  std::string literal;
  // Dates are checked for the marker before Literal, so an Empty value or the marker text never
  // reaches CDate; the still empty literal is not read by the Date branch.
  if (c.type == ColType::Date && IsMarker(c, value, literal)) return "Null";
  literal = Literal(c, value);
  // A value matching its marker is stored as Null, e.g. a Text equal to "" or a Double whose
  // literal is "-99999".
  return IsMarker(c, value, literal) ? "Null" : literal;
}

std::string FilterValue(const Column& c, const vb::Variant& value) {
  if (value.IsNull()) return "Null";
  // Unlike WriteValue there is no marker rule: a filter on the marker value compares with that
  // value, not with Null.
  return Literal(c, value);
}

std::string KeyText(const vb::Variant& key) { return std::to_string(vb::CLng(key)); }

std::string GetAll(const Table& t, const Arg& key, std::span<const Arg* const> data) {
  CheckCount(t, data.size());
  // Every term ends in " AND "; the last AND, or the bare WHERE when nothing filters, is trimmed
  // afterwards.
  std::string s = (t.wholeRowGetAll ? WholeRow(t) : SelectList(t, "          ")) + " WHERE ";
  if (key) {
    // An ad hoc Long column with no own term, so the key filter takes the default spelling, e.g. "
    // Emission.EmissionID = 3 AND ".
    Column keyColumn{t.key, ColType::Long, ""};
    s += FilterTerm(t, keyColumn) + FilterValue(keyColumn, *key) + " AND ";
  }
  for (std::size_t i = 0; i < data.size(); ++i)
    if (*data[i]) s += FilterTerm(t, t.columns[i]) + FilterValue(t.columns[i], **data[i]) + " AND ";
  // Trimming first lets the suffix tests see WHERE or AND at the very end.
  s = Trim(std::move(s));
  if (EndsWith(s, "WHERE")) DropLast(s, 5);
  if (EndsWith(s, "AND")) DropLast(s, 3);
  return s;
}

std::string GetByKey(const Table& t, int32_t key) {
  std::string s = (t.wholeRowGetByKey ? WholeRow(t) : SelectList(t, "           ")) + " WHERE ";
  // Ends in AND like GetAll, which the next lines remove.
  s += " " + std::string(t.name) + "." + std::string(t.key) + " = " + std::to_string(key) + " AND ";
  s = Trim(std::move(s));
  if (EndsWith(s, "AND")) DropLast(s, 3);
  return s;
}

std::string Insert(const Table& t, std::span<const Arg* const> data) {
  CheckCount(t, data.size());
  std::string columns, values;
  for (std::size_t i = 0; i < data.size(); ++i) {
    // Only given columns are listed; the key is never among them, so the database assigns it.
    if (!*data[i]) continue;
    columns += " " + std::string(t.columns[i].name) + ",";
    values += WriteValue(t.columns[i], **data[i]) + ",";
  }
  if (columns.empty())
    vb::Raise(vb::kProgrammingError, {}, "Programming error. No column given to add to " + std::string(t.name) + ".");
  DropLast(columns, 1);
  DropLast(values, 1);
  // With Description and Load1 given, for example, the column part reads "( Description, Load1 )".
  return "INSERT INTO " + std::string(t.name) + "(" + columns + " ) VALUES (" + values + ")";
}

std::string Update(const Table& t, const vb::Variant& key, std::span<const Arg* const> data) {
  CheckCount(t, data.size());
  // The key is converted before anything else, so a key CLng cannot take fails before any column
  // value is checked.
  std::string keyText = KeyText(key);
  std::string s = "UPDATE " + std::string(t.name) + "   SET ";
  bool any = false;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (!*data[i]) continue;
    s += SetTerm(t.columns[i]) + WriteValue(t.columns[i], **data[i]) + ",";
    any = true;
  }
  if (!any)
    vb::Raise(vb::kProgrammingError, {}, "Programming error. No column given to update in " + std::string(t.name) + ".");
  // After trimming, the last character is the comma after the final assignment, which DropLast
  // removes.
  s = Trim(std::move(s));
  DropLast(s, 1);
  s += " WHERE  " + std::string(t.key) + " = " + keyText;
  return s;
}

std::string Delete(const Table& t, const vb::Variant& key) {
  return "DELETE FROM " + std::string(t.name) + " WHERE  " + std::string(t.key) + " = " + KeyText(key);
}

}  // namespace sql

namespace ops {

dao::Database& Db(const std::shared_ptr<dao::Database>& db) {
  // Raises 91 when the shared database pointer is null.
  if (!db) vb::Raise(91);
  return *db;
}

std::unique_ptr<dao::Recordset> GetAll(const Table& t, const Arg& key, std::span<const Arg* const> data) {
  std::unique_ptr<dao::Recordset> rs;
  // rs is assigned only when the open succeeds, so a failure inside Guard returns null.
  vb::Guard(t.name, "GetAll", [&] { rs = Db(gDatabase).OpenRecordset(sql::GetAll(t, key, data)); });
  return rs;
}

Lookup ReadByKey(const Table& t, int32_t key, std::span<const OutRef* const> outputs) {
  // Whatever fails before the row is known to be absent leaves it unread, not missing.
  Lookup lookup = Lookup::Unreadable;
  vb::Guard(t.name, "GetByKey", [&] {
    // A mismatch is a programming error and leaves the lookup Unreadable.
    if (outputs.size() != t.columns.size())
      vb::Raise(vb::kProgrammingError, {}, "Programming error. Output list does not match the table " + std::string(t.name) + ".");
    std::unique_ptr<dao::Recordset> rs = Db(gDatabase).OpenRecordset(sql::GetByKey(t, key));
    // An empty result is the only path to Missing.
    if (rs->Bof() || rs->Eof()) {
      lookup = Lookup::Missing;
      return;
    }
    rs->MoveFirst();
    // Everything is read and converted before any output changes, so a failure leaves them all.
    std::vector<OutRef::Staged> staged(outputs.size());
    for (std::size_t k = 0; k < outputs.size(); ++k) {
      if (!outputs[k]->Present()) continue;
      // Field 0 is the key, so output k reads field k + 1.
      vb::Variant field = rs->Fields(static_cast<int>(k) + 1);
      try {
        // A Null field stands in as the column's marker, e.g. -99999 for a Double column.
        staged[k] = outputs[k]->Convert(field.IsNull() ? MarkerValue(t.columns[k]) : field);
      } catch (const vb::VbError& e) {
        // A row whose column holds what its type cannot take: say where, not that it is missing.
        if (e.number != 13 && e.number != 6) throw;
        // Only 13 and 6 are reworded; either way lookup stays Unreadable and no output is written.
        vb::Raise(e.number, "Validation",
                  "The " + std::string(t.name) + " record " + std::to_string(key) + " could not be read: its column " +
                      std::string(t.columns[k].name) + " holds " + ValueText(field) + ", which is " +
                      (e.number == 6 ? "beyond the range of that column's type" : "no value of that column's type") +
                      ". Correct the record in the database.");
      }
    }
    // Found is set only after every output has been committed.
    rs->Close();
    for (std::size_t k = 0; k < outputs.size(); ++k) outputs[k]->Commit(staged[k]);
    lookup = Lookup::Found;
  });
  return lookup;
}

int32_t AddRow(const Table& t, std::span<const Arg* const> data) {
  dao::Database& db = Db(gDatabase);
  // Built first, so a programming error in the arguments raises before the key check reads the
  // table.
  const std::string text = sql::Insert(t, data);
  // Refused before the insert: a row stored under an id that no caller can hold would be
  // reported as a failure and still be there.
  if (const int64_t next = NextKey(db, t); next > kLargestKey) RaiseNoKeyLeft(t, next, "Nothing was added.");
  db.Execute(text);
  // No row inserted yields -1 and no announcement.
  if (db.RecordsAffected() < 1) return -1;
  const int64_t last = db.LastInsertId();
  if (last < std::numeric_limits<int32_t>::min() || last > kLargestKey) {
    // Only another program inserting in between gets here: the row goes again, so the failure
    // reported is the whole truth.
    const std::string key = std::to_string(last);
    // Counted as removed only when the delete ran and affected exactly one row; either way
    // RaiseNoKeyLeft raises.
    bool removed = vb::Try([&] { db.Execute("DELETE FROM " + std::string(t.name) + " WHERE  " + std::string(t.key) + " = " + key); }) &&
                   db.RecordsAffected() == 1;
    RaiseNoKeyLeft(t, last,
                   removed ? "Nothing was added."
                           : "The row was stored under that id and could not be removed again: remove it outside the program.");
  }
  const int32_t id = static_cast<int32_t>(last);
  // Announced only once the id is known to fit.
  Tell(t, id, Change::Added);
  return id;
}

int32_t Add(const Table& t, std::span<const Arg* const> data) {
  int32_t id = -1;
  // id keeps -1 when AddRow raises.
  vb::Guard(t.name, "Add", [&] { id = AddRow(t, data); });
  return id;
}

bool Update(const Table& t, const vb::Variant& key, std::span<const Arg* const> data) {
  bool changed = false;
  vb::Guard(t.name, "Update", [&] {
    dao::Database& db = Db(gDatabase);
    db.Execute(sql::Update(t, key, data));
    // A key matching no row gives false and no announcement.
    changed = db.RecordsAffected() > 0;
    if (changed) Tell(t, vb::CLng(key), Change::Updated);
  });
  return changed;
}

bool Delete(const Table& t, const vb::Variant& key) {
  bool ran = false;
  vb::Guard(t.name, "Delete", [&] {
    dao::Database& db = Db(gDatabase);
    db.Execute(sql::Delete(t, key));
    // Set once the statement ran, so a key matching no row still returns true; only an affected
    // row is announced.
    ran = true;
    if (db.RecordsAffected() > 0) Tell(t, vb::CLng(key), Change::Deleted);
  });
  return ran;
}

}  // namespace ops

}  // namespace records
