// The data-access layer over SQLite: prepared statements, rows read into recordsets by declared
// column kind, the scenario tables' layout, and SQLite's failures turned into numbered errors.
#include "platform/dao/Dao.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/dao/ScenarioSchema.h"
#include "runtime/Files.h"
#include "runtime/VbError.h"

namespace dao {
namespace {

// Set by Prepare, OpenRecordset and Execute before anything can fail, so LastSql still shows the
// statement the engine refused; each new statement overwrites it.
std::string& LastSqlText() {
  static std::string sql;
  return sql;
}

// One hook for the whole process, replaced by SetTransactionEndHook; while it is empty, nobody is
// told when a transaction ends.
TransactionEndHook& EndHook() {
  static TransactionEndHook hook;
  return hook;
}

// Tells the hook when the statement run while it lives ended the transaction that was open.
class TransactionWatch {
 public:
  // Autocommit off means a transaction was already open before the statement ran.
  explicit TransactionWatch(sqlite3* db) : db_(db), open_(sqlite3_get_autocommit(db) == 0) {}
  // Open before and autocommit on again after means this statement ended the transaction, by
  // COMMIT, ROLLBACK or a failure the engine rolled back. The destructor also runs while a raise
  // unwinds, so a failing statement is reported too.
  ~TransactionWatch() {
    if (open_ && sqlite3_get_autocommit(db_) != 0) Ended();
  }
  // Also called by Database::Close when closing drops an open transaction. It is noexcept and
  // swallows the hook's exceptions, since it runs inside a destructor.
  static void Ended() noexcept {
    if (!EndHook()) return;
    try {
      EndHook()();
    } catch (...) {  // a listener's fault never fails the statement that ended the transaction
    }
  }
  // A copy would report the same end twice.
  TransactionWatch(const TransactionWatch&) = delete;
  TransactionWatch& operator=(const TransactionWatch&) = delete;

