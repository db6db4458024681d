#pragma once
// One-shot sounds of shots and blasts that play where they happen, from a
// short-lived emitter, at a random pitch between 0.8 and 1.2. Silent while the
// sound effects are switched off ("SFXPlayerActive" not 1).

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/Math.h"

namespace rb {

class AudioSource;

// Plays one of the clips, drawn at random, at the position. Returns the emitter
// (null when nothing plays).
AudioSource* PlayRandomClipAt(const std::vector<AudioClipPtr>& clips, const Vec3& position);

}  // namespace rb
