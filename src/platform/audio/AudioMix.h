#pragma once
// How the sounds sum to what the speakers get. Every source belongs to a group
// with a gain of its own: Effects (the world's sounds, placed where they
// happen), Music (the loops, a bed under the effects) and Interface (clicks,
// flat). At most kMaxEffectVoices effects sound at once, and at most
// kMaxCopiesOfAClip copies of one clip: beyond that the quietest copy, or the
// quietest effect, gives way with a short fade, and a new one-shot quieter
// than all of them is not started. A loop that gives way (or starts too
// quiet to sound) waits, parked, and comes back when there is room or it
// grows loud enough: an engine far off fades in as it closes. Music and
// interface voices never give way.
//
// After the groups, a master stage keeps the mix's peak under kCeiling. It
// knows what every voice will play next (each clip's peaks, the voice's gain,
// distance and place), so it lowers the master gain before a loud moment
// reaches the output rather than after, and lets it back up slowly
// (kRecoverySeconds per 6 dB). OpenAL's own output limiter stays on behind it.

namespace rb {

enum class AudioGroup { Effects, Music, Interface };

class AudioMix {
 public:
  static constexpr int kMaxEffectVoices = 32;
  static constexpr int kMaxCopiesOfAClip = 6;
  static constexpr float kCeiling = 0.89f;  // -1 dBFS
  static constexpr float kRecoverySeconds = 0.4f;

  static float GroupGain(AudioGroup group);
  // The master stage's gain now: 1 while the mix has headroom.
  static float MasterGain();
  // Voices sounding on the device now, by group (0 on the null device).
  static int VoicesSounding(AudioGroup group);
};

}  // namespace rb