 private:
  sqlite3* db_;
  bool open_;
};

// Uppercases byte by byte, for name comparisons.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Compares uppercased copies, so "runs" matches "RUNS".
bool EqualsNoCase(std::string_view a, std::string_view b) { return Upper(std::string(a)) == Upper(std::string(b)); }

// Takes the name from an engine message: "no such table: Runs" gives "Runs". A message without ":
// " comes back whole.
std::string AfterColon(const std::string& msg) {
  const auto c = msg.find(": ");
  return c == std::string::npos ? msg : msg.substr(c + 2);
}

// The low byte is the primary code, so extended codes built on BUSY or LOCKED count as busy too.
bool IsBusy(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

// Another program holding the file is a passing state, not a fault of the file: it gets its own
// message, so nobody throws away a good database.
void RaiseLocked(bool writing) {
  // The writing flag only picks "Couldn't update" or "Couldn't read"; the error number is the same
  // for both.
  vb::Raise(kErrLocked, "DAO.Database",
            std::string(writing ? "Couldn't update" : "Couldn't read") +
                "; currently locked by another program. Wait until it has finished with the database, or close "
                "the database there, and try again.");
}

namespace {

// Raises the numbered error for the engine's last failure.
[[noreturn]] void RaiseFrom(sqlite3* db, int rc, const std::string& name, bool writing) {
  // Locks are tested before the message text, so a busy file never reads as a missing table or a
  // syntax error.
  if (IsBusy(rc)) RaiseLocked(writing);
  // Without a connection there is only the engine's generic text for the code.
  const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int primary = rc & 0xFF;
  // rfind(..., 0) == 0 tests for a starting prefix.
  if (msg.rfind("no such table", 0) == 0)
    vb::Raise(kErrNoSuchTable, "DAO.Database",
              "The database engine cannot find the input table or query '" + AfterColon(msg) +
                  "'. Make sure it exists and that its name is spelled correctly.");
  // An unknown column name is reported as one missing parameter, with the engine's text appended.
  if (msg.rfind("no such column", 0) == 0 || msg.find("has no column named") != std::string::npos)
    vb::Raise(kErrTooFewParams, "DAO.Database", "Too few parameters. Expected 1. (" + msg + ")");
  switch (primary) {
    case SQLITE_CONSTRAINT:
      vb::Raise(kErrConstraint, "DAO.Database", "The change was refused by a rule of the table (" + msg + ").");
    case SQLITE_READONLY: vb::Raise(kErrReadOnly, "DAO.Database", "Cannot update. Database or object is read-only.");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: vb::Raise(kErrBadFormat, "DAO.Database", "Unrecognized database format '" + name + "'.");
    default: break;
  }
  // These text tests come after the code switch, so a constraint, read-only or format failure
  // keeps its own number even when its message holds these words.
  if (msg.find("syntax error") != std::string::npos || msg.find("incomplete input") != std::string::npos ||
      msg.find("unrecognized token") != std::string::npos)
    vb::Raise(kErrSyntax, "DAO.Database", "Syntax error in query expression (" + msg + ").");
  // Everything else lands here. The function is [[noreturn]], so callers put no code after it.
  vb::Raise(kErrSqlFailed, "DAO.Database", "The database engine refused the statement (" + msg + ").");
}

// A prepared single statement, finalised on leaving.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  // sqlite3_finalize accepts null, so a failed or empty prepare leaves nothing to free.
  ~Statement() { sqlite3_finalize(stmt); }
};

bool OnlyBlanks(const char* tail) {
  for (const char* p = tail; p && *p; ++p) {
    if (std::isspace(static_cast<unsigned char>(*p)) || *p == ';') continue;
    // p[1] is read only after p[0] proved to be a dash, so the read stays inside the string.
    if (p[0] == '-' && p[1] == '-') {
      while (*p && *p != '\n') ++p;
      // A comment that runs to the end ends the scan. Otherwise the loop's ++p steps past the
      // newline.
      if (!*p) break;
      continue;
    }
    return false;
  }
  return true;
}

// Raises on a NUL, on anything the engine refuses, on text holding no statement, and on a second
// statement. Only the first statement is ever prepared.
void Prepare(sqlite3* db, const std::string& name, const std::string& sql, Statement& st, bool writing) {
  LastSqlText() = sql;
  // The engine would read the text only up to the NUL and run what stands before it.
  if (sql.find('\0') != std::string::npos)
    vb::Raise(kErrSqlFailed, "DAO.Database",
              "The statement holds a NUL character (character code 0), so it was not run.");
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st.stmt, &tail);
  if (rc != SQLITE_OK) RaiseFrom(db, rc, name, writing);
  // The engine returns SQLITE_OK with no statement for text that holds none, such as "" or "--
  // note".
  if (!st.stmt)
    vb::Raise(kErrEmptySql, "DAO.Database",
              "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.");
  if (!OnlyBlanks(tail)) vb::Raise(kErrTrailingText, "DAO.Database", "Characters found after end of SQL statement.");
}

// The column names of a table in their order; none when there is no such table.
std::vector<std::string> ColumnNames(sqlite3* db, std::string_view table, const std::string& name) {
  std::vector<std::string> names;
  Statement st;
  int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &st.stmt, nullptr);
  if (rc != SQLITE_OK) RaiseFrom(db, rc, name, false);
  sqlite3_bind_text(st.stmt, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
  while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st.stmt, 0);
    // A null name is kept as "" so that positions still match the table's columns.
    names.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
  }
  if (rc != SQLITE_DONE) RaiseFrom(db, rc, name, false);
  return names;
}

enum class Kind { Any, Integer, Long, Single, Double, Boolean, Date, String };

// Substring tests in a set order. "SMALLINT" must be tested before "INT" or it would be Long.
// "DATETIME" is caught by DATE. "FLOAT8" is tested before "FLOAT", so it is Double while plain
// "FLOAT" is Single. "VARCHAR(50)" is String. A type matching none, such as "BLOB", is Any.
Kind KindOf(const char* declared) {
  // Expressions and computed columns have no declared type.
  if (!declared) return Kind::Any;
  const std::string d = Upper(declared);
  auto has = [&](const char* s) { return d.find(s) != std::string::npos; };
  if (has("DATE") || has("TIME")) return Kind::Date;
  if (has("BIT") || has("BOOL") || has("YESNO")) return Kind::Boolean;
  if (has("SMALLINT") || has("SHORT") || has("TINYINT")) return Kind::Integer;
  if (has("INT") || has("LONG") || has("COUNTER")) return Kind::Long;
  // The project schema declares single precision as FLOAT (or SINGLE), double precision as DOUBLE.
  if (has("FLOAT8")) return Kind::Double;
  if (has("SINGLE") || has("FLOAT")) return Kind::Single;
  if (has("REAL") || has("DOUB") || has("NUMERIC") || has("DECIMAL") || has("CURRENCY")) return Kind::Double;
  if (has("CHAR") || has("TEXT") || has("MEMO") || has("CLOB")) return Kind::String;
  return Kind::Any;
}

