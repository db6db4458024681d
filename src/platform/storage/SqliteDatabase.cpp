#include "platform/storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "platform/storage/StorageError.h"

namespace rb {

namespace {

// SQLite's words, and for a failure of the file system (full, over the file
// size limit, refused) what the system said, which tells the player more.
std::string Reason(sqlite3* db, int code) {
  std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  int primary = code & 0xff;
  if (db && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN)) {
    int err = sqlite3_system_errno(db);
    if (err != 0) reason += std::string(" (") + std::strerror(err) + ")";
  }
  return reason;
}

[[noreturn]] void Throw(sqlite3* db, int code, std::string_view context) {
  throw SqliteError(code, std::string(context), Reason(db, code));
}

// Picks "<path>.corrupt-<unix time>", adding "-2", "-3"... if an earlier copy
// from the same second is already there, so no moved-aside file is overwritten.
std::string CorruptName(const std::string& path) {
  std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string name = base;
  for (int n = 2; std::filesystem::exists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

bool SqliteError::damagedFile() const {
  switch (code_ & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT: return true;
    default: return false;
  }
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  if (rc != SQLITE_OK) Throw(db, rc, "preparing \"" + std::string(sql) + "\"");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
  other.stmt_ = nullptr;
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = other.stmt_;
    other.stmt_ = nullptr;
  }
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  int rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) Throw(db_, rc, "binding a value");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
  int rc = sqlite3_bind_int64(stmt_, index, value);
  if (rc != SQLITE_OK) Throw(db_, rc, "binding a value");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
  int rc = sqlite3_bind_double(stmt_, index, value);
  if (rc != SQLITE_OK) Throw(db_, rc, "binding a value");
  return *this;
}

bool SqliteStatement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The reason first: resetting may run calls of its own that clear it.
  SqliteError error(rc, "running a statement", Reason(db_, rc));
  sqlite3_reset(stmt_);
  throw error;
}

