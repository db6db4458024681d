/*
 * Aims, locks, fires and reloads one launcher and draws its aiming marks. FixedUpdate casts the
 * aim ray into AimPoint and AimObject; Update uses AimObject and the finder's lists to choose a
 * target, checks that it may be kept, and runs the reload. Shoot hands target, owner and tags to
 * the projectiles, and OnInterface draws from the same state. Aiming, locking and reloading need
 * OnActive; Shoot does not test it.
 */
#include "weapons/WeaponLauncher.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "enemies/EnemyLabel.h"
#include "missions/GameManager.h"
#include "missions/SoundSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Font.h"
#include "platform/ui/Painter.h"
#include "weapons/CameraEffects.h"
#include "weapons/DamageBase.h"
#include "weapons/TargetFinder.h"
#include "weapons/WeaponSystem.h"

namespace rb {

namespace {
constexpr float kLowPitch = 0.8f;
constexpr float kHighPitch = 1.2f;
constexpr float kLabelPixels = 18.0f;
constexpr float kLabelPadding = 6.0f;
const Color kLabelPlate(0.04f, 0.05f, 0.08f, 0.6f);
// A box is drawn only for a target well in front of the camera.
constexpr float kInFrontDot = 0.5f;

Vec3 RandomRotationEuler() {
  return Vec3(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f));
}

// With kInFrontDot at 0.5 this accepts points less than 60 degrees off the camera's forward
// direction; a point at the camera itself has no direction and is refused.
bool InFrontOf(const Camera& camera, const Vec3& point) {
  Vec3 to = point - camera.transform().position();
  if (LengthSquared(to) < kEpsilon) return false;
  return Dot(camera.transform().forward(), Normalized(to)) > kInFrontDot;
}
}  // namespace

void WeaponLauncher::Start() {
  // An Owner assigned beforehand is kept; otherwise the root of the hierarchy counts as the firing
  // vehicle.
  if (!Owner) Owner = transform().root().gameObject();
  audioSource = GetComponent<AudioSource>();
  if (!audioSource) {
    auto& source = gameObject().AddComponent<AudioSource>();
    source.playOnAwake = false;
    audioSource = source;
  }
  if (CrosshairObject) crosshair = Instantiate(*CrosshairObject, transform().position(), transform().rotation());
  // Until the first aim ray runs, the aim lies straight ahead at full range.
  AimPoint = transform().position() + transform().forward() * static_cast<float>(MaxAimRange);
}

