#pragma once
// Footfalls of a walking robot, played on the walk clip's animation events
// ("RightFoot", "LeftFoot", "RandomPitchGeneratorFunc") when sound effects are on.

#include <string_view>

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rb {

class AudioSource;

class RobotFootSteps : public Component, public AnimationEventReceiver {
 public:
  Ref<AudioSource> AudioPlayer;
  AudioClipPtr RightFootSound;
  AudioClipPtr LeftFootSound;
  float UpperPitch = 1.1f;
  float LowerPitch = 0.9f;
  float RandomPitchGenerator = 1.0f;  // the pitch drawn last

  void OnAnimationEvent(std::string_view function) override;

  void RightFoot();
  void LeftFoot();
  void RandomPitchGeneratorFunc();

 private:
  void Step(const AudioClipPtr& sound);
};

}  // namespace rb
