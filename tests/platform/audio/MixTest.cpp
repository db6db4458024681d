// The mix's own arithmetic, without a device: the master stage's gain
// computer and the clip envelopes it reads.
#include <gtest/gtest.h>

#include "platform/audio/ClipEnvelope.h"
#include "platform/audio/MasterLimiter.h"

namespace rb::audio {
namespace {

// Feeds made-up peaks to the limiter and a made-up clip to the envelope, and compares the numbers
// that come back. The envelope finds the loudest sample in a stretch still to be played, and the
// limiter turns such a peak into a gain, falling at once and rising slowly.
TEST(MasterLimiterTest, HoldsThePeakUnderTheCeilingAndRecoversSixDecibelsPerRecoveryTime) {
  struct Case {
    float peak;
    float gain;
  };
  // Up to the ceiling of 0.9 the gain stays 1; above it the gain is ceiling / peak, so 0.9 / 1.8 =
  // 0.5.
  for (Case c : {Case{0.0f, 1.0f}, Case{0.5f, 1.0f}, Case{0.9f, 1.0f}, Case{1.8f, 0.5f}, Case{9.0f, 0.1f}}) {
    MasterLimiter m(0.9f, 0.4f);
    EXPECT_FLOAT_EQ(m.Attack(c.peak), c.gain) << "peak " << c.peak;
  }
  // 0.9 / 3.6 = 0.25, then each 0.4 s of quiet doubles it: 0.5, then 1.
  MasterLimiter m(0.9f, 0.4f);
  m.Attack(3.6f);
  EXPECT_FLOAT_EQ(m.gain(), 0.25f) << "down at once";
  EXPECT_FLOAT_EQ(m.Attack(0.1f), 0.25f) << "a start never lifts it";
  EXPECT_NEAR(m.Update(0.1f, 0.4f), 0.5f, 1e-5f) << "up 6 dB in the recovery time";
  EXPECT_NEAR(m.Update(0.1f, 0.4f), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(m.Update(0.1f, 10.0f), 1.0f) << "never above unity";
  EXPECT_FLOAT_EQ(m.Update(1.8f, 0.016f), 0.5f) << "a loud moment ahead takes it down in the same update";
}

TEST(ClipEnvelopeTest, PeakAheadSeesTheLoudPartBeforeItPlays) {
  // Quiet, then one loud block, then quiet.
  std::vector<float> s(ClipEnvelope::kBlock * 10, 0.1f);
  s[ClipEnvelope::kBlock * 5 + 7] = -0.9f;
  ClipEnvelope e(AudioClip("Hit", s, 44100));
  const long b = ClipEnvelope::kBlock;
  EXPECT_FLOAT_EQ(e.PeakAhead(0, 2 * b, false), 0.1f);
  EXPECT_FLOAT_EQ(e.PeakAhead(3 * b, 3 * b, false), 0.9f) << "the hit is within reach";
  EXPECT_FLOAT_EQ(e.PeakAhead(6 * b, 2 * b, false), 0.1f) << "and behind it";
  EXPECT_FLOAT_EQ(e.PeakAhead(9 * b, 4 * b, false), 0.1f) << "a one-shot is silent after its end";
  EXPECT_FLOAT_EQ(e.PeakAhead(12 * b, 4 * b, false), 0.0f);
  // Blocks 9 to 16 of a ten-block loop wrap to 9, then 0 to 6, which takes in block 5.
  EXPECT_FLOAT_EQ(e.PeakAhead(9 * b, 8 * b, true), 0.9f) << "a loop comes round to it again";
}

}  // namespace
}  // namespace rb::audio