void WeaponLauncher::Shoot() {
  if (InfinityAmmo) {
    // The round put in here is taken out again below, so an endless magazine stands at 0 between
    // shots; Reload leaves it out for that reason.
    Ammo = 1;
  } else if (Ammo < 1) {
    return;
  }
  float now = Time::time();
  // nextFireTime already holds the last shot's time plus FireRate, added at the end of Shoot, and
  // FireRate is added once more here. With FireRate 0.1, a shot at 10.0 stores 10.1 and the next
  // needs a time above 10.2.
  if (!(now > nextFireTime + FireRate)) return;

  CameraEffects::Shake(ShakeForce, transform().position());
  nextFireTime = now;
  currentTorque = TorqueSpeedAxis;
  Ammo -= 1;

  Vec3 position = transform().position();
  Quat rotation = transform().rotation();
  if (!MissileOuter.empty()) {
    // The list may have become shorter since the last shot.
    if (currentOuter >= static_cast<int>(MissileOuter.size())) currentOuter = 0;
    if (GameObject* point = MissileOuter[static_cast<size_t>(currentOuter)].get()) {
      position = point->transform().position();
      rotation = point->transform().rotation();
    }
    // Advances with a wrap: with 3 outlets, 2 becomes (2 + 1) % 3 = 0. The flash's parent and the
    // shell outlet below read the advanced value.
    currentOuter = (currentOuter + 1) % static_cast<int>(MissileOuter.size());
  }

  if (Muzzle) {
    GameObject& flash = WeaponSystem::Spawn(*Muzzle, position, rotation, MuzzleLifeTime);
    Transform* holder = &transform();
    if (!MissileOuter.empty())
      if (GameObject* next = MissileOuter[static_cast<size_t>(currentOuter)].get()) holder = &next->transform();
    flash.transform().SetParent(holder, true);
  }

  if (Missile) {
    // A shot in the launcher's very first frame, before Start has run, still
    // knows whose projectiles these are.
    if (!Owner) Owner = transform().root().gameObject();
    GameObject* owner = Owner.get();
    for (int i = 0; i < NumBullet; ++i) {
      Vec3 spread(Random::Range(-Spread, Spread), Random::Range(-Spread, Spread), Random::Range(-Spread, Spread));
      // Spread counts in hundredths of the forward vector's length: a Spread of 10 shifts each
      // axis by at most 0.1, and a purely sideways 0.1 turns the shot by about 5.7 degrees.
      Vec3 direction = transform().forward() + spread / 100.0f;
      Quat look = LookRotation(direction);
      // Pooled copies keep their own life; direct ones are ended by their mover.
      GameObject& copy = WeaponSystem::Spawn(*Missile, position, look, -1.0f, 0.0f);
      // rayAiming uses this tag to look past rounds in flight.
      missileTag_ = copy.tag();
      if (auto* carrier = copy.GetComponent<DamageBase>()) {
        carrier->Owner = Owner;
        carrier->TargetTag = TargetTag;
        carrier->IgnoreTag = IgnoreTag;
        carrier->IgnoreSelf(&gameObject());
      }
      if (auto* mover = copy.GetComponent<WeaponBase>()) {
        mover->Owner = Owner;
        // This has to follow the spawn: a reused MoverMissile clears its Target in OnEnable, which
        // runs when the copy is switched on, so a target set earlier would be lost.
        mover->Target = target;
        mover->TargetTag = TargetTag;
        mover->IgnoreTag = IgnoreTag;
      }
      if (RigidbodyProjectile) {
        if (auto* body = copy.GetComponent<Rigidbody>()) {
          if (owner)
            if (auto* ownerBody = owner->GetComponent<Rigidbody>()) body->SetVelocity(ownerBody->velocity());
          // The push adds to the vehicle's own velocity set just before. The direction is not
          // normalised after the spread, so the strength varies slightly from shot to shot.
          body->AddForce(direction * ForceShoot);
        }
      }
      copy.transform().SetRotation(look);
    }
  }

  if (Shell) {
    Transform* point = &transform();
    // There may be fewer shell outlets than missile outlets, so the shared index is wrapped: index
    // 3 with 2 shell outlets uses outlet 1.
    if (!ShellOuter.empty())
      if (GameObject* p = ShellOuter[static_cast<size_t>(currentOuter) % ShellOuter.size()].get())
        point = &p->transform();
    GameObject& shell = WeaponSystem::Spawn(*Shell, point->position(), Euler(RandomRotationEuler()), ShellLifeTime);
    if (auto* body = shell.GetComponent<Rigidbody>())
      body->AddForce(point->forward() * static_cast<float>(ShellOutForce));
  }

  // The list size is passed as the upper bound, so this relies on the integer Range excluding it.
  if (!SoundGun.empty()) PlaySound(SoundGun[static_cast<size_t>(Random::Range(0, static_cast<int>(SoundGun.size())))]);

  nextFireTime += FireRate;
}

// Dropping the target also restarts the TimeToLock wait that LockAllowed checks, so Locking cannot
// take a new one at once.
void WeaponLauncher::Unlock() {
  lastUnlockTime = Time::time();
  target = nullptr;
}

void WeaponLauncher::FixedUpdate() {
  if (OnActive) rayAiming();
}

