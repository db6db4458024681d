#include "platform/storage/SqlitePrefStore.h"

#include <map>
#include <string>

#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/StorageError.h"

namespace rb {

namespace {

class SqlitePrefStore final : public PrefStore {
 public:
  SqlitePrefStore(const std::string& path, std::ostream& log) {
    db_ = OpenOrRecover(path, "preference store", [this](SqliteDatabase& db) { Prepare(db); }, log);
  }

  // Reads are answered from memory after the first: the game asks for the
  // same few keys every frame (the mode, the sound switch), and this process
  // is the store's only writer while the game runs.
  int GetInt(std::string_view key) const override {
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    get_.Bind(1, key);
    int value = get_.Step() ? static_cast<int>(get_.ColumnInt(0)) : 0;
    get_.Reset();
    cache_.emplace(std::string(key), value);
    return value;
  }

  void SetInt(std::string_view key, int value) override {
    bool saved = Write([&] { set_.Bind(1, key).Bind(2, static_cast<int64_t>(value)).Run(); }, key);
    Forget(key);
    if (saved) cache_.emplace(std::string(key), value);
  }

  bool HasKey(std::string_view key) const override {
    has_.Bind(1, key);
    bool found = has_.Step();
    has_.Reset();
    return found;
  }

  void DeleteKey(std::string_view key) override {
    Write([&] { delete_.Bind(1, key).Run(); }, key);
    Forget(key);  // the next read asks the file
  }

  std::vector<std::pair<std::string, int>> All() const override {
    std::vector<std::pair<std::string, int>> out;
    while (all_.Step()) out.emplace_back(all_.ColumnText(0), static_cast<int>(all_.ColumnInt(1)));
    all_.Reset();
    return out;
  }

 private:
  // Statements are built into locals first: if the file turns out unusable,
  // none of them outlives the connection that is about to be closed.
  void Prepare(SqliteDatabase& db) {
    db.Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    SqliteStatement get = db.Prepare("SELECT value FROM prefs WHERE key = ?1");
    SqliteStatement has = db.Prepare("SELECT 1 FROM prefs WHERE key = ?1");
    // Outside an explicit transaction each statement commits on its own.
    SqliteStatement set = db.Prepare(
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    SqliteStatement del = db.Prepare("DELETE FROM prefs WHERE key = ?1");
    SqliteStatement all = db.Prepare("SELECT key, value FROM prefs ORDER BY key");
    get_ = std::move(get);
    has_ = std::move(has);
    set_ = std::move(set);
    delete_ = std::move(del);
    all_ = std::move(all);
  }

  // A write the disk refuses (full, failing) must not pass for a saved one, but
  // the game keeps running: say so once per failure on stderr.
  // Returns whether the write reached the file.
  template <class F>
  bool Write(F&& write, std::string_view key) {
    try {
      write();
      return true;
    } catch (const SqliteError& e) {
      std::cerr << "The preference store " << db_->path() << " could not save \"" << key << "\": " << e.what()
                << "\n";
      return false;
    }
  }

  void Forget(std::string_view key) {
    if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
  }

  std::unique_ptr<SqliteDatabase> db_;
  mutable SqliteStatement get_, has_, all_;
  mutable std::map<std::string, int, std::less<>> cache_;
  SqliteStatement set_, delete_;
};

}  // namespace

std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& dataFolder, std::ostream& log) {
  std::string path = dataFolder == ":memory:" ? dataFolder : dataFolder + "/" + kPrefsFileName;
  return std::make_unique<SqlitePrefStore>(path, log);
}

}  // namespace rb
