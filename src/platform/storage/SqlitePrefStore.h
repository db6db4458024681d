#pragma once
// The preference store on disk: prefs.sqlite3 in the data folder, one table
// prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL). Every Apply is one
// committed transaction, flushed before it returns.

#include <iostream>
#include <memory>
#include <string>

#include "platform/storage/Prefs.h"

namespace rb {

inline constexpr const char* kPrefsFileName = "prefs.sqlite3";
// The file a writing store locks, so that one process at a time writes.
inline constexpr const char* kPrefsLockFileName = "prefs.lock";

// Opens (or creates) dataFolder/prefs.sqlite3 to read and write it, and holds
// the folder's lock while the store lives. A file whose content is damaged is
// moved aside with one message on log and a fresh store starts. Throws
// StorageError naming the folder or file when another process holds the
// lock, or when the file cannot be used at all (it cannot be read or
// written, something else is in the way, the folder refuses writes); then
// nothing is touched. Failed writes are reported on log.
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& dataFolder, std::ostream& log = std::cerr);

// Opens dataFolder/prefs.sqlite3 only to read it (--print-prefs): nothing is
// created, locked, written or moved, and a running game may hold the store
// meanwhile. No file reads as an empty store; a damaged or unreadable one
// throws StorageError naming it. Writes to the store returned fail.
std::unique_ptr<PrefStore> ReadSqlitePrefStore(const std::string& dataFolder, std::ostream& log = std::cerr);

}  // namespace rb
