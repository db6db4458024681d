#pragma once
// One weapon: fires copies of its projectile template from itself or from its
// launch points in turn, with spread, muzzle flash, ejected shell, camera shake
// and a shot sound; counts ammunition and reloads; keeps an aim point from a
// forward ray (or the camera's ray through the pointer); as a seeker, locks the
// nearest target in its cone; and draws the crosshair and lock boxes.
//
// Fire rate: Shoot sets the reference time to the shot, then moves it on by
// FireRate, and demands a further FireRate: two shots are at least
// 2 x FireRate apart (0.2 s with the default 0.1).
//
// Aiming runs in physics steps; spinning, locking and reloading once per frame;
// drawing in the interface pass. All of it only while OnActive (the
// controller's current launcher).

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Prefab.h"
#include "platform/ui/UiTypes.h"
#include "weapons/WeaponBase.h"

namespace rb {

class AudioSource;
class Camera;

class WeaponLauncher : public WeaponBase {
 public:
  bool OnActive = false;
  bool Seeker = false;
  bool OnScreenAiming = false;  // aim along the camera's ray through the pointer
  float AimDirection = 0.8f;    // least dot product with the forward to lock or keep a target
  int MaxAimRange = 10000;
  bool SnapCrosshair = true;
  std::vector<Ref<GameObject>> MissileOuter;  // launch points, used in turn
  const rb::Prefab* Missile = nullptr;
  float FireRate = 0.1f;
  float Spread = 1.0f;  // per axis, -Spread..Spread hundredths
  float ForceShoot = 8000.0f;
  int NumBullet = 1;
  int Ammo = 10;
  int AmmoMax = 10;
  bool InfinityAmmo = false;
  float ReloadTime = 1.0f;
  bool ShowHUD = true;
  bool ShowCrosshair = true;
  UiTextureId CrosshairTexture = kCrosshairTexture;
  UiTextureId TargetLockOnTexture = kLockOnTexture;
  UiTextureId TargetLockedTexture = kLockedTexture;
  float DistanceLock = 200.0f;
  float TimeToLock = 2.0f;  // after an unlock, no new lock for this long
  const rb::Prefab* Shell = nullptr;
  float ShellLifeTime = 4.0f;
  std::vector<Ref<GameObject>> ShellOuter;  // shell ejection points
  int ShellOutForce = 300;
  const rb::Prefab* Muzzle = nullptr;
  float MuzzleLifeTime = 2.0f;
  Vec3 ShakeForce{0.0f, 1.0f, 0.0f};
  std::vector<AudioClipPtr> SoundGun;
  AudioClipPtr SoundReloading;
  AudioClipPtr SoundReloaded;
  const rb::Prefab* CrosshairObject = nullptr;  // optional 3D crosshair
  UiTextureId Icon = kWhiteTexture;

  float lastUnlockTime = 0.0f;  // time of the last unlock
  float nextFireTime = 0.0f;
  Ref<GameObject> target;  // the locked target
  Vec3 currentTorque{0.0f};
  float reloadStartTime = 0.0f;
  Ref<AudioSource> audioSource;
  bool Reloading = false;
  float ReloadingProcess = 0.0f;  // 1 at the start of a reload, 0 at its end
  Vec3 AimPoint{0.0f};
  Ref<GameObject> AimObject;
  Ref<Camera> CurrentCamera;
  Vec3 crosshairPos{0.0f};
  int currentOuter = 0;
  Ref<GameObject> crosshair;  // the copy of CrosshairObject

  // Interface sizes in pixels on a 1280x720 screen; they grow with the
  // screen as the HUD's canvases do (MarkScale).
  static constexpr float kCrosshairSize = 48.0f;
  static constexpr float kLockBoxSize = 64.0f;
  static constexpr float kLabelOffset = 40.0f;
  static constexpr float kLabelWidth = 320.0f;  // at most
  static constexpr float kLabelHeight = 30.0f;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnInterface(Painter& painter) override;

  // One launch request: fires once if ammunition and fire rate allow.
  void Shoot();
  void Unlock();
  // The aiming ray and the aim point (a physics step's work).
  void rayAiming();

 private:
  // The lock box on the locked target with its label, and the boxes on the
  // other targets in the cone.
  void DrawLockMarks(Painter& painter, const Camera& camera, const Rect& crosshairBox, float scale);
  void Locking();
  void KeepLock();
  void Reload();
  void PlaySound(const AudioClipPtr& clip);
  bool InCone(const Vec3& point) const;
  bool LockAllowed() const;

  std::string missileTag_;  // the tag the template's copies carry, once one was fired
};

// Where a locked target's label goes beside its lock box (centred on
// lockCentre): to the right, else to the left, else under or over the box,
// whichever first keeps clear of `keepClear` (the crosshair).
// `scale` is MarkScale's: the offsets from the box grow with the marks.
Rect PlaceLockLabel(Vec2 lockCentre, Vec2 labelSize, const Rect& keepClear, float scale = 1.0f);

// How much larger than their 1280x720 sizes the aiming marks and labels draw
// on a screen of `screenSize` pixels: the HUD canvases' scale, which follows
// the height on a wider screen and the width on a narrower one, never below 1.
float MarkScale(Vec2 screenSize);

}  // namespace rb
