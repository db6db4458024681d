#include "platform/storage/SqlitePrefStore.h"

#include <algorithm>
#include <climits>
#include <map>
#include <ostream>
#include <string>

#include "platform/storage/FolderLock.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/StorageError.h"

namespace rb {

namespace {

constexpr const char* kWhat = "preference store";

// Values are 32-bit. One stored wider (by hand, by another program) reads as
// the nearest 32-bit value, never wrapped round to a value of the other sign.
int Saturated(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

std::string KeyList(const std::vector<PrefWrite>& writes) {
  std::string list;
  for (size_t i = 0; i < writes.size(); ++i) {
    if (i == 4) return list + ", ...";
    list += (i ? ", \"" : "\"") + writes[i].key + "\"";
  }
  return list;
}

class SqlitePrefStore final : public PrefStore {
 public:
  // A store that writes holds the folder's lock from before it opens the
  // file until it is gone, so no other process writes behind its cache.
  SqlitePrefStore(const std::string& folder, const std::string& path, std::ostream& log) : log_(log) {
    if (path != ":memory:") {
      CheckReachable(path, SqliteAccess::ReadWrite, kWhat);  // a clearer word than the lock's, if both fail
      lock_ = std::make_unique<FolderLock>(folder, kPrefsLockFileName);
    }
    db_ = OpenOrRecover(
        path, kWhat, [this](SqliteDatabase& db) { Prepare(db, true); }, log);
  }
  // A reader: nothing is created, locked, written or moved.
  SqlitePrefStore(std::unique_ptr<SqliteDatabase> db, std::ostream& log) : log_(log), readOnly_(true) {
    db_ = std::move(db);
    Prepare(*db_, false);
  }

  // Reads are answered from memory after the first: the game asks for the
  // same few keys every frame (the mode, the sound switch), and the folder
  // lock makes this process the store's only writer.
  int GetInt(std::string_view key) const override {
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    get_.Bind(1, key);
    int value = get_.Step() ? Saturated(get_.ColumnInt(0)) : 0;
    get_.Reset();
    cache_.emplace(std::string(key), value);
    return value;
  }

  bool HasKey(std::string_view key) const override {
    has_.Bind(1, key);
    bool found = has_.Step();
    has_.Reset();
    return found;
  }

  std::vector<std::pair<std::string, int>> All() const override {
    std::vector<std::pair<std::string, int>> out;
    while (all_.Step()) out.emplace_back(all_.ColumnText(0), Saturated(all_.ColumnInt(1)));
    all_.Reset();
    return out;
  }

  bool Apply(const std::vector<PrefWrite>& writes) override {
    if (writes.empty()) return true;
    if (readOnly_) return Refuse(writes, "the store was opened only to be read");
    try {
      db_->InTransaction([&] {
        for (const PrefWrite& w : writes) {
          if (w.value)
            set_.Bind(1, w.key).Bind(2, static_cast<int64_t>(*w.value)).Run();
          else
            delete_.Bind(1, w.key).Run();
        }
      });
    } catch (const SqliteError& e) {
      return Refuse(writes, e.reason());
    }
    // Only what the file now holds goes into the copy in memory.
    for (const PrefWrite& w : writes) {
      if (auto it = cache_.find(w.key); it != cache_.end()) cache_.erase(it);
      if (w.value) cache_.emplace(w.key, *w.value);
    }
    reported_ = false;
    return true;
  }

 private:
  // Statements are built into locals first: if the file turns out unusable,
  // none of them outlives the connection that is about to be closed.
  void Prepare(SqliteDatabase& db, bool writes) {
    if (writes) db.Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    SqliteStatement get = db.Prepare("SELECT value FROM prefs WHERE key = ?1");
    SqliteStatement has = db.Prepare("SELECT 1 FROM prefs WHERE key = ?1");
    SqliteStatement all = db.Prepare("SELECT key, value FROM prefs ORDER BY key");
    if (writes) {
      SqliteStatement set = db.Prepare(
          "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
          "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
      SqliteStatement del = db.Prepare("DELETE FROM prefs WHERE key = ?1");
      set_ = std::move(set);
      delete_ = std::move(del);
    }
    get_ = std::move(get);
    has_ = std::move(has);
    all_ = std::move(all);
  }

  // A write the disk refuses (full, over the file size limit, failing) must
  // not pass for a saved one, but the game keeps running: it is told by the
  // result, and the player by one message here. Later failures stay quiet
  // until a write gets through again, so a full disk is not a flood.
  bool Refuse(const std::vector<PrefWrite>& writes, const std::string& reason) {
    if (!reported_)
      log_ << "could not save " << KeyList(writes) << " in the " << kWhat << " " << db_->path() << ": " << reason
           << "; nothing of it was stored\n";
    reported_ = true;
    return false;
  }

  std::ostream& log_;
  bool readOnly_ = false;
  bool reported_ = false;
  std::unique_ptr<FolderLock> lock_;
  std::unique_ptr<SqliteDatabase> db_;
  mutable SqliteStatement get_, has_, all_;
  mutable std::map<std::string, int, std::less<>> cache_;
  SqliteStatement set_, delete_;
};

std::string StorePath(const std::string& dataFolder) {
  return dataFolder == ":memory:" ? dataFolder : dataFolder + "/" + kPrefsFileName;
}

}  // namespace

std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& dataFolder, std::ostream& log) {
  return std::make_unique<SqlitePrefStore>(dataFolder, StorePath(dataFolder), log);
}

std::unique_ptr<PrefStore> ReadSqlitePrefStore(const std::string& dataFolder, std::ostream& log) {
  std::unique_ptr<SqliteDatabase> db = OpenForReading(StorePath(dataFolder), kWhat, [](SqliteDatabase& db) {
    // Only a file laid out as ours is read; a file without the table is
    // a store that was never written.
    db.Prepare("SELECT key, value FROM prefs LIMIT 0");
  });
  if (!db) return MakeMemoryPrefStore();
  try {
    return std::make_unique<SqlitePrefStore>(std::move(db), log);
  } catch (const SqliteError& e) {
    throw StorageError(StorePath(dataFolder),
                       "cannot read the preference store " + StorePath(dataFolder) + ": " + e.what());
  }
}

}  // namespace rb