// Values that fit 32 bits stay whole. A larger one, such as 3000000000, becomes a double, which is
// exact up to 2^53.
vb::Variant WholeNumber(sqlite3_int64 v) {
  if (v >= INT32_MIN && v <= INT32_MAX) return vb::Variant(static_cast<int32_t>(v));
  return vb::Variant(static_cast<double>(v));
}

// The declared kind is tried first. When the stored value does not suit it, the storage class
// decides: text "abc" in an INTEGER column comes back as text.
vb::Variant ReadField(sqlite3_stmt* st, int i, Kind kind) {
  const int storage = sqlite3_column_type(st, i);
  // NULL stays Null whatever the kind.
  if (storage == SQLITE_NULL) return vb::Variant::Null();
  // The text is fetched before the byte count, so the count matches the text; a NUL inside it is
  // kept.
  const auto text = [&] {
    const unsigned char* t = sqlite3_column_text(st, i);
    return std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
  };
  const bool number = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
  switch (kind) {
    case Kind::Integer:
      if (storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st, i);
        // A value that does not fit 16 bits, such as 40000 in a SMALLINT column, widens through
        // WholeNumber instead of wrapping.
        if (v >= INT16_MIN && v <= INT16_MAX) return vb::Variant(static_cast<int16_t>(v));
        return WholeNumber(v);
      }
      break;
    case Kind::Long:
      if (storage == SQLITE_INTEGER) return WholeNumber(sqlite3_column_int64(st, i));
      break;
    case Kind::Single:
      if (number) return vb::Variant(static_cast<float>(sqlite3_column_double(st, i)));
      break;
    case Kind::Double:
      if (number) return vb::Variant(sqlite3_column_double(st, i));
      break;
    case Kind::Boolean:
      // Any nonzero number is true; 0 and 0.0 are false.
      if (number) return vb::Variant(sqlite3_column_double(st, i) != 0.0);
      break;
    case Kind::Date:
      // Text that does not parse as a date comes back as the text, not as an error.
      if (storage == SQLITE_TEXT) {
        vb::Date d;
        const std::string t = text();
        if (vb::ParseDate(t, d)) return vb::Variant(d);
        return vb::Variant(t);
      }
      // A number is taken directly as the Date's value.
      if (number) return vb::Variant(vb::Date{sqlite3_column_double(st, i)});
      break;
    case Kind::String:
      if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) return vb::Variant(text());
      break;
    case Kind::Any: break;
  }
  switch (storage) {
    case SQLITE_INTEGER: return WholeNumber(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return vb::Variant(sqlite3_column_double(st, i));
    default: return vb::Variant(text());
  }
}

}  // namespace

// Built once on first use, with thread-safe static initialisation. It runs kScenarioSchema in an
// in-memory database and reads back each table, in sqlite_master's rowid order, with its columns.
// If opening or the schema fails, the layout is empty and OpenDatabase checks nothing.
const std::vector<TableLayout>& ScenarioLayout() {
  static const std::vector<TableLayout> layout = [] {
    std::vector<TableLayout> tables;
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK &&
        sqlite3_exec(db, kScenarioSchema, nullptr, nullptr, nullptr) == SQLITE_OK) {
      Statement st;
      // The "sqlite" prefix leaves out the engine's own tables, such as sqlite_sequence.
      sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY rowid",
                         -1, &st.stmt, nullptr);
      while (st.stmt && sqlite3_step(st.stmt) == SQLITE_ROW) {
        const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
        // ":memory:" is used only as the name in error messages.
        tables.push_back({table, ColumnNames(db, table, ":memory:")});
      }
    }
    // sqlite3_close_v2 accepts null, so a failed open needs no separate path.
    sqlite3_close_v2(db);
    return tables;
  }();
  return layout;
}

