#pragma once
// The preference store on disk: prefs.sqlite3 in the data folder, one table
// prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL). Every SetInt and
// DeleteKey is its own committed transaction, flushed before it returns.

#include <iostream>
#include <memory>
#include <string>

#include "platform/storage/Prefs.h"

namespace rb {

inline constexpr const char* kPrefsFileName = "prefs.sqlite3";

// Opens (or creates) dataFolder/prefs.sqlite3. A damaged or unreadable file is
// moved aside with one message on log and a fresh store starts. Throws
// StorageError when no store can be had at all (the folder refuses writes).
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& dataFolder, std::ostream& log = std::cerr);

}  // namespace rb
