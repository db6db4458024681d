#include "platform/storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "platform/storage/StorageError.h"

namespace rb {

namespace {

[[noreturn]] void Throw(sqlite3* db, int code, std::string_view context) {
  throw SqliteError(code, std::string(context), db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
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

bool SqliteError::unusableFile() const {
  switch (code_ & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_ERROR:  // the file holds tables of another shape
    case SQLITE_SCHEMA:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                              &stmt_, nullptr);
  if (rc != SQLITE_OK) Throw(db, rc, "preparing \"" + std::string(sql) + "\"");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_) {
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
  sqlite3_reset(stmt_);
  Throw(db_, rc, "running a statement");
}

void SqliteStatement::Run() {
  while (Step()) {
  }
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

SqliteDatabase::SqliteDatabase(const std::string& path) : path_(path) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw SqliteError(rc, "opening", message);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Another copy of the game (or --print-prefs) may hold the lock briefly.
  sqlite3_busy_timeout(db_, 2000);
  try {
    // The write-ahead log with FULL sync flushes the log at every commit, which
    // makes a returned write durable (the rollback journal would need EXTRA).
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
  } catch (...) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

void SqliteDatabase::Exec(std::string_view sql) {
  SqliteStatement(db_, sql).Run();
}

void SqliteDatabase::CheckIntegrity() {
  SqliteStatement check(db_, "PRAGMA quick_check");
  std::string result = check.Step() ? check.ColumnText(0) : std::string("no result");
  if (result != "ok") throw SqliteError(SQLITE_CORRUPT, "integrity check", result);
}

std::unique_ptr<SqliteDatabase> OpenOrRecover(const std::string& path, std::string_view what,
                                              const std::function<void(SqliteDatabase&)>& setup,
                                              std::ostream& log) {
  auto open = [&]() {
    auto db = std::make_unique<SqliteDatabase>(path);
    db->CheckIntegrity();
    setup(*db);
    return db;
  };
  try {
    return open();
  } catch (const SqliteError& e) {
    std::error_code exists;
    if (!e.unusableFile() || path == ":memory:" || !std::filesystem::exists(path, exists))
      throw StorageError(path, "cannot use the " + std::string(what) + " " + path + ": " + e.what());
    std::string aside = CorruptName(path);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) throw StorageError(path, "cannot use " + path + " (" + e.what() + ") and cannot move it aside: " + ec.message());
    // A journal left beside the damaged file must not be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::error_code ignored;
      if (std::filesystem::exists(path + suffix, ignored)) std::filesystem::rename(path + suffix, aside + suffix, ignored);
    }
    log << "The " << what << " " << path << " could not be read (" << e.reason() << "); it was moved to " << aside
        << " and a fresh one was started.\n";
  }
  try {
    return open();
  } catch (const SqliteError& e) {
    throw StorageError(path, "cannot create a fresh " + std::string(what) + " " + path + ": " + e.what());
  }
}

}  // namespace rb
