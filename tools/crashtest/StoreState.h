#pragma once
// What a data folder's preference store holds after a run, read the way the
// next launch would read it, and whether it is whole.

#include <map>
#include <string>

namespace rb::crashtest {

using Values = std::map<std::string, int>;

struct StoreState {
  bool intact = true;       // integrity check passed, both stores
  std::string problem;      // what failed, when not intact
  Values values;            // every key of the preference store
  bool movedAside = false;  // the next launch would move the store aside
};

// Reads folder's stores after a run (killed or not), then opens the store as
// the game does to see that it would not be moved aside.
StoreState ReadStore(const std::string& folder);

// Writes values as the whole preference store of folder (a fresh one).
void WriteStore(const std::string& folder, const Values& values);

std::string Describe(const Values& values);

}  // namespace rb::crashtest