// Finds what the launcher, or the mouse with OnScreenAiming, points at. A miss, or SnapCrosshair
// off, puts AimPoint at full range and clears AimObject. A hit on a projectile changes neither, so
// the aim stays where it was.
void WeaponLauncher::rayAiming() {
  Vec3 origin = transform().position();
  Vec3 direction = transform().forward();
  if (OnScreenAiming && CurrentCamera) {
    Ray ray = CurrentCamera->ScreenPointToRay(Engine::Current().input().mousePosition());
    origin = ray.origin;
    direction = ray.direction;
  }
  float range = static_cast<float>(MaxAimRange);
  // The first thing along the ray that is not part of the vehicle firing.
  GameObject* owner = Owner.get();
  auto ours = [&](const RaycastHit& h) { return owner && DamageBase::SameRoot(h.gameObject(), *owner); };
  RaycastHit hit;
  bool got = Physics::Raycast(origin, direction, range, Physics::kDefaultRaycastLayers, hit);
  // The full list is fetched only when the firing vehicle itself is hit first. The loop takes the
  // first foreign hit, so it depends on the list running from near to far.
  if (got && ours(hit)) {
    got = false;
    for (const RaycastHit& h : Physics::RaycastAll(origin, direction, range))
      if (!ours(h)) {
        hit = h;
        got = true;
        break;
      }
  }
  if (!got || !SnapCrosshair) {
    AimPoint = origin + direction * range;
    AimObject = nullptr;
    return;
  }
  // Projectiles in flight do not catch the aim: copies of our template, and
  // whatever carries the tag our copies carry (the other guns' rounds).
  if (!Missile) return;
  GameObject& struck = hit.gameObject();
  // The template is compared at the root because the struck collider may sit on a child of the
  // copy. "Untagged" is excluded since ordinary scenery can carry it as well and would then never
  // be aimed at.
  bool projectile = struck.transform().root().gameObject().prefab() == Missile ||
                    (!missileTag_.empty() && missileTag_ != "Untagged" && struck.CompareTag(missileTag_));
  if (!projectile) {
    AimPoint = hit.point;
    AimObject = hit.gameObject();
  }
}

void WeaponLauncher::Update() {
  // Done before the OnActive test, so a launcher that is not selected has its camera ready too.
  if (!CurrentCamera) CurrentCamera = Camera::main();
  if (!OnActive) return;
  float dt = Time::deltaTime();
  if (TorqueObject) {
    TorqueObject->transform().Rotate(currentTorque * dt);
    // The spin fades by the share dt per frame: at 0.02 s it keeps 98 percent.
    currentTorque = Lerp(currentTorque, Vec3(0.0f), dt);
  }
  if (Seeker) Locking();
  KeepLock();
  // Running last lets the unlock at an empty magazine also drop a target taken earlier in this
  // frame.
  Reload();
}

// AimDirection is compared with a cosine: 0.5 would accept points up to 60 degrees off the
// launcher's forward direction.
bool WeaponLauncher::InCone(const Vec3& point) const {
  Vec3 to = point - transform().position();
  if (LengthSquared(to) < kEpsilon) return false;
  return Dot(Normalized(to), transform().forward()) >= AimDirection;
}

bool WeaponLauncher::LockAllowed() const { return Time::time() > lastUnlockTime + TimeToLock; }

// Runs through the tags in order, so a later tag's find replaces an earlier one, and a nearer
// object can replace the present lock. When nothing fits, the target stays and KeepLock decides
// about it.
void WeaponLauncher::Locking() {
  TargetFinder* finder = WeaponSystem::Finder.get();
  if (!finder) return;
  Vec3 here = transform().position();
  for (const std::string& tag : TargetTag) {
    TargetCollector* targets = finder->FindTargetTag(tag);
    if (!targets) continue;
    // An aimed-at object with this tag outranks the nearest one: the search is skipped even if
    // that object is too far away or the lock wait is still running.
    if (AimObject && AimObject->CompareTag(tag)) {
      if (Distance(AimObject->transform().position(), here) < DistanceLock && LockAllowed()) target = AimObject;
      continue;
    }
    if (!LockAllowed()) continue;
    if (GameObject* nearest = targets->Nearest(here, DistanceLock, [&](const Vec3& at) { return InCone(at); }))
      target = nearest;
  }
}