// The same tables as ScenarioLayout, names only and in the same order.
const std::vector<std::string>& ScenarioTables() {
  static const std::vector<std::string> tables = [] {
    std::vector<std::string> names;
    for (const TableLayout& t : ScenarioLayout()) names.push_back(t.name);
    return names;
  }();
  return tables;
}

const std::string& LastSql() { return LastSqlText(); }

void SetTransactionEndHook(TransactionEndHook hook) { EndHook() = std::move(hook); }

// ---- Recordset

Recordset::Recordset(std::vector<std::string> names, std::vector<std::vector<vb::Variant>> rows)
    : names_(std::move(names)), rows_(std::move(rows)) {}

// Once Close has run, every accessor raises this error.
void Recordset::CheckOpen() const {
  if (!open_) vb::Raise(kErrObjectClosed, "DAO.Recordset", "Object invalid or no longer set.");
}

bool Recordset::Bof() const {
  CheckOpen();
  return rows_.empty() || pos_ < 0;
}

bool Recordset::Eof() const {
  CheckOpen();
  return rows_.empty() || pos_ >= static_cast<int>(rows_.size());
}

void Recordset::MoveFirst() {
  CheckOpen();
  if (rows_.empty()) vb::Raise(kErrNoCurrentRecord, "DAO.Recordset", "No current record.");
  pos_ = 0;
}

void Recordset::MoveLast() {
  CheckOpen();
  if (rows_.empty()) vb::Raise(kErrNoCurrentRecord, "DAO.Recordset", "No current record.");
  pos_ = static_cast<int>(rows_.size()) - 1;
}

// Stepping off the last row leaves pos_ at the row count, so Eof turns true and the next MoveNext
// raises. Eof also makes the open check.
void Recordset::MoveNext() {
  if (Eof()) vb::Raise(kErrNoCurrentRecord, "DAO.Recordset", "No current record.");
  ++pos_;
}

// Stepping back from row 0 leaves pos_ at -1, where Bof is true.
void Recordset::MovePrevious() {
  if (Bof()) vb::Raise(kErrNoCurrentRecord, "DAO.Recordset", "No current record.");
  --pos_;
}

// Swapping with an empty vector frees the row's storage, which clear would keep. A forward pass
// therefore holds only the rows not yet read. A released row cannot be read again.
void Recordset::MoveNextReleasing() {
  if (Eof()) vb::Raise(kErrNoCurrentRecord, "DAO.Recordset", "No current record.");
  if (!Bof()) std::vector<vb::Variant>().swap(rows_[static_cast<std::size_t>(pos_)]);
  ++pos_;
}

int Recordset::FieldCount() const {
  CheckOpen();
  return static_cast<int>(names_.size());
}

// An empty row in a set that has columns can only be a released one. A set with no columns has
// legitimately empty rows.
const std::vector<vb::Variant>& Recordset::Current() const {
  if (Bof() || Eof()) vb::Raise(kErrNoCurrentRecord, "DAO.Recordset", "No current record.");
  const std::vector<vb::Variant>& row = rows_[static_cast<std::size_t>(pos_)];
  // A row released by MoveNextReleasing is no record any more.
  if (row.empty() && !names_.empty()) vb::Raise(kErrNoCurrentRecord, "DAO.Recordset", "No current record.");
  return row;
}

// Indexes are 0-based here.
vb::Variant Recordset::Fields(int index) const {
  CheckOpen();
  if (index < 0 || index >= static_cast<int>(names_.size()))
    vb::Raise(kErrItemNotFound, "DAO.Fields", "Item not found in this collection.");
  return Current()[static_cast<std::size_t>(index)];
}

// With duplicate names, as in a join of two tables that share one, the first case-insensitive
// match wins.
vb::Variant Recordset::Fields(std::string_view name) const {
  CheckOpen();
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (EqualsNoCase(names_[i], name)) return Current()[i];
  vb::Raise(kErrItemNotFound, "DAO.Fields", "Item not found in this collection.");
}

