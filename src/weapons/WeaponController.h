#pragma once
// A vehicle's weapons: the launchers found on the controller's object and its
// children, in the order found (that order gives the slot numbers the vehicles
// fire by). Once per frame only the current launcher is marked active, so only
// it aims, locks and reloads; any launcher can still fire through
// LaunchWeapon(index), which makes it current first.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace rb {

class WeaponLauncher;

class WeaponController : public Component {
 public:
  std::vector<std::string> TargetTag{"Enemy"};  // copied to every launcher
  std::vector<Ref<WeaponLauncher>> WeaponLists;
  int CurrentWeapon = 0;
  bool ShowCrosshair = false;   // copied to every launcher before the first frame
  bool HideUnselected = false;  // hide the unselected launchers when switching

  void Awake() override;
  void Start() override;
  void Update() override;

  // Selects the launcher and makes it fire once, if index names one.
  void LaunchWeapon(int index);
  // The current launcher fires once.
  void LaunchWeapon();
  void SwitchWeapon();
  WeaponLauncher* GetCurrentWeapon() const;
  // Shows or hides every renderer on the object and its children.
  static void HideWeapon(GameObject& weapon, bool show);
};

}  // namespace rb