void SqliteStatement::Run() {
  while (Step()) {}
  Reset();
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }
std::string SqliteStatement::ColumnText(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

namespace {

// A reader of a store that was closed cleanly (no write-ahead log beside it)
// takes the file as immutable: otherwise SQLite would create the log and its
// index next to it only to read. A store with a log (a game running on it,
// or one that was killed) is read through the log, which already exists.
std::string ReaderUri(const std::string& path) {
  std::error_code ec;
  bool logged = std::filesystem::exists(path + "-wal", ec);
  std::string uri = "file:";
  for (char c : path) {
    if (c == '?' || c == '#' || c == '%') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      uri += hex;
    } else {
      uri += c;
    }
  }
  return uri + (logged ? "?mode=ro" : "?mode=ro&immutable=1");
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path, SqliteAccess access) : path_(path) {
  bool reader = access == SqliteAccess::ReadOnly;
  int flags = reader ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  std::string name = reader ? ReaderUri(path) : path;
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = Reason(db_, rc);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw SqliteError(rc, "opening", message);
  }
  sqlite3_extended_result_codes(db_, 1);
  // A reader (--print-prefs) may hold the lock briefly.
  sqlite3_busy_timeout(db_, 2000);
  try {
    // The write-ahead log with FULL sync flushes the log at every commit, which
    // makes a returned write durable (the rollback journal would need EXTRA).
    // A reader takes the file as it is.
    if (access == SqliteAccess::ReadWrite) {
      Exec("PRAGMA journal_mode=WAL");
      Exec("PRAGMA synchronous=FULL");
    }
  } catch (...) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

void SqliteDatabase::Exec(std::string_view sql) { SqliteStatement(db_, sql).Run(); }

void SqliteDatabase::InTransaction(const std::function<void()>& write) {
  Exec("BEGIN IMMEDIATE");
  try {
    write();
    Exec("COMMIT");
  } catch (...) {
    // A failed commit may already have rolled back; otherwise undo it here.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void SqliteDatabase::CheckIntegrity() {
  SqliteStatement check(db_, "PRAGMA quick_check");
  std::string result = check.Step() ? check.ColumnText(0) : std::string("no result");
  if (result != "ok") throw SqliteError(SQLITE_CORRUPT, "integrity check", result);
}

// The file and its journals must be files we may read (and write): anything
// else is the player's or the system's to sort out, never damage to repair.
void CheckReachable(const std::string& path, SqliteAccess access, std::string_view what) {
  namespace fs = std::filesystem;
  int mode = access == SqliteAccess::ReadOnly ? R_OK : R_OK | W_OK;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::string file = path + suffix;
    // The store itself is named once; a journal by its own name.
    std::string which = path + ": " + (*suffix ? file + ": " : "");
    std::error_code ec;
    fs::file_status status = fs::symlink_status(file, ec);
    if (ec || !fs::exists(status)) continue;
    if (fs::is_symlink(status)) status = fs::status(file, ec);
    if (!fs::is_regular_file(status))
      throw StorageError(path, "cannot use the " + std::string(what) + " " + path + ": " + file +
                                   " is not a file; move it away and start the game again");
    if (::access(file.c_str(), mode) != 0) {
      int err = errno;
      throw StorageError(path, "cannot use the " + std::string(what) + " " + which + std::strerror(err) +
                                   "; the file was left as it is");
    }
  }
}

namespace {

// The setup of a database whose file is fine but holds tables of another
// shape fails with a plain SQL error: that file is of no use to us either.
struct SetupMismatch : SqliteError {
  explicit SetupMismatch(const SqliteError& e) : SqliteError(e) {}
};

std::unique_ptr<SqliteDatabase> OpenChecked(const std::string& path, SqliteAccess access,
                                            const std::function<void(SqliteDatabase&)>& setup) {
  auto db = std::make_unique<SqliteDatabase>(path, access);
  db->CheckIntegrity();
  try {
    setup(*db);
  } catch (const SqliteError& e) {
    if ((e.code() & 0xff) == SQLITE_ERROR) throw SetupMismatch(e);
    throw;
  }
  return db;
}

void MoveAside(const std::string& path, std::string_view what, const SqliteError& e, std::ostream& log) {
  std::string aside = CorruptName(path);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec)
    throw StorageError(path, "cannot use " + path + " (" + e.what() + ") and cannot move it aside: " + ec.message());
  // A journal left beside the damaged file must not be replayed into the new one.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::error_code ignored;
    if (std::filesystem::exists(path + suffix, ignored))
      std::filesystem::rename(path + suffix, aside + suffix, ignored);
  }
  log << "The " << what << " " << path << " could not be read (" << e.reason() << "); it was moved to " << aside
      << " and a fresh one was started.\n";
}

}  // namespace

std::unique_ptr<SqliteDatabase> OpenOrRecover(const std::string& path, std::string_view what,
                                              const std::function<void(SqliteDatabase&)>& setup, std::ostream& log) {
  bool onDisk = path != ":memory:";
  if (onDisk) CheckReachable(path, SqliteAccess::ReadWrite, what);
  try {
    return OpenChecked(path, SqliteAccess::ReadWrite, setup);
  } catch (const SqliteError& e) {
    bool damaged = e.damagedFile() || dynamic_cast<const SetupMismatch*>(&e) != nullptr;
    std::error_code exists;
    if (!damaged || !onDisk || !std::filesystem::exists(path, exists))
      throw StorageError(path, "cannot use the " + std::string(what) + " " + path + ": " + e.what());
    MoveAside(path, what, e, log);
  }
  try {
    return OpenChecked(path, SqliteAccess::ReadWrite, setup);
  } catch (const SqliteError& e) {
    throw StorageError(path, "cannot create a fresh " + std::string(what) + " " + path + ": " + e.what());
  }
}

std::unique_ptr<SqliteDatabase> OpenForReading(const std::string& path, std::string_view what,
                                               const std::function<void(SqliteDatabase&)>& setup) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return nullptr;
  CheckReachable(path, SqliteAccess::ReadOnly, what);
  try {
    return OpenChecked(path, SqliteAccess::ReadOnly, setup);
  } catch (const SqliteError& e) {
    std::string advice = e.damagedFile() || dynamic_cast<const SetupMismatch*>(&e)
                             ? " (the game moves a damaged file aside when it next starts)"
                             : "";
    throw StorageError(path, "cannot read the " + std::string(what) + " " + path + ": " + e.what() + advice);
  }
}

}  // namespace rb
