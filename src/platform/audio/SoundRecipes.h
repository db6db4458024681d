#pragma once
// Internal to the audio module: the recipes of the sound bank, each building
// one clip from nothing.

#include "platform/audio/AudioClip.h"

namespace rb::sounds {

AudioClipPtr Click();
AudioClipPtr MachineGun();
AudioClipPtr Cannon();
AudioClipPtr Rocket();
AudioClipPtr Explosion();
AudioClipPtr EngineLoop();
AudioClipPtr RotorLoop();
AudioClipPtr Transformation();
AudioClipPtr Footstep();
AudioClipPtr MenuMusic();
AudioClipPtr MissionMusic();
// SoundAlerts.cpp
AudioClipPtr LowHealthWarning();

}  // namespace rb::sounds
