#pragma once
// A thin owner of one SQLite connection and its prepared statements, shared by
// the preference store and the analytics log. Only the storage folder uses it;
// nothing outside sees an SQLite header.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace rb {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& context, std::string reason)
      : std::runtime_error(context + ": " + reason), code_(code), reason_(std::move(reason)) {}
  int code() const { return code_; }
  // SQLite's own words, without what we were doing at the time.
  const std::string& reason() const { return reason_; }
  // The file's content is damaged or is not a database: moving it aside and
  // starting afresh is the right answer. A file that cannot be opened, read
  // or written is not damaged, and neither is a full disk.
  bool damagedFile() const;

 private:
  int code_;
  std::string reason_;
};

class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;

  SqliteStatement& Bind(int index, std::string_view text);
  SqliteStatement& Bind(int index, int64_t value);
  SqliteStatement& Bind(int index, double value);
  // Advances to the next row; false when there is none. Throws on error.
  bool Step();
  // Runs to completion and resets the statement for its next use.
  void Run();
  void Reset();

  int64_t ColumnInt(int column) const;
  double ColumnDouble(int column) const;
  std::string ColumnText(int column) const;

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

enum class SqliteAccess { ReadWrite, ReadOnly };

class SqliteDatabase {
 public:
  // Opens or creates path (":memory:" for a private in-memory database) with
  // synchronous=FULL and a write-ahead log, so each committed write is on disk
  // before the call returns. ReadOnly opens an existing file and never writes
  // to it. Throws SqliteError.
  explicit SqliteDatabase(const std::string& path, SqliteAccess access = SqliteAccess::ReadWrite);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  void Exec(std::string_view sql);
  SqliteStatement Prepare(std::string_view sql) { return SqliteStatement(db_, sql); }
  // Runs write() inside one transaction: everything it wrote is committed
  // together, or, when anything throws (the commit included), rolled back and
  // the error thrown on. The transaction takes the write lock at once, so it
  // cannot fail half-way for a reader that came in between.
  void InTransaction(const std::function<void()>& write);
  // Throws SqliteError(SQLITE_CORRUPT) unless the integrity check passes.
  void CheckIntegrity();
  const std::string& path() const { return path_; }

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
};

// Throws StorageError naming the file unless path and each journal beside it
// that exists is a file this process may read (and, for ReadWrite, write).
void CheckReachable(const std::string& path, SqliteAccess access, std::string_view what);

// Opens the database file at path and runs setup on it (create tables, prepare
// statements). A file whose content is damaged, fails its check or does not
// fit setup is renamed to "<path>.corrupt-<unix time>" (with its journal
// files), one message goes to log, and a fresh database is opened. Anything
// else (the file or its journal cannot be read or written, something other
// than a file is in the way, a full disk, an I/O error) throws StorageError
// naming the file and leaves everything in place.
std::unique_ptr<SqliteDatabase> OpenOrRecover(const std::string& path, std::string_view what,
                                              const std::function<void(SqliteDatabase&)>& setup, std::ostream& log);

// Opens an existing database file to read it, never writing to it and never
// moving it aside: a damaged or unreadable file throws StorageError naming it.
// Returns null when there is no file at path.
std::unique_ptr<SqliteDatabase> OpenForReading(const std::string& path, std::string_view what,
                                               const std::function<void(SqliteDatabase&)>& setup);

}  // namespace rb
