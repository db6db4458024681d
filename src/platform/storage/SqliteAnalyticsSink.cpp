/*
 * Appends progression events to a SQLite table and reads them back in the order they were added. A
 * writer opens through OpenOrRecover, which may move a damaged file aside and start afresh; a
 * reader takes a database opened read-only and ignores Append. The prepared statements are reused,
 * so each use has to end with a reset.
 */
#include "platform/storage/SqliteAnalyticsSink.h"

#include <ostream>

#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/StorageError.h"

namespace rb {

namespace {

constexpr const char* kWhat = "analytics log";

class SqliteAnalyticsSink final : public AnalyticsSink {
 public:
  SqliteAnalyticsSink(const std::string& path, std::ostream& log) : log_(log) {
    db_ = OpenOrRecover(
        path, kWhat, [this](SqliteDatabase& db) { Prepare(db, true); }, log);
  }
  // A reader: nothing is created, written or moved.
  SqliteAnalyticsSink(std::unique_ptr<SqliteDatabase> db, std::ostream& log) : log_(log), readOnly_(true) {
    db_ = std::move(db);
    Prepare(*db_, false);
  }

  // An event the disk refuses is lost, said once until one gets through again.
  void Append(const ProgressionEvent& event) override {
    if (readOnly_) return;
    try {
      append_.Bind(1, event.status).Bind(2, event.name).Bind(3, event.gameTime).Bind(4, event.wallTime).Run();
      reported_ = false;
    } catch (const SqliteError& e) {
      if (!reported_)
        log_ << "the " << kWhat << " " << db_->path() << " could not record \"" << event.status << " " << event.name
             << "\": " << e.reason() << "\n";
      reported_ = true;
    }
  }

  std::vector<ProgressionEvent> All() const override {
    std::vector<ProgressionEvent> out;
    while (all_.Step())
      out.push_back({all_.ColumnText(0), all_.ColumnText(1), all_.ColumnDouble(2), all_.ColumnDouble(3)});
    // Ends the read and rewinds the statement, so the next call starts from the first row.
    all_.Reset();
    return out;
  }

 private:
  // Works on the db argument because db_ is not assigned yet when a writer's setup runs. It may
  // run twice, first on a file that is then moved aside. The members are set only after every
  // statement has compiled, so a failed attempt leaves none tied to the discarded database.
  void Prepare(SqliteDatabase& db, bool writes) {
    if (writes)
      db.Exec(
          "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, status TEXT NOT NULL, "
          "name TEXT NOT NULL, game_time REAL NOT NULL, wall_time REAL NOT NULL)");
    // CREATE TABLE IF NOT EXISTS accepts an events table of another shape; a missing column makes
    // this line fail instead.
    SqliteStatement all = db.Prepare("SELECT status, name, game_time, wall_time FROM events ORDER BY id");
    if (writes) append_ = db.Prepare("INSERT INTO events(status, name, game_time, wall_time) VALUES(?1, ?2, ?3, ?4)");
    all_ = std::move(all);
  }

  std::ostream& log_;
  bool readOnly_ = false;
  bool reported_ = false;
  // Declared before the statements so that they are finalized before the database closes.
  std::unique_ptr<SqliteDatabase> db_;
  SqliteStatement append_;
  mutable SqliteStatement all_;
};

std::string LogPath(const std::string& dataFolder) {
  return dataFolder == ":memory:" ? dataFolder : dataFolder + "/" + kAnalyticsFileName;
}

}  // namespace

std::unique_ptr<AnalyticsSink> OpenSqliteAnalyticsSink(const std::string& dataFolder, std::ostream& log) {
  return std::make_unique<SqliteAnalyticsSink>(LogPath(dataFolder), log);
}

std::unique_ptr<AnalyticsSink> ReadSqliteAnalyticsSink(const std::string& dataFolder, std::ostream& log) {
  std::unique_ptr<SqliteDatabase> db = OpenForReading(LogPath(dataFolder), kWhat, [](SqliteDatabase& db) {
    // Preparing alone checks the table and its columns; no row is read.
    db.Prepare("SELECT status, name, game_time, wall_time FROM events LIMIT 0");
  });
  if (!db) return MakeMemoryAnalyticsSink();
  try {
    return std::make_unique<SqliteAnalyticsSink>(std::move(db), log);
  } catch (const SqliteError& e) {
    throw StorageError(LogPath(dataFolder), "cannot read the analytics log " + LogPath(dataFolder) + ": " + e.what());
  }
}

}  // namespace rb
