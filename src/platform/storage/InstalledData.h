#pragma once
// Where an installed program finds its read-only data (level files and the
// like), with no path compiled in, so the built program can be installed or
// moved:
//   1. the nearest share/<app> folder at or above the executable's folder: an
//      install prefix P holds P/bin/<app> and P/share/<app>, and a build
//      folder holds share/<app> (a link to the source tree's data);
//   2. <folder>/<app> for each folder of $XDG_DATA_DIRS (/usr/local/share and
//      /usr/share when it is unset or empty).
// The user's own data (preferences, logs) lives elsewhere: DataFolder.h.

#include <string>
#include <vector>

namespace rb {

// The folders above, in the order they are searched.
std::vector<std::string> DataSearchFolders(const std::string& app);

// The first folder/name that exists, or "" when none does.
std::string FindDataFile(const std::vector<std::string>& folders, const std::string& name);

// The running program's own folder ("" when the system does not say).
std::string ExecutableFolder();

}  // namespace rb
