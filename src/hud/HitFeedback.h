#pragma once
// How being hit feels in a mission: each hit the game manager records lights
// a red glow on the edge of the screen on the side it came from (ahead at the
// top, behind at the bottom; a hit of unknown origin reddens every edge),
// jolts the camera away from it for a moment and throws sparks where it
// struck. While the player's health is below LowHealth a warning tone beeps,
// faster as the health runs out.
//
// One lives on the game manager's object. It reads GameManager::lastHit()
// once a frame, so every hit shows exactly once, and draws in the interface
// pass without allocating.

#include <array>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/math/Math.h"
#include "platform/ui/UiTypes.h"

namespace rb {

class AudioSource;
class Camera;

class HitFeedback : public Component {
 public:
  static constexpr float kFlashTime = 0.7f;  // seconds a hit's glow takes to fade
  static constexpr int kFlashes = 4;         // glows shown at once (the newest win)

  const Prefab* Sparks = nullptr;  // thrown where a hit struck
  float JoltStrength = 1.4f;       // camera shake per hit, grows a little with the damage
  float LowHealth = 0.25f;         // share of the starting health that sounds the warning
  AudioClipPtr WarningTone;
  Ref<AudioSource> Speaker;  // plays the warning; 2D, on this object

  void Update() override;
  void OnInterface(Painter& painter) override;

  // The glows in flight (tests).
  int activeFlashes() const;

 private:
  struct Flash {
    bool located = false;
    Vec3 from{0.0f};
    float age = kFlashTime;  // at kFlashTime or more it is spent
    float strength = 0.0f;
  };
  void TakeHit();
  void SoundWarning(float dt);
  void DrawFlash(Painter& painter, const Camera& camera, const Flash& flash) const;

  std::array<Flash, kFlashes> flashes_{};
  int next_ = 0;
  int seenHits_ = 0;
  float toneWait_ = 0.0f;
  UiTextureId glow_ = kWhiteTexture;
};

// Where on the screen the glow of a hit from `from` goes: the direction from
// the screen's middle, in screen pixels' orientation (x right, y down), seen
// from `origin` (the player's vehicle) with the view looking along `forward`
// (its right is `right`). A hit ahead points up, one behind down, so it
// reads like a compass of threats.
Vec2 HitDirectionOnScreen(const Vec3& origin, const Vec3& forward, const Vec3& right, const Vec3& from);

}  // namespace rb
