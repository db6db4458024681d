/*
 * Clamps cash sums into the permitted range; Stored passes a change of 0 so both follow one rule.
 */
#include "missions/Cash.h"

#include <algorithm>

#include "missions/PrefKeys.h"
#include "platform/storage/Prefs.h"

namespace rb::cash {

int After(int64_t balance, int64_t change) {
  // 99999900 plus 500 gives 99999999, and 100 minus 300 gives 0.
  return static_cast<int>(std::clamp<int64_t>(balance + change, 0, kMaxCash));
}

int Stored() { return After(Prefs::GetInt(pref::kCash), 0); }

}  // namespace rb::cash
