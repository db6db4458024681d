// The game's synthesised sounds: every one exists, is loud enough without
// clipping, has a sensible length and some body, and loops join without a
// click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sounds/GameSounds.h"

namespace rb {
namespace {

struct Shape {
  float peak = 0.0f, rms = 0.0f;
  bool finite = true;
};

Shape Measure(const std::vector<float>& s) {
  Shape m;
  double sum = 0.0;
  for (float v : s) {
    m.finite = m.finite && std::isfinite(v);
    m.peak = std::max(m.peak, std::fabs(v));
    sum += static_cast<double>(v) * v;
  }
  m.rms = s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / s.size()));
  return m;
}

// Zero crossings per second: a rough brightness, telling a hiss from a hum.
float Crossings(const std::vector<float>& s, int rate) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
  return static_cast<float>(n) * rate / static_cast<float>(s.size());
}

TEST(GameSoundsTest, EveryGameSoundIsBuiltAndShaped) {
  struct Length {
    const char* name;
    float min, max;
  };
  // Sounds not listed only need a length between a click and a music loop.
  const Length lengths[] = {{"Click", 0.02f, 0.15f},    {"MachineGun", 0.05f, 0.3f},    {"Cannon", 0.3f, 1.5f},
                            {"Rocket", 0.5f, 2.5f},     {"Explosion", 1.0f, 4.0f},      {"EngineLoop", 0.5f, 4.0f},
                            {"RotorLoop", 0.5f, 4.0f},  {"Transformation", 0.8f, 3.0f}, {"Footstep", 0.08f, 0.4f},
                            {"MenuMusic", 8.0f, 40.0f}, {"MissionMusic", 8.0f, 40.0f}};
  for (const Length& l : lengths) EXPECT_NE(sounds::Get(l.name), nullptr) << l.name;
  for (const std::string& name : sounds::Names()) {
    SCOPED_TRACE(name);
    Length bounds{name.c_str(), 0.02f, 40.0f};
    for (const Length& l : lengths)
      if (name == l.name) bounds = l;
    AudioClipPtr clip = sounds::Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->sampleRate(), SoundBank::kSampleRate);
    EXPECT_GE(clip->length(), bounds.min);
    EXPECT_LE(clip->length(), bounds.max);
    Shape m = Measure(clip->samples());
    EXPECT_TRUE(m.finite);
    EXPECT_LE(m.peak, 1.0f) << "no clipping";
    EXPECT_GE(m.peak, 0.5f) << "loud enough to mix";
    EXPECT_GT(m.rms, m.peak * 0.04f) << "has body, not a lone spike";
    EXPECT_EQ(sounds::Get(name), clip) << "built once, then shared";
  }
  EXPECT_EQ(sounds::Get("NoSuchSound"), nullptr);
}

TEST(GameSoundsTest, BanksCopyIsTheRecipesSound) {
  // The bank may already be made by an earlier test; a fresh copy shows the
  // recipe itself, and the bank's copy is the same sound.
  AudioClipPtr music = sounds::Get("MissionMusic");
  ASSERT_NE(music, nullptr);
  sounds::Preload();
  EXPECT_TRUE(music->ready());
  EXPECT_EQ(SoundBank::Build("MissionMusic")->samples(), music->samples()) << "the recipes are deterministic";
}

TEST(GameSoundsTest, LoopsJoinWithoutAJump) {
  for (const char* name : {"EngineLoop", "RotorLoop", "MenuMusic", "MissionMusic"}) {
    SCOPED_TRACE(name);
    const std::vector<float>& s = sounds::Get(name)->samples();
    // The step over the seam is an ordinary step of the clip: within reach of
    // all but the top 1% of the steps inside it (a cut loop jumps far more).
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
    float usual = steps[steps.size() * 99 / 100];
    float seam = std::fabs(s.front() - s.back());
    EXPECT_LE(seam, usual * 1.5f) << "seam " << seam << ", 99th percentile step " << usual;
  }
}

TEST(GameSoundsTest, SoundsDifferInCharacter) {
  float click = Crossings(sounds::Get("Click")->samples(), SoundBank::kSampleRate);
  float cannon = Crossings(sounds::Get("Cannon")->samples(), SoundBank::kSampleRate);
  float engine = Crossings(sounds::Get("EngineLoop")->samples(), SoundBank::kSampleRate);
  EXPECT_GT(click, cannon * 3.0f) << "the click is bright, the cannon a boom";
  EXPECT_LT(engine, 1500.0f) << "the engine is a low grumble";
  // The shots hit at once: within 30 ms they are at half their peak or more.
  for (const char* name : {"MachineGun", "Cannon", "Explosion", "Footstep", "Click"}) {
    const auto& s = sounds::Get(name)->samples();
    float early = 0.0f, peak = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::fabs(s[i]));
      if (i < static_cast<size_t>(SoundBank::kSampleRate * 0.03f)) early = peak;
    }
    EXPECT_GE(early, 0.5f * peak) << name;
  }
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

TEST(GameSoundsPreloadTest, PreloadBuildsTheSameClipsGetWould) {
  // Whatever the test order, after Preload every name is there, and each
  // is exactly what a later Get hands out.
  sounds::Preload();
  for (const std::string& name : sounds::Names()) {
    AudioClipPtr clip = sounds::Get(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(sounds::Get(name), clip);
  }
}

}  // namespace
}  // namespace rb
