#pragma once
// Where the preference store and the analytics log live.

#include <string>

namespace rb {

// The data folder, first found of: explicitFolder (the --data-dir flag),
// $ROTORBUS_DATA_DIR, $XDG_DATA_HOME/rotorbus, ~/.local/share/rotorbus. Empty
// variables count as unset, and a relative XDG_DATA_HOME is ignored.
std::string ChooseDataFolder(const std::string& explicitFolder);

// Creates folder if it is missing and makes sure files can be written in it.
// Returns its absolute path; throws StorageError naming it otherwise.
std::string PrepareDataFolder(const std::string& folder);

}  // namespace rb
