/*
 * Checks, reads and writes the stores of a data folder through the game's own storage classes.
 * ReadStore runs the integrity check on both files before it opens the preference store, because
 * opening may move a bad store aside. Standard exceptions on the way end up in the returned state,
 * so the caller can still give a verdict.
 */
#include "StoreState.h"

#include <filesystem>
#include <sstream>

#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqlitePrefStore.h"
#include "platform/storage/StorageError.h"

namespace rb::crashtest {

namespace {

// The full check, not the quick one the game runs at every launch.
std::string IntegrityOf(const std::string& path) {
  // A run killed before it created the file has left nothing to check.
  if (!std::filesystem::exists(path)) return "ok";
  SqliteDatabase db(path);
  SqliteStatement check = db.Prepare("PRAGMA integrity_check");
  // SQLite answers with the single row "ok" or with rows of problems, of which the first is kept.
  return check.Step() ? check.ColumnText(0) : std::string("no answer");
}

}  // namespace

StoreState ReadStore(const std::string& folder) {
  StoreState state;
  try {
    for (const char* file : {kPrefsFileName, "analytics.sqlite3"}) {
      std::string result = IntegrityOf(folder + "/" + file);
      if (result != "ok") {
        state.intact = false;
        state.problem = std::string(file) + ": " + result;
        return state;
      }
    }
    std::ostringstream log;
    auto store = OpenSqlitePrefStore(folder, log);
    for (const auto& [key, value] : store->All()) state.values[key] = value;
    state.movedAside = !log.str().empty();
    if (state.movedAside) state.problem = log.str();
  } catch (const std::exception& e) {
    state.intact = false;
    state.problem = e.what();
  }
  return state;
}

void WriteStore(const std::string& folder, const Values& values) {
  std::filesystem::create_directories(folder);
  auto store = OpenSqlitePrefStore(folder);
  std::vector<PrefWrite> writes;
  for (const auto& [key, value] : values) writes.push_back({key, value});
  // A run from a store that was not written could not be judged, so this throws.
  if (!store->Apply(writes)) throw StorageError(folder, "cannot write the store before the run");
}

// Keys come out in map order, as in "Cash=500 CurrentBus=1".
std::string Describe(const Values& values) {
  std::string out;
  for (const auto& [key, value] : values) out += (out.empty() ? "" : " ") + key + "=" + std::to_string(value);
  return out.empty() ? "(empty)" : out;
}

}  // namespace rb::crashtest
