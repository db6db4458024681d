#include "platform/storage/SqliteAnalyticsSink.h"

#include "platform/storage/SqliteDatabase.h"

namespace rb {

namespace {

class SqliteAnalyticsSink final : public AnalyticsSink {
 public:
  SqliteAnalyticsSink(const std::string& path, std::ostream& log) {
    db_ = OpenOrRecover(path, "analytics log", [this](SqliteDatabase& db) { Prepare(db); }, log);
  }

  void Append(const ProgressionEvent& event) override {
    try {
      append_.Bind(1, event.status).Bind(2, event.name).Bind(3, event.gameTime).Bind(4, event.wallTime).Run();
    } catch (const SqliteError& e) {
      std::cerr << "The analytics log " << db_->path() << " could not record \"" << event.status << " "
                << event.name << "\": " << e.what() << "\n";
    }
  }

  std::vector<ProgressionEvent> All() const override {
    std::vector<ProgressionEvent> out;
    while (all_.Step())
      out.push_back({all_.ColumnText(0), all_.ColumnText(1), all_.ColumnDouble(2), all_.ColumnDouble(3)});
    all_.Reset();
    return out;
  }

 private:
  void Prepare(SqliteDatabase& db) {
    db.Exec(
        "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, status TEXT NOT NULL, "
        "name TEXT NOT NULL, game_time REAL NOT NULL, wall_time REAL NOT NULL)");
    SqliteStatement append =
        db.Prepare("INSERT INTO events(status, name, game_time, wall_time) VALUES(?1, ?2, ?3, ?4)");
    SqliteStatement all = db.Prepare("SELECT status, name, game_time, wall_time FROM events ORDER BY id");
    append_ = std::move(append);
    all_ = std::move(all);
  }

  std::unique_ptr<SqliteDatabase> db_;
  SqliteStatement append_;
  mutable SqliteStatement all_;
};

}  // namespace

std::unique_ptr<AnalyticsSink> OpenSqliteAnalyticsSink(const std::string& dataFolder, std::ostream& log) {
  std::string path = dataFolder == ":memory:" ? dataFolder : dataFolder + "/" + kAnalyticsFileName;
  return std::make_unique<SqliteAnalyticsSink>(path, log);
}

}  // namespace rb
