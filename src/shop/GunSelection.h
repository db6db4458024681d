#pragma once
// The vehicle screen ("GunSelection"): the nine bus variants, one on the
// turntable at a time, bought with cash and chosen for the next mission.
// Going forward stores the variant on show in "CurrentBus" and starts the
// mission; back returns to the mode screen. Clicks follow the sound-effects
// setting.

#include <vector>

#include "shop/ShopScreen.h"

namespace rb {

class GunSelection : public ShopScreen {
 public:
  static constexpr int kVariants = 9;

  GunSelection() : ShopScreen(kVariants, "BusUnlocked") {}

  // One preview object per variant; element 0 is variant 1.
  std::vector<Ref<GameObject>> Guns;
  // Optional: one caption per variant, shown with its preview.
  std::vector<Ref<GameObject>> GunNames;

  void Awake() override;

  void OnForward() override;
  void Back() override;
  void PlayClickSound() override;

 protected:
  void ShowItem(int from, int to) override;
};

}  // namespace rb