void WeaponLauncher::KeepLock() {
  GameObject* t = target.get();
  // A target that is gone ends here without Unlock, so the lock wait does not start again.
  if (!t) return;
  Vec3 to = t->transform().position() - transform().position();
  // A target right at the launcher has no direction; it counts as straight ahead, whereas InCone
  // refuses such a point.
  float dot = LengthSquared(to) < kEpsilon ? 1.0f : Dot(Normalized(to), transform().forward());
  if (Length(to) > DistanceLock || dot <= AimDirection) Unlock();
}

void WeaponLauncher::Reload() {
  float now = Time::time();
  // An endless magazine never runs dry, so it never reloads (and never drops
  // its lock for a reload after each shot).
  if (!Reloading && Ammo < 1 && !InfinityAmmo) {
    Unlock();
    Reloading = true;
    reloadStartTime = now;
    PlaySound(SoundReloading);
  }
  if (!Reloading) return;
  // Runs from 1 down to 0: with ReloadTime 2 started at 10, time 11.5 gives (2 + 10 - 11.5) / 2 =
  // 0.25. The test avoids dividing by zero.
  ReloadingProcess = ReloadTime > 0.0f ? (ReloadTime + reloadStartTime - now) / ReloadTime : 0.0f;
  // The start is a time stamp, so time spent inactive counts: a launcher selected again after
  // ReloadTime has passed is refilled at its next Update.
  if (now >= reloadStartTime + ReloadTime) {
    Reloading = false;
    ReloadingProcess = 0.0f;
    PlaySound(SoundReloaded);
    Ammo = AmmoMax;
  }
}

void WeaponLauncher::PlaySound(const AudioClipPtr& clip) {
  if (!clip || !audioSource) return;
  if (!SoundEffectsOn()) return;
  audioSource->pitch = Random::Range(kLowPitch, kHighPitch);
  audioSource->PlayOneShot(clip);
}

void WeaponLauncher::OnInterface(Painter& painter) {
  if (!OnActive || !ShowHUD) return;
  // The aiming marks belong to play: none over the start, pause, win or lose screens.
  if (const GameManager* mission = GameManager::instance; mission && mission->phase() != MissionPhase::Playing) return;
  Camera* camera = CurrentCamera.get();
  if (!camera) return;
  // The crosshair eases towards the aim point; where it is this frame is
  // what the target labels keep clear of, and it is drawn over them.
  Vec3 aim = camera->WorldToScreenPoint(AimPoint);
  bool crosshairShown = ShowCrosshair && aim.z > 0.0f;  // behind the camera: nothing sensible to show
  if (crosshairShown) {
    // A position still at zero means the crosshair has not been placed, so it jumps to the aim
    // instead of sliding there.
    if (crosshairPos == Vec3(0.0f)) crosshairPos = aim;
    // Each call covers a fifth of the remaining distance: 100 pixels shrink to 80, then 64. The
    // step does not depend on elapsed time.
    crosshairPos += (aim - crosshairPos) / 5.0f;
  }
  const float scale = MarkScale(painter.screenSize());
  const float crosshairSize = kCrosshairSize * scale;
  Rect crosshairBox = Rect::FromCenter(Vec2(crosshairPos.x, crosshairPos.y),
                                       Vec2(crosshairShown ? crosshairSize : 0.0f));
  if (Seeker) DrawLockMarks(painter, *camera, crosshairBox, scale);
  if (crosshairShown) painter.DrawTextureCentered(crosshairBox.center(), Vec2(crosshairSize), CrosshairTexture);
}

// Takes the smaller ratio to 1280 x 720 and never goes below 1: 1920 x 1440 gives min(1.5, 2) =
// 1.5, and 800 x 600 gives 1.
float MarkScale(Vec2 screenSize) { return std::max(1.0f, std::min(screenSize.x / 1280.0f, screenSize.y / 720.0f)); }

