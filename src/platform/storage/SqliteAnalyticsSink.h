#pragma once
// The analytics log on disk: analytics.sqlite3 in the data folder, table
// events(id, status, name, game_time, wall_time). Events are only ever
// appended, each in its own committed transaction.

#include <iostream>
#include <memory>
#include <string>

#include "platform/storage/Analytics.h"

namespace rb {

inline constexpr const char* kAnalyticsFileName = "analytics.sqlite3";

// Opens (or creates) dataFolder/analytics.sqlite3, with the same recovery as
// the preference store. Throws StorageError when the folder refuses writes.
std::unique_ptr<AnalyticsSink> OpenSqliteAnalyticsSink(const std::string& dataFolder, std::ostream& log = std::cerr);
// Opens dataFolder/analytics.sqlite3 only to read it (--analytics): nothing is
// created, written or moved. No file reads as no events; a damaged or
// unreadable one throws StorageError naming it.
std::unique_ptr<AnalyticsSink> ReadSqliteAnalyticsSink(const std::string& dataFolder, std::ostream& log = std::cerr);

}  // namespace rb
