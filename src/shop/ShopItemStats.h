#pragma once
// What one shop item costs and whether the player may use it. GunStats sits on
// each bus variant's stats object, SuitStats on each suit's. When loaded, the
// item looks up its unlock flag ("BusUnlocked3", "SuitUnlocked2"): a stored 1
// unlocks it. A scene may start an item unlocked (the first bus and suit are
// free); the store never locks an item again.

#include <string>

#include "platform/core/Component.h"

namespace rb {

class ShopItemStats : public Component {
 public:
  int Price = 0;            // in cash units
  bool IsUnlocked = false;  // true when the item may be used
  int Index = 1;            // the item's 1-based number on its screen

  void Awake() override;

  // The item's unlock key once loaded ("BusUnlocked3"); the bare prefix before.
  const std::string& unlockChecker() const { return UnlockChecker; }

 protected:
  explicit ShopItemStats(const char* keyPrefix) : UnlockChecker(keyPrefix) {}

 private:
  std::string UnlockChecker;
};

class GunStats : public ShopItemStats {
 public:
  GunStats();
};

class SuitStats : public ShopItemStats {
 public:
  SuitStats();
};

}  // namespace rb
