// Real OpenAL output through its wave-file driver: a click played by a source
// reaches the mix, the listener volume gates it, and a world sound is placed
// in the stereo field.
#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WaveFile.h"
#include "platform/core/Engine.h"
#include "sounds/GameSounds.h"
#include "support/WaveDriver.h"

namespace rb {
namespace {

using test::RecordFrames;
using test::UseWaveDriver;

// Each test gets a freshly opened wave device and a scene with one tagged camera as the ear. It
// starts its sources, then calls Run, which plays the frames, closes the device and hands back the
// recording to measure.
class WaveOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the device opens, because OpenAL reads its configuration only once per
    // process.
    UseWaveDriver();
    // The volume is shared by the whole program, so it is set here and put back in TearDown; a
    // test that mutes it would otherwise silence the next one.
    AudioListener::SetVolume(1.0f);
    AudioDevice::SetBackend(AudioDevice::BackendForHeadless());
    ASSERT_TRUE(AudioDevice::Open()) << "the wave driver opens like a sound card";
    ASSERT_FALSE(AudioDevice::isNull());
    engine.scenes().LoadImmediately("Sounds", [](Scene& s) {
      GameObject& ear = s.CreateObject("Camera");
      ear.SetTag("MainCamera");
    });
  }
  void TearDown() override {
    AudioListener::SetVolume(1.0f);
    AudioDevice::SetBackend(AudioBackend::Null);  // closes the device, which finishes the file
  }
  // Leaves the device closed, so a test that wants a second recording has to open it again first.
  WaveRecording Run(float seconds) { return RecordFrames(engine, seconds); }
  AudioSource& Source(const Vec3& at = Vec3(0.0f)) {
    GameObject& go = CreateGameObject("Speaker");
    go.transform().SetPosition(at);
    auto& src = go.AddComponent<AudioSource>();
    // Keeps the source quiet until the test itself starts it.
    src.playOnAwake = false;
    return src;
  }
  Engine engine;
};

TEST_F(WaveOutputTest, ClickWritesANonSilentWave) {
  Source().PlayOneShot(sounds::Get("Click"));
  WaveRecording w = Run(0.4f);
  EXPECT_GT(w.Peak(), 0.05f);
}

TEST_F(WaveOutputTest, NothingPlayedIsSilence) {
  WaveRecording w = Run(0.3f);
  // Exactly zero: the scene adds no sound of its own, so a peak in the other tests comes from what
  // they play.
  EXPECT_EQ(w.Peak(), 0.0f);
}

TEST_F(WaveOutputTest, ListenerVolumeZeroSilencesAllButSourcesThatIgnoreIt) {
  AudioListener::SetVolume(0.0f);
  Source().PlayOneShot(sounds::Get("Explosion"));
  AudioSource& gated = Source();
  gated.clip = sounds::Get("EngineLoop");
  gated.loop = true;
  gated.Play();
  WaveRecording muted = Run(0.3f);
  EXPECT_EQ(muted.Peak(), 0.0f) << "paused game: the world is silent";

  // The first Run closed the device. Opening it again starts the file afresh, so the second
  // recording holds nothing of the first. The listener volume is still 0 here.
  ASSERT_TRUE(AudioDevice::Open());
  AudioSource& ui = Source();
  ui.ignoreListenerVolume = true;
  ui.PlayOneShot(sounds::Get("Click"));
  WaveRecording screen = Run(0.3f);
  EXPECT_GT(screen.Peak(), 0.05f) << "the pause screen's own sounds still play";
}

TEST_F(WaveOutputTest, WorldSoundOnTheRightIsLouderOnTheRight) {
  ASSERT_TRUE(engine.activeScene()->FindWithTag("MainCamera"));
  AudioSource& src = Source({6.0f, 0.0f, 0.0f});  // the ear looks along +Z, so +X is its right
  src.spatialBlend = 1.0f;
  src.clip = sounds::Get("EngineLoop");
  src.loop = true;
  src.Play();
  WaveRecording w = Run(0.4f);
  // The comparison of left and right means nothing unless the file is stereo.
  ASSERT_EQ(w.channels, 2);
  // 6 dB is about a factor of two in amplitude, so the left channel must be at less than half the
  // level of the right.
  EXPECT_LT(w.LeftOverRightDb(), -6.0);
}

TEST_F(WaveOutputTest, ExplosionOnTheLeftIsLouderInTheLeftChannel) {
  AudioSource& blast = Source({-12.0f, 0.0f, 6.0f});  // ahead and to the ear's left
  blast.spatialBlend = 1.0f;
  // The blast is about 13.4 away, the root of 144 + 36, and so lies inside this distance, where it
  // is not yet weakened.
  blast.minDistance = 15.0f;
  blast.PlayOneShot(sounds::Get("Explosion"));
  WaveRecording w = Run(0.6f);
  ASSERT_EQ(w.channels, 2);
  EXPECT_GT(w.LeftOverRightDb(), 6.0);
}

