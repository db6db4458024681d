#pragma once
// The purchase and the win on a disk with little room left: a tmpfs mounted
// over the data folder in a mount namespace of the run's own (root, or user
// namespaces), filled up to leave a given number of kilobytes free.

#include <string>

namespace rb::crashtest {

// Runs both scenarios at sizes free-space sizes, from none to enough for
// every write; prints a table. False when anything was paid for and not
// owned, a store was damaged, or a refused write went untold. Skips (and
// returns true) where no tmpfs can be mounted.
bool RunFullDisk(const std::string& game, const std::string& work, int sizes, unsigned seed);

}  // namespace rb::crashtest
