#pragma once
// Two copies of the game started together on one data folder: one buys a bus,
// the other wins a mission, the second of them a random moment after the
// first. The one-writer lock turns one away or they run one after the other;
// either way no update is lost.

#include <string>

namespace rb::crashtest {

// Runs pairs such pairs; prints their tally. False when a copy that was not
// turned away lost its update, a turned-away copy changed the store, or a
// store was damaged.
bool RunPairs(const std::string& game, const std::string& work, int pairs, int jobs, unsigned seed);

}  // namespace rb::crashtest