// The worst the game can throw at the mix at once: the music, a burst of
// explosions next to the ear, four machine guns' worth of shots and clicks.
TEST_F(WaveOutputTest, ManyLoudSoundsAtOnceNeverReachFullScale) {
  sounds::Preload();
  AudioSource& music = Source();
  music.group = AudioGroup::Music;
  music.clip = sounds::Get("MissionMusic");
  music.loop = true;
  music.Play();
  // 40 sources with two shots each ask for 80 voices: 40 cannons, 20 explosions and 20 machine
  // guns, spread from x = -2 to 2 just ahead of the ear.
  for (int i = 0; i < 40; ++i) {
    AudioSource& s = Source({static_cast<float>(i % 5) - 2.0f, 0.0f, 3.0f});
    s.spatialBlend = 1.0f;
    s.minDistance = 15.0f;
    s.PlayOneShot(sounds::Get(i % 2 ? "Explosion" : "MachineGun"));
    s.PlayOneShot(sounds::Get("Cannon"));
  }
  AudioSource& ui = Source();
  ui.group = AudioGroup::Interface;
  ui.PlayOneShot(sounds::Get("Click"));
  // Read before any frame has run: the limits and the lowered gain must already hold when the
  // sounds are started.
  EXPECT_LE(AudioMix::VoicesSounding(AudioGroup::Effects), AudioMix::kMaxEffectVoices);
  EXPECT_EQ(AudioMix::VoicesSounding(AudioGroup::Music), 1) << "the music never gives way";
  EXPECT_LT(AudioMix::MasterGain(), 0.5f) << "the master stage took the sum down before it sounded";
  WaveRecording w = Run(1.0f);
  EXPECT_EQ(w.FullScaleSamples(), 0) << "peak " << w.Peak();
  EXPECT_LE(w.Peak(), AudioMix::kCeiling + 0.02f);
  EXPECT_GT(w.Peak(), 0.5f) << "and still loud";
}

TEST_F(WaveOutputTest, CopiesOfAClipAndEffectsAtOnceAreCapped) {
  sounds::Preload();
  for (int i = 0; i < 10; ++i) Source().PlayOneShot(sounds::Get("Explosion"));
  EXPECT_EQ(AudioMix::VoicesSounding(AudioGroup::Effects), AudioMix::kMaxCopiesOfAClip) << "the oldest copies gave way";
  // Clips of their own, far more than the mix takes.
  std::vector<AudioClipPtr> tones;
  // The tones share a name but each is its own clip object, so the limit on copies does not hold
  // them back and only the limit on effects does. At 44100 samples each lasts one second and is
  // still sounding when counted.
  for (int i = 0; i < 2 * AudioMix::kMaxEffectVoices; ++i)
    tones.push_back(std::make_shared<AudioClip>("Tone", std::vector<float>(44100, 0.3f), 44100));
  for (const AudioClipPtr& t : tones) Source().PlayOneShot(t);
  EXPECT_EQ(AudioMix::VoicesSounding(AudioGroup::Effects), AudioMix::kMaxEffectVoices);
  // A frame of mixing must neither let extra voices back in nor drop any.
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(AudioMix::VoicesSounding(AudioGroup::Effects), AudioMix::kMaxEffectVoices);
}

TEST_F(WaveOutputTest, LoopsThatGiveWayComeBackWhenThereIsRoom) {
  sounds::Preload();
  std::vector<AudioSource*> engines;
  for (int i = 0; i < 10; ++i) {
    // The loops stand 20 to 110 away in steps of 10, so which ones are nearest is never a tie.
    AudioSource& s = Source({0.0f, 0.0f, 20.0f + 10.0f * static_cast<float>(i)});
    s.spatialBlend = 1.0f;
    s.clip = sounds::Get("EngineLoop");
    s.loop = true;
    s.Play();
    engines.push_back(&s);
  }
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(AudioMix::VoicesSounding(AudioGroup::Effects), AudioMix::kMaxCopiesOfAClip) << "the farthest wait";
  // The first three are the nearest, at 20, 30 and 40, and so among those sounding. Seven loops
  // remain to fill the places.
  for (int i = 0; i < 3; ++i) Destroy(engines[static_cast<size_t>(i)]->gameObject());
  // Gives the waiting loops a tenth of a second to start again.
  for (int i = 0; i < 6; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(AudioMix::VoicesSounding(AudioGroup::Effects), AudioMix::kMaxCopiesOfAClip)
      << "three of those waiting took the places of the three that went";
}

}  // namespace
}  // namespace rb
