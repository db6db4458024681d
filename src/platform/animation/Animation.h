#pragma once
// The legacy clip player: clips by name, each with its own playback state (speed,
// time, wrap mode), Play(name) to run one. Speed may be negative: a ramp closes
// by playing its opening clip backward from its end:
//     auto& s = anim["RampDoorsOpen"]; s.speed = -1; s.time = s.length(); anim.Play("RampDoorsOpen");
// Advances in scaled time in LateUpdate; events of the clip reach the
// AnimationEventReceivers on this object.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"

namespace rb {

class AnimationState {
 public:
  AnimationState(std::string name, AnimationClipPtr clip);

  float speed = 1.0f;
  float time = 0.0f;  // seconds into the clip
  WrapMode wrapMode;
  float weight = 1.0f;
  bool enabled = false;  // playing

  const std::string& name() const { return name_; }
  const AnimationClipPtr& clip() const { return clip_; }
  float length() const { return clip_ ? clip_->length : 0.0f; }
  float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }

 private:
  friend class Animation;
  std::string name_;
  AnimationClipPtr clip_;
  bool fresh_ = true;  // an event at the start time still fires
};

class Animation : public Component {
 public:
  Animation();
  ~Animation() override;

  // Scene data.
  AnimationClipPtr clip;           // default clip, also added under its name
  bool playAutomatically = false;  // play `clip` when the component is activated

  void AddClip(AnimationClipPtr clip, std::string name = {});
  // The playback state of a clip; throws std::out_of_range for unknown names.
  AnimationState& operator[](std::string_view name);
  AnimationState* GetState(std::string_view name);

  // Stops every other clip and plays this one from its state's current time.
  // A clip that runs out (wrap Once) stops and rewinds to 0; ClampForever holds
  // its last pose and keeps playing. Returns false for unknown names.
  bool Play(std::string_view name);
  bool Play();  // the default clip
  // Stopping rewinds the clip to 0.
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;
  float AnimatedValue(std::string_view name) const;

  // Advances by dt seconds right away (tests, previews).
  void Advance(float dt);

  // Names passed to Play, in order, for tests.
  const std::vector<std::string>& playCalls() const { return playCalls_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Impl;
  void AddDefaultClip();
  std::vector<std::unique_ptr<AnimationState>> states_;
  std::vector<std::string> playCalls_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rb