std::string Recordset::FieldName(int index) const {
  CheckOpen();
  if (index < 0 || index >= static_cast<int>(names_.size()))
    vb::Raise(kErrItemNotFound, "DAO.Fields", "Item not found in this collection.");
  return names_[static_cast<std::size_t>(index)];
}

// All rows are read at open, so the count is exact at once. Released rows still count.
int Recordset::RecordCount() const {
  CheckOpen();
  return static_cast<int>(rows_.size());
}

// 0-based; -1 when there is no current row.
int Recordset::AbsolutePosition() const {
  CheckOpen();
  return Bof() || Eof() ? -1 : pos_;
}

// A second Close raises through CheckOpen.
void Recordset::Close() {
  CheckOpen();
  open_ = false;
  rows_.clear();
}

// ---- Database

Database::Database(sqlite3* db, std::string name) : db_(db), name_(std::move(name)) {
  // The absolute, normalised path serves the messages and the stat. If it cannot be formed, the
  // name as given is used.
  std::error_code ec;
  fullPath_ = std::filesystem::absolute(name_, ec).lexically_normal().string();
  if (ec) fullPath_ = name_;
  struct stat st {};
  if (::stat(fullPath_.c_str(), &st) == 0) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
}

// True when the file is gone, or when the path now names another file, such as one renamed over
// it, seen by a changed device or inode.
bool Database::Moved() const {
  struct stat st {};
  if (::stat(fullPath_.c_str(), &st) != 0) return true;
  return st.st_dev != device_ || st.st_ino != inode_;
}

// Returns the first reason found, in the order moved, read-only file, read-only folder; returns
// empty when none applies.
std::string Database::WriteProblem() const {
  sqlite3* db = Handle();
  if (Moved())
    return "The database file '" + fullPath_ + "' was removed or replaced while the program was running.";
  // sqlite3_db_readonly gives -1 for an unknown schema name, so only 1 counts.
  if (sqlite3_db_readonly(db, "main") == 1 || ::access(fullPath_.c_str(), W_OK) != 0)
    return "The database '" + fullPath_ + "' is read-only.";
  // The journal is made beside the file itself: a database reached through a link lies in the
  // link target's folder, whatever the link's own folder allows.
  std::error_code ec;
  // canonical follows links. If it fails, the path as stored is used.
  std::filesystem::path real = std::filesystem::canonical(fullPath_, ec);
  if (ec) real = fullPath_;
  const std::string folder = real.parent_path().string();
  if (::access(folder.c_str(), W_OK) != 0)
    return "The folder '" + folder + "' that holds the database '" + fullPath_ +
           "' is read-only, so the database cannot be written.";
  return {};
}

// Returns a message only when another connection holds the lock; every other outcome returns
// empty.
std::string Database::LockProblem() {
  sqlite3* db = Handle();
  // A transaction of ours already holds what it needs.
  if (sqlite3_get_autocommit(db) == 0) return {};
  // Taking the write lock, with the usual wait, and giving it back at once tells whether a save
  // could go through now.
  const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  // Rolled back at once, so the probe itself holds no lock. The wait comes from the busy timeout
  // set when the file was opened.
  if (rc == SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return {};
  }
  if (IsBusy(rc))
    return "Another program is writing to the database '" + fullPath_ +
           "' and keeps it locked: until that program has finished with it, or is closed, nothing can be saved "
           "to the database.";
  // Other failures are left for the save itself to report.
  return {};
}

// rc is an extended code, so it is masked to its primary code. Disk full comes first, then a file
// that went away or cannot be written, and then the general mapping.
void Database::RaiseWriteFailure(int rc) const {
  const int primary = rc & 0xFF;
  // Not a fault of the statement or the file: the user frees space and the same save works.
  if (primary == SQLITE_FULL)
    vb::Raise(kErrDiskFull, "DAO.Database",
              "Not enough space on disk: the disk holding the database '" + fullPath_ + "' is full, so nothing was saved.");
  if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) {
    // The engine calls a file that went away read-only; the user must hear that it went away.
    if (Moved())
      vb::Raise(kErrMoved, "DAO.Database",
                "The database file '" + fullPath_ +
                    "' was removed or replaced while the program was running, so nothing was saved. Close the "
                    "program, put the database back and start the program again.");
    // When WriteProblem finds nothing, control falls through to RaiseFrom's generic read-only
    // error.
    if (const std::string why = WriteProblem(); !why.empty())
      vb::Raise(kErrReadOnly, "DAO.Database", "Cannot update. Database or object is read-only. " + why);
  }
  RaiseFrom(db_, rc, name_, true);
}