void WeaponLauncher::DrawLockMarks(Painter& painter, const Camera& camera, const Rect& crosshairBox, float scale) {
  if (crosshair) crosshair->transform().SetPositionAndRotation(AimPoint, LookRotation(transform().forward()));
  GameObject* locked = target.get();
  if (locked && InFrontOf(camera, locked->transform().position())) {
    Vec3 at = camera.WorldToScreenPoint(locked->transform().position());
    Vec2 centre(at.x, at.y);
    painter.DrawTextureCentered(centre, Vec2(kLockBoxSize * scale), TargetLockedTexture);
    // Named the way a player would name it, and only while it is alive and in
    // sight: a label through a wall would give away what the player cannot see.
    const EnemyLabel* label = locked->GetComponent<EnemyLabel>();
    // A target without an EnemyLabel has no sight or life to ask about, so it gets the plain
    // "Target" text.
    if (!label || (label->inSight() && label->alive())) {
      int metres = static_cast<int>(std::floor(Distance(locked->transform().position(), transform().position())));
      char text[96];
      // The buffer size bounds the text: a long caption is cut at 95 bytes plus the terminator.
      std::snprintf(text, sizeof text, "%s  %d m", label && !label->Caption.empty() ? label->Caption.c_str() : "Target",
                    metres);
      // On a dark plate of the text's own width, so it reads over sky and street.
      const float pixels = kLabelPixels * scale;
      float width = std::min(Font::Default().Measure(text, pixels).x + kLabelPadding * 2.0f * scale,
                             kLabelWidth * scale);
      Rect box = PlaceLockLabel(centre, Vec2(width, kLabelHeight * scale), crosshairBox, scale);
      painter.DrawRect(box, kLabelPlate);
      painter.DrawText(box, text, pixels, colors::white, TextAlignment::MiddleCenter);
    }
  }
  TargetFinder* finder = WeaponSystem::Finder.get();
  if (!finder) return;
  for (const std::string& tag : TargetTag) {
    // Like Locking, this request marks the list for the finder's next Update.
    TargetCollector* targets = finder->FindTargetTag(tag);
    if (!targets) continue;
    for (const Ref<GameObject>& candidate : targets->Targets) {
      GameObject* t = candidate.get();
      if (!t || t == locked) continue;
      Vec3 at = t->transform().position();
      if (!InCone(at) || !InFrontOf(camera, at)) continue;
      Vec3 screen = camera.WorldToScreenPoint(at);
      painter.DrawTextureCentered(Vec2(screen.x, screen.y), Vec2(kLockBoxSize * scale), TargetLockOnTexture);
    }
  }
}

// Tries right, left, below and above the lock box and returns the first place clear of keepClear;
// above is the last resort and is not tested. Rectangles that merely touch do not count as
// overlapping.
Rect PlaceLockLabel(Vec2 lockCentre, Vec2 labelSize, const Rect& keepClear, float scale) {
  auto overlaps = [&](const Rect& r) {
    return r.min.x < keepClear.max().x && keepClear.min.x < r.max().x && r.min.y < keepClear.max().y &&
           keepClear.min.y < r.max().y;
  };
  const float offset = WeaponLauncher::kLabelOffset * scale;
  const Rect right{lockCentre + Vec2(offset, -labelSize.y * 0.5f), labelSize};
  if (!overlaps(right)) return right;
  // The label's width is subtracted too, so both sides keep the same gap: offset 40 and width 100
  // span -140 to -40.
  const Rect left{lockCentre + Vec2(-offset - labelSize.x, -labelSize.y * 0.5f), labelSize};
  if (!overlaps(left)) return left;
  // Both sides run into the crosshair: under the lock box, or over it.
  const float drop = (WeaponLauncher::kLockBoxSize * 0.5f + 4.0f) * scale;
  const Rect below{lockCentre + Vec2(-labelSize.x * 0.5f, drop), labelSize};
  if (!overlaps(below)) return below;
  // Subtracting the height puts the label's lower edge, not its top, at the drop distance above
  // the lock centre.
  return {lockCentre + Vec2(-labelSize.x * 0.5f, -drop - labelSize.y), labelSize};
}

}  // namespace rb
