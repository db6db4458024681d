#include "hud/HitFeedback.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "missions/GameManager.h"
#include "missions/SoundSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Painter.h"
#include "platform/ui/UiTextures.h"
#include "weapons/CameraEffects.h"
#include "weapons/WeaponSystem.h"

namespace rb {

namespace {

const Color kHitRed(0.95f, 0.08f, 0.04f, 1.0f);
constexpr float kUnknownShare = 0.6f;                 // of a located glow's strength, on each edge
constexpr float kToneSlow = 1.0f, kToneFast = 0.45f;  // seconds between beeps at LowHealth and at none

// A soft round glow, brightest in the middle, as coverage: drawn large at
// the screen's edge it reads as a red bloom on that side.
UiTextureId GlowTexture() {
  constexpr int kSize = 64;
  UiTextureId id = UiTextures::Get().Find("hit-glow");
  if (id != UiTextures::kInvalid) return id;
  std::vector<uint8_t> pixels(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
      float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
      float fade = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
      pixels[static_cast<size_t>(y * kSize + x)] = static_cast<uint8_t>(std::lround(255.0f * fade * fade));
    }
  return UiTextures::Get().Register("hit-glow", kSize, kSize, 1, std::move(pixels));
}

}  // namespace

Vec2 HitDirectionOnScreen(const Vec3& origin, const Vec3& forward, const Vec3& right, const Vec3& from) {
  Vec3 to = from - origin;
  // On the ground plane of the view: how far ahead and how far to the right.
  Vec3 flatForward = Normalized(Vec3(forward.x, 0.0f, forward.z));
  Vec3 flatRight = Normalized(Vec3(right.x, 0.0f, right.z));
  Vec2 d(Dot(to, flatRight), -Dot(to, flatForward));
  float length = std::sqrt(d.x * d.x + d.y * d.y);
  return length > 1e-4f ? d / length : Vec2(0.0f, -1.0f);
}

int HitFeedback::activeFlashes() const {
  return static_cast<int>(
      std::count_if(flashes_.begin(), flashes_.end(), [](const Flash& f) { return f.age < kFlashTime; }));
}

void HitFeedback::Update() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  float dt = Time::deltaTime();
  for (Flash& f : flashes_) f.age += dt;
  if (gm->lastHit().count != seenHits_) {
    seenHits_ = gm->lastHit().count;
    TakeHit();
  }
  SoundWarning(dt);
}

void HitFeedback::TakeHit() {
  GameManager& gm = *GameManager::instance;
  const PlayerHit& hit = gm.lastHit();
  Flash& f = flashes_[static_cast<size_t>(next_)];
  next_ = (next_ + 1) % kFlashes;
  f.located = hit.located;
  f.from = hit.point;
  f.age = 0.0f;
  // Big hits glow brighter; a graze still shows.
  f.strength = Clamp(0.45f + hit.damage / 60.0f, 0.45f, 1.0f);

  const GameObject* player = gm.activePlayer.get();
  if (!player) return;
  Vec3 at = player->transform().position();
  Vec3 away = hit.located ? at - hit.point : Vec3(0.0f);
  away.y = 0.0f;
  away = LengthSquared(away) > 1e-6f ? Normalized(away) : Vec3(0.0f);
  float jolt = JoltStrength * (0.8f + f.strength * 0.4f);
  CameraEffects::Shake((away + Vec3(0.0f, 0.6f, 0.0f)) * jolt, at);
  // Through the weapon system's pool: the sparks of one hit are reused for the next.
  if (Sparks && hit.located) WeaponSystem::Spawn(*Sparks, hit.point, Quat(1.0f, 0.0f, 0.0f, 0.0f), -1.0f, 0.0f);
}

void HitFeedback::SoundWarning(float dt) {
  GameManager& gm = *GameManager::instance;
  float health = gm.healthFraction();
  if (gm.phase() != MissionPhase::Playing || health >= LowHealth || health <= 0.0f) {
    toneWait_ = 0.0f;  // the first beep comes as soon as health drops low
    return;
  }
  toneWait_ -= dt;
  if (toneWait_ > 0.0f) return;
  toneWait_ = kToneFast + (kToneSlow - kToneFast) * (health / LowHealth);
  AudioSource* speaker = Speaker.get();
  if (speaker && WarningTone && SoundEffectsOn()) speaker->PlayOneShot(WarningTone);
}

void HitFeedback::OnInterface(Painter& painter) {
  GameManager* gm = GameManager::instance;
  const Camera* camera = Camera::main();
  if (!gm || gm->phase() != MissionPhase::Playing || !camera) return;
  if (glow_ == kWhiteTexture) glow_ = GlowTexture();
  for (const Flash& f : flashes_)
    if (f.age < kFlashTime) DrawFlash(painter, *camera, f);
}

void HitFeedback::DrawFlash(Painter& painter, const Camera& camera, const Flash& flash) const {
  Vec2 screen = painter.screenSize();
  float fade = 1.0f - flash.age / kFlashTime;
  float alpha = flash.strength * fade * fade;
  Vec2 middle = screen * 0.5f;
  Vec2 size(screen.y * 1.3f);
  auto glowAt = [&](Vec2 direction, float share) {
    // Just outside the ellipse through the middles of the screen's edges:
    // only the glow's soft rim reaches in, reddening that edge.
    Vec2 at = middle + Vec2(direction.x * middle.x, direction.y * middle.y) * 1.18f;
    Color c = kHitRed;
    c.a = alpha * share;
    painter.DrawTextureCentered(at, size, glow_, c);
  };
  if (!flash.located) {
    for (Vec2 d : {Vec2(-1, 0), Vec2(1, 0), Vec2(0, -1), Vec2(0, 1)}) glowAt(d, kUnknownShare);
    return;
  }
  // From the player's vehicle, not the camera: the chase camera sits behind
  // it, and a hit on its flank would otherwise read as one from ahead.
  const GameObject* player = GameManager::instance->activePlayer.get();
  const Transform& view = camera.transform();
  Vec3 origin = player ? player->transform().position() : view.position();
  glowAt(HitDirectionOnScreen(origin, view.forward(), view.right(), flash.from), 1.0f);
}

}  // namespace rb
