/*
 * Keeps a vehicle's launchers and fires the one at CurrentWeapon. Awake fills WeaponLists, Start
 * passes the settings on, and Update renews the OnActive marks. Firing goes through
 * GetCurrentWeapon, which answers null for an index outside the list or a launcher that is gone.
 */
#include "weapons/WeaponController.h"

#include "platform/render/MeshRenderer.h"
#include "weapons/WeaponLauncher.h"

namespace rb {

void WeaponController::Awake() {
  WeaponLists.clear();
  for (WeaponLauncher* launcher : gameObject().GetComponentsInChildren<WeaponLauncher>(true)) {
    WeaponLists.emplace_back(launcher);
    launcher->TargetTag = TargetTag;
  }
}

void WeaponController::Start() {
  for (auto& launcher : WeaponLists) {
    if (!launcher) continue;
    // Copied a second time, so a TargetTag changed after Awake still reaches the launchers.
    launcher->TargetTag = TargetTag;
    launcher->ShowCrosshair = ShowCrosshair;
  }
}

void WeaponController::Update() {
  for (auto& launcher : WeaponLists)
    if (launcher) launcher->OnActive = false;
  if (WeaponLauncher* current = GetCurrentWeapon()) current->OnActive = true;
}

void WeaponController::LaunchWeapon(int index) {
  // The index is kept even if it names no launcher; then nothing fires and Update leaves every
  // launcher inactive.
  CurrentWeapon = index;
  LaunchWeapon();
}

void WeaponController::LaunchWeapon() {
  if (WeaponLauncher* current = GetCurrentWeapon()) current->Shoot();
}

void WeaponController::SwitchWeapon() {
  if (WeaponLists.empty()) return;
  CurrentWeapon += 1;
  // Wraps to the first slot: with 3 launchers, 2 becomes 3 and then 0.
  if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) CurrentWeapon = 0;
  for (size_t i = 0; i < WeaponLists.size(); ++i) {
    WeaponLauncher* launcher = WeaponLists[i].get();
    if (!launcher) continue;
    if (static_cast<int>(i) == CurrentWeapon) {
      launcher->OnActive = true;
      if (HideUnselected) HideWeapon(launcher->gameObject(), true);
    } else {
      if (HideUnselected) HideWeapon(launcher->gameObject(), false);
      launcher->OnActive = false;
    }
  }
}

WeaponLauncher* WeaponController::GetCurrentWeapon() const {
  if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return nullptr;
  return WeaponLists[static_cast<size_t>(CurrentWeapon)].get();
}

void WeaponController::HideWeapon(GameObject& weapon, bool show) {
  for (MeshRenderer* renderer : weapon.GetComponentsInChildren<MeshRenderer>(true)) renderer->SetEnabled(show);
}

}  // namespace rb
