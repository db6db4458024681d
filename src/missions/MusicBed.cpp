/*
 * Moves the music's volume a little each frame towards a target chosen by the mission phase; the
 * volume found at load counts as full.
 */
#include "missions/MusicBed.h"

#include <algorithm>

#include "missions/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace rb {

void MusicBed::Awake() {
  music_ = GetComponent<AudioSource>();
  if (AudioSource* music = music_.get()) fullVolume_ = music->volume;
}

void MusicBed::Update() {
  AudioSource* music = music_.get();
  if (!music) return;
  const GameManager* mission = GameManager::instance;
  bool playing = !mission || mission->phase() == MissionPhase::Playing;
  float target = playing ? fullVolume_ : fullVolume_ * kBedShare;
  // At full volume 1 the span is 0.65, so a 0.1 s frame moves 0.13; the clamp below stops at the
  // target.
  float step = fullVolume_ * (1.0f - kBedShare) * Time::unscaledDeltaTime() / kEaseSeconds;
  music->volume = music->volume < target ? std::min(target, music->volume + step)
                                         : std::max(target, music->volume - step);
}

}  // namespace rb