Database::~Database() {
  if (db_) sqlite3_close_v2(db_);
}

// Existence is checked first for a clear message. Without SQLITE_OPEN_CREATE, a missing file is
// never created. A write-protected file still opens, read-only, and writes to it then fail into
// RaiseWriteFailure.
std::shared_ptr<Database> Database::OpenAny(const std::string& path) {
  std::error_code ec;
  const std::string full = std::filesystem::absolute(path, ec).string();
  if (!vb::FileExists(path))
    vb::Raise(kErrFileNotFound, "DAO.Workspace", "Could not find file '" + (ec ? path : full) + "'.");
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open may still hand back a handle, which must be closed.
    sqlite3_close_v2(raw);
    vb::Raise(kErrCannotOpen, "DAO.Workspace",
              "The database engine cannot open the file '" + full +
                  "'. It is already opened exclusively by another user, or you need permission to view its data.");
  }
  // Every statement on this connection waits up to 2000 ms for another program's lock before
  // failing busy.
  sqlite3_busy_timeout(raw, 2000);
  std::shared_ptr<Database> db(new Database(raw, path));
  // Reading the schema tells a database from any other file.
  const int check = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  // Closed before raising so the handle is released. No transaction can be open yet, so the hook
  // is not called.
  if (check != SQLITE_OK) {
    db->Close();
    if (IsBusy(check))
      vb::Raise(kErrCannotOpen, "DAO.Workspace",
                "The database engine cannot open the file '" + full +
                    "'. It is currently locked by another program. Wait until that program has finished with it, "
                    "or close the file there, and try again.");
    // Any failure other than a lock counts as a wrong format.
    vb::Raise(kErrBadFormat, "DAO.Workspace", "Unrecognized database format '" + full + "'.");
  }
  return db;
}

// Every scenario table must exist, with the same columns in the same order, compared without case;
// extra tables are allowed. Layout (A, C) against a table with (A, B, C) is refused at column 2
// ('B' where 'C' belongs). With (A, C, D), the shared columns match and the count check refuses
// it.
std::shared_ptr<Database> Database::OpenDatabase(const std::string& path) {
  std::shared_ptr<Database> db = OpenAny(path);
  std::error_code ec;
  const std::string full = std::filesystem::absolute(path, ec).string();
  auto refuse = [&](const std::string& why) {
    db->Close();
    vb::Raise(kErrBadFormat, "DAO.Workspace", "Unrecognized database format '" + full + "': " + why);
  };
  for (const TableLayout& table : ScenarioLayout()) {
    const std::vector<std::string> found = db->Columns(table.name);
    if (found.empty()) refuse("it has no table '" + table.name + "'.");
    const std::size_t common = std::min(found.size(), table.columns.size());
    for (std::size_t i = 0; i < common; ++i)
      if (!EqualsNoCase(found[i], table.columns[i]))
        refuse("column " + std::to_string(i + 1) + " of the table '" + table.name + "' is '" + found[i] +
               "' where the column '" + table.columns[i] +
               "' belongs. Its values would be read as those of other columns, so the file is not used.");
    if (found.size() != table.columns.size())
      refuse("the table '" + table.name + "' has " + std::to_string(found.size()) + " columns where " +
             std::to_string(table.columns.size()) + " belong, so the file is not used.");
  }
  return db;
}

// Every call made after Close raises here.
sqlite3* Database::Handle() const {
  if (!db_) vb::Raise(kErrObjectClosed, "DAO.Database", "Object invalid or no longer set.");
  return db_;
}

