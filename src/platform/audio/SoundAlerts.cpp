// Alert tones: short, clean and pitched high, so they cut through the engine,
// the guns and the music without sounding like any of them.

#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/audio/SoundSynth.h"

namespace rb::sounds {

AudioClipPtr LowHealthWarning() {
  constexpr int kRate = SoundBank::kSampleRate;
  using namespace synth;
  // Two quick falling blips a fifth apart: an instrument-panel warning.
  Track t(0.32f, kRate, false);
  const float starts[] = {0.0f, 0.14f};
  const double pitches[] = {1318.5, 880.0};  // E6, A5
  for (int b = 0; b < 2; ++b) {
    long first = t.At(starts[b]);
    long length = t.At(0.12f);
    for (long i = 0; i < length; ++i) {
      float s = static_cast<float>(i) / kRate;
      float envelope = Attack(s, 0.004f) * Decay(s, 0.05f);
      double hz = pitches[b];
      float tone = Sine(hz * s) + 0.25f * Sine(hz * 2.0 * s);  // a little brightness from the octave
      t.Add(first + i, tone * envelope);
    }
  }
  t.Finish(0.6f);
  return std::make_shared<AudioClip>("LowHealthWarning", std::move(t.samples), kRate);
}

}  // namespace rb::sounds
