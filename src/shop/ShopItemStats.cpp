/*
 * Completes each item's unlock key and reads its flag.
 */
#include "shop/ShopItemStats.h"

#include "missions/PrefKeys.h"
#include "platform/storage/Prefs.h"

namespace rb {

void ShopItemStats::Awake() {
  // Appends in place, so a second run would give "BusUnlocked33".
  UnlockChecker += std::to_string(Index);
  if (Prefs::GetInt(UnlockChecker) == 1) IsUnlocked = true;
}

GunStats::GunStats() : ShopItemStats(pref::kBusUnlocked) {}

SuitStats::SuitStats() : ShopItemStats(pref::kSuitUnlocked) {}

}  // namespace rb
