/*
 * Fires the gun truck's weapons in two ways. Slot weapons go through Launch() to the
 * WeaponController, while bullet volleys and missile pairs are spawned here straight from their
 * prefabs. A volley or pair locks its own button and leaves the release to a delayed ReInstate
 * call. The lock lives in the button alone: a direct call to FireBullets() or FireMissiles() fires
 * whatever state the button is in.
 */
#include "vehicles/TruckGunMode.h"

#include "missions/SoundSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "weapons/WeaponController.h"

namespace rb {

namespace {

// The values are the slot numbers handed to LaunchWeapon, so renumbering them changes which
// launcher fires.
enum Slot { kMachineGunA = 0, kMachineGunB = 1, kChaserRocket = 2, kShotGun = 3, kPrismLaser = 4 };

// An unset prefab or a missing spawn point skips just this projectile; the other points of a
// volley still fire.
void Spawn(const Prefab* projectile, const Ref<GameObject>& point) {
  GameObject* at = point.get();
  if (!projectile || !at) return;
  Instantiate(*projectile, at->transform().position(), at->transform().rotation());
}

void Launch(const Ref<WeaponController>& controller, int slot) {
  if (WeaponController* c = controller.get()) c->LaunchWeapon(slot);
}

Button* ButtonOf(const Ref<GameObject>& object) {
  GameObject* go = object.get();
  return go ? go->GetComponent<Button>() : nullptr;
}

}  // namespace

void TruckGunMode::Update() {
  if (Engine::Current().input().GetButton("FireMachineGuns")) FireMachineGuns();
}

void TruckGunMode::FireMachineGuns() {
  Launch(WeaponsController, kMachineGunA);
  Launch(WeaponsController, kMachineGunB);
}

void TruckGunMode::FireChaserRocket() { Launch(WeaponsController, kChaserRocket); }
void TruckGunMode::FireShotGun() { Launch(WeaponsController, kShotGun); }
void TruckGunMode::FirePrismLaser() { Launch(WeaponsController, kPrismLaser); }

// The list holds addresses of the member Refs and is used up within this call; nothing keeps the
// pointers.
void TruckGunMode::Volley(std::initializer_list<const Ref<GameObject>*> points) {
  if (Button* button = FireButton.get()) button->interactable = false;
  for (const Ref<GameObject>* point : points) Spawn(GunProjectile, *point);
  PlayFireSound();
  Invoke(&TruckGunMode::ReInstateGuns, kButtonLock);
}

void TruckGunMode::FireBullets() { Volley({&GunPointA, &GunPointB}); }

void TruckGunMode::FireBulletsB() { Volley({&GunPointA, &GunPointB, &GunPointC, &GunPointD}); }

void TruckGunMode::FireMissiles() {
  Spawn(MissileProjectile, MissileSpawnPointA);
  Spawn(MissileProjectile, MissileSpawnPointB);
  if (GameObject* dummy = MissileDummy.get()) dummy->SetActive(false);
  // Only the Button component is switched off, not its object, so ButtonOf() can find it again
  // when the lock ends.
  if (Button* button = ButtonOf(MissileButton)) button->SetEnabled(false);
  PlayFireSound();
  Invoke(&TruckGunMode::ReInstateMissiles, kButtonLock);
}

void TruckGunMode::ReInstateGuns() {
  if (Button* button = FireButton.get()) button->interactable = true;
}

void TruckGunMode::ReInstateMissiles() {
  if (GameObject* dummy = MissileDummy.get()) dummy->SetActive(true);
  if (Button* button = ButtonOf(MissileButton)) button->SetEnabled(true);
}

void TruckGunMode::PlayFireSound() {
  if (!SoundEffectsOn()) return;
  AudioSource* source = AudioPlayer.get();
  if (!source) return;
  // Drawn anew for each shot and set before the clip starts, so repeated shots do not sound alike.
  source->pitch = Random::Range(lowPitch_, highPitch_);
  source->PlayOneShot(FireSound);
}

}  // namespace rb
