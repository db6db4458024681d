#pragma once
// The gun truck's weapons. Five launcher slots on WeaponsController (0 and 1
// machine guns, 2 chaser rocket, 3 shotgun, 4 prism laser), each fired with
// LaunchWeapon(slot) so its own fire rate and ammunition decide whether a shot
// leaves; a bullet volley from two (FireBullets) or four (FireBulletsB) gun
// points; and a missile pair.
//
// Button locks: either volley makes FireButton not interactable and one
// ReInstateGuns 0.5 s later frees it; the missile pair disables the button of
// MissileButton and hides the mounted MissileDummy until ReInstateMissiles.
// The two locks never touch each other. Volleys and missile pairs play the
// fire sound at a random pitch in 0.8..1.2 when sound effects are on
// ("SFXPlayerActive" 1); slot launches leave sound to their launchers.
//
// Every frame the held virtual button "FireMachineGuns" asks slots 0 and 1.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace rb {

class AudioSource;
class Button;
class WeaponController;

class TruckGunMode : public Component {
 public:
  static constexpr float kButtonLock = 0.5f;

  Ref<GameObject> GunPointA, GunPointB, GunPointC, GunPointD;
  Ref<GameObject> MissileSpawnPointA, MissileSpawnPointB;
  Ref<GameObject> MissileDummy;
  const Prefab* GunProjectile = nullptr;
  const Prefab* MissileProjectile = nullptr;
  Ref<Button> FireButton;
  Ref<GameObject> MissileButton;  // carries a Button
  Ref<AudioSource> AudioPlayer;
  AudioClipPtr FireSound;
  Ref<WeaponController> WeaponsController;

  void Update() override;

  void FireMachineGuns();
  void FireChaserRocket();
  void FireShotGun();
  void FirePrismLaser();
  void FireBullets();
  void FireBulletsB();
  void FireMissiles();
  void ReInstateGuns();
  void ReInstateMissiles();
  void PlayFireSound();

  float lowPitch() const { return lowPitch_; }
  float highPitch() const { return highPitch_; }

 private:
  void Volley(std::initializer_list<const Ref<GameObject>*> points);
  float highPitch_ = 1.2f;
  float lowPitch_ = 0.8f;
};

}  // namespace rb
