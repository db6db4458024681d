/*
 * Turns named animation events into footstep sounds. OnAnimationEvent picks the handler by name
 * and ignores unknown names; both feet share Step, which sets pitch and plays the clip.
 */
#include "enemies/RobotFootSteps.h"

#include "enemies/EnemyContext.h"
#include "missions/SoundSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"

namespace rb {

void RobotFootSteps::OnAnimationEvent(std::string_view function) {
  if (function == "RightFoot")
    RightFoot();
  else if (function == "LeftFoot")
    LeftFoot();
  else if (function == "RandomPitchGeneratorFunc")
    RandomPitchGeneratorFunc();
}

void RobotFootSteps::RightFoot() { Step(RightFootSound); }
void RobotFootSteps::LeftFoot() { Step(LeftFootSound); }

void RobotFootSteps::RandomPitchGeneratorFunc() { RandomPitchGenerator = Random::Range(LowerPitch, UpperPitch); }

void RobotFootSteps::Step(const AudioClipPtr& sound) {
  if (!SoundEffectsOn() || !AudioPlayer) return;
  // Each step draws its own pitch, replacing one drawn by an earlier event.
  RandomPitchGeneratorFunc();
  AudioPlayer->pitch = RandomPitchGenerator;
  AudioPlayer->PlayOneShot(sound);
}

}  // namespace rb