// Finds tables and views, without case. A prepare failure reads as absent rather than raising.
bool Database::HasTable(std::string_view table) const {
  sqlite3* db = Handle();
  sqlite3_stmt* st = nullptr;
  const char* sql = "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE";
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
  sqlite3_bind_text(st, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
  const bool found = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  return found;
}

std::vector<std::string> Database::Columns(std::string_view table) const { return ColumnNames(Handle(), table, name_); }

// Every row is read into memory before returning, and the statement is finalised when the function
// ends. The watch is set up before preparing, so a transaction ended here is reported even when
// this call raises.
std::unique_ptr<Recordset> Database::OpenRecordset(const std::string& sql) {
  LastSqlText() = sql;
  sqlite3* db = Handle();
  const TransactionWatch watch(db);
  Statement st;
  Prepare(db, name_, sql, st, false);
  const int n = sqlite3_column_count(st.stmt);
  // Prepare runs nothing, so a statement without columns, such as UPDATE, is refused before it
  // takes effect.
  if (n == 0) vb::Raise(kErrInvalidOperation, "DAO.Database", "Invalid operation.");
  std::vector<std::string> names;
  std::vector<Kind> kinds;
  for (int i = 0; i < n; ++i) {
    const char* name = sqlite3_column_name(st.stmt, i);
    names.emplace_back(name ? name : "");
    // Expression columns have no declared type and read as Any, so each value's storage class
    // decides.
    kinds.push_back(KindOf(sqlite3_column_decltype(st.stmt, i)));
  }
  std::vector<std::vector<vb::Variant>> rows;
  for (;;) {
    const int rc = sqlite3_step(st.stmt);
    if (rc == SQLITE_DONE) break;
    // A failure partway through drops the rows read so far.
    if (rc != SQLITE_ROW) RaiseFrom(db, rc, name_, false);
    std::vector<vb::Variant> row;
    row.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) row.push_back(ReadField(st.stmt, i, kinds[static_cast<std::size_t>(i)]));
    rows.push_back(std::move(row));
  }
  return std::make_unique<Recordset>(std::move(names), std::move(rows));
}

void Database::Execute(const std::string& sql) {
  LastSqlText() = sql;
  sqlite3* db = Handle();
  const TransactionWatch watch(db);
  Statement st;
  Prepare(db, name_, sql, st, true);
  // Refused before stepping, so a SELECT passed here never runs.
  if (sqlite3_column_count(st.stmt) > 0) vb::Raise(kErrCannotExecSelect, "DAO.Database", "Cannot execute a select query.");
  int rc;
  while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
  }
  // The connection's extended code is passed on, not rc, so RaiseWriteFailure sees codes such as
  // an I/O subcode and masks them itself.
  if (rc != SQLITE_DONE) RaiseWriteFailure(sqlite3_extended_errcode(db));
  // The engine updates this count only for INSERT, UPDATE and DELETE; after BEGIN or COMMIT, the
  // previous count remains.
  recordsAffected_ = sqlite3_changes(db);
}

int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(Handle()); }

// data_version changes when another connection commits, and total_changes64 counts this
// connection's own changes. Comparing two marks tells whose change came in between.
Database::ChangeMark Database::Mark() {
  ChangeMark mark;
  mark.others = vb::CLng(OpenRecordset("PRAGMA data_version")->Fields(0));
  mark.own = sqlite3_total_changes64(Handle());
  return mark;
}

// False after Close rather than raising.
bool Database::InTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

// Whether a transaction is open is noted before closing, because closing rolls an open transaction
// back. The hook is then told of that end.
void Database::Close() {
  if (!db_) vb::Raise(kErrAlreadyClosed, "DAO.Database", "Operation is not allowed when the object is closed.");
  const bool open = InTransaction();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  if (open) TransactionWatch::Ended();
}

// ---- Workspace

void Workspace::BeginTrans() {
  // Raises error 91 when no database is set.
  if (!db_) vb::Raise(91);
  // With BEGIN, autocommit was on before the statement, so the watch in Execute stays silent.
  // COMMIT and ROLLBACK find it off before and on after, so they call the end hook.
  db_->Execute("BEGIN");
}

void Workspace::CommitTrans() {
  if (!db_) vb::Raise(91);
  db_->Execute("COMMIT");
}

void Workspace::Rollback() {
  if (!db_) vb::Raise(91);
  // ROLLBACK with no transaction open fails in the engine and reaches RaiseFrom's general error.
  db_->Execute("ROLLBACK");
}

}  // namespace dao
