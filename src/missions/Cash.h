#pragma once
// The player's cash ("Cash") as every screen reads and changes it: never
// below 0 and never above what the cash boxes can show, whatever the store
// holds (a value edited by hand, or written by a faulty build), and sums done
// in 64 bits so a reward can never wrap the balance round.

#include <cstdint>

namespace rb::cash {

// Eight digits fit every cash box and the win screen.
inline constexpr int kMaxCash = 99'999'999;

// balance + change, held within 0..kMaxCash.
int After(int64_t balance, int64_t change);
// The stored "Cash", held within 0..kMaxCash.
int Stored();

}  // namespace rb::cash
