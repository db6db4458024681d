// The bank of synthesised clips, with recipes of the test's own: a clip is
// made once and shared, a fresh copy is the same sound, a recipe added after
// the bank has started is made too, a second recipe of a name is ignored, and
// a clip still in the making waits for its samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/audio/SoundBank.h"

namespace rb {
namespace {

std::vector<float> Beep() { return std::vector<float>(441, 0.5f); }
std::vector<float> Hum() {
  std::vector<float> s(4410);
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 50) % 2 ? 0.3f : -0.3f;
  return s;
}
std::vector<float> Silence() { return {}; }
std::vector<float> Late() { return std::vector<float>(882, 0.25f); }

bool Named(const std::string& name) {
  std::vector<std::string> names = SoundBank::Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(SoundBankTest, RecipesAddedAreMadeOnceSharedAndRepeatable) {
  SoundBank::AddRecipes({{"TestBeep", &Beep}, {"TestHum", &Hum}});
  SoundBank::AddRecipes({{"TestBeep", &Silence}});  // the first recipe of a name stays
  AudioClipPtr beep = SoundBank::Get("TestBeep");
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(beep->name(), "TestBeep");
  EXPECT_EQ(beep->sampleRate(), SoundBank::kSampleRate);
  SoundBank::Preload();
  EXPECT_TRUE(beep->ready());
  EXPECT_EQ(beep->samples(), Beep());
  EXPECT_EQ(SoundBank::Get("TestBeep"), beep) << "made once, then shared";
  EXPECT_EQ(SoundBank::Build("TestHum")->samples(), SoundBank::Get("TestHum")->samples());
  EXPECT_NE(SoundBank::Build("TestHum"), SoundBank::Get("TestHum")) << "a fresh copy, not kept";
  EXPECT_TRUE(Named("TestBeep"));
  EXPECT_TRUE(Named("TestHum"));
  EXPECT_EQ(SoundBank::Get("NoSuchSound"), nullptr);
  EXPECT_EQ(SoundBank::Build("NoSuchSound"), nullptr);

  // The bank has started: a recipe added now is made as well.
  SoundBank::AddRecipes({{"TestLate", &Late}});
  SoundBank::Preload();
  ASSERT_NE(SoundBank::Get("TestLate"), nullptr);
  EXPECT_FLOAT_EQ(SoundBank::Get("TestLate")->length(), 0.02f);
}

TEST(SoundBankTest, PendingClipWaitsForItsSamples) {
  auto clip = std::make_shared<AudioClip>("Late", SoundBank::kSampleRate);
  EXPECT_FALSE(clip->ready());
  std::thread maker([clip] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    clip->Fill(std::vector<float>(441, 0.5f));
  });
  EXPECT_FLOAT_EQ(clip->length(), 0.01f) << "length waits for the samples";
  EXPECT_TRUE(clip->ready());
  maker.join();
}

}  // namespace
}  // namespace rb
