// Sources on the null device: what plays, at which pitch and gain, for how
// long, and how the global listener volume and the switches shape it.
#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioRecord.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"

namespace rb {
namespace {

// Plays clips on a fresh Engine with an empty scene and the null backend, so sounds are judged by
// the play record and the source's own timing, not by ear. A test gets a source from Source and
// clips from Tone, moves time on with engine.Step, then reads isPlaying, time, voices or
// AudioRecord. The listener volume and the play record are static and outlive a test, so SetUp
// resets both and TearDown puts the volume back to 1.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioDevice::SetBackend(AudioBackend::Null);
    AudioListener::SetVolume(1.0f);
    AudioRecord::Clear();
    engine.scenes().LoadImmediately("Sounds", [](Scene&) {});
  }
  void TearDown() override { AudioListener::SetVolume(1.0f); }

  AudioSource& Source(const std::string& name, AudioClipPtr clip = nullptr) {
    GameObject& go = CreateGameObject(name);
    auto& src = go.AddComponent<AudioSource>();
    // With playOnAwake off, a play in the record comes from a call the test makes itself. Tests
    // that want the automatic start build their source by hand.
    src.playOnAwake = false;
    src.clip = std::move(clip);
    return src;
  }
  static AudioClipPtr Tone(const char* name, float seconds) {
    // At 1000 samples a second one sample lasts a millisecond, so 0.5 s gives 500 samples. The
    // cast drops any fraction of a millisecond.
    return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.5f), 1000);
  }
  Engine engine;
};

TEST_F(AudioSourceTest, NullDeviceStandsInAndNothingFails) {
  EXPECT_TRUE(AudioDevice::isNull());
  EXPECT_EQ(AudioDevice::deviceName(), "null");
  AudioSource& src = Source("Speaker", Tone("Click", 0.06f));
  src.Play();
  EXPECT_TRUE(src.isPlaying()) << "timing is kept on the null device";
  EXPECT_EQ(AudioRecord::Count("Click"), 1);
  engine.Step(0.5f);
  EXPECT_FALSE(src.isPlaying()) << "and the click ends after its length";
}

TEST_F(AudioSourceTest, GainIsVolumeTimesListenerVolumeUnlessIgnored) {
  struct Case {
    float volume, listener;
    bool ignore, mute;
    float gain;
  };
  // Plain case: 0.5 x 0.4 = 0.2. With ignore set, the listener drops out of the product, and mute
  // gives 0 whatever the volumes. The last two rows pin the limits: volume 1.7 counts as 1, and
  // listener 3 counts as 1 by itself. Limiting only the product would turn 0.5 x 3 into 1, not
  // 0.5.
  for (Case c : {Case{1.0f, 1.0f, false, false, 1.0f}, Case{0.5f, 0.4f, false, false, 0.2f},
                 Case{0.5f, 0.0f, false, false, 0.0f}, Case{0.5f, 0.0f, true, false, 0.5f},
                 Case{0.8f, 0.5f, true, false, 0.8f}, Case{0.8f, 1.0f, false, true, 0.0f},
                 Case{1.7f, 1.0f, false, false, 1.0f}, Case{0.5f, 3.0f, false, false, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " listener " << c.listener << " ignore " << c.ignore
                                    << " mute " << c.mute);
    // Without this the record would still hold the earlier cases' plays, and both the size check
    // and plays()[0] would look at the wrong ones.
    AudioRecord::Clear();
    AudioListener::SetVolume(c.listener);
    AudioSource& src = Source("Speaker", Tone("Tone", 1.0f));
    src.volume = c.volume;
    src.ignoreListenerVolume = c.ignore;
    src.mute = c.mute;
    EXPECT_NEAR(src.EffectiveGain(), c.gain, 1e-5f);
    src.Play();
    ASSERT_EQ(AudioRecord::plays().size(), 1u);
    EXPECT_NEAR(AudioRecord::plays()[0].gain, c.gain, 1e-5f);
    Destroy(src.gameObject());
  }
}

TEST_F(AudioSourceTest, RecordKeepsClipSourcePitchVolumeAndTime) {
  // Moves the clock off zero first, so that the recorded time of 1.0 can't be mistaken for a field
  // that was never filled in.
  engine.Step(1.0f);
  AudioSource& src = Source("Bus/Horn", Tone("Horn", 2.0f));
  src.pitch = 1.15f;
  src.volume = 0.6f;
  src.loop = true;
  src.Play();
  // Changed while the horn is still playing: the first entry must keep 1.15, which shows that the
  // record holds the values at the moment of the play.
  src.pitch = 0.9f;
  src.PlayOneShot(Tone("Explosion", 2.0f), 0.5f);
  const auto& plays = AudioRecord::plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "Horn");
  EXPECT_EQ(plays[0].source, "Bus/Horn");
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.15f);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.6f);
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FALSE(plays[0].oneShot);
  EXPECT_NEAR(plays[0].time, 1.0, 0.02);
  EXPECT_EQ(plays[1].clip, "Explosion");
  EXPECT_FLOAT_EQ(plays[1].pitch, 0.9f) << "a one-shot takes the pitch of the moment";
  // 0.6 x 0.5 = 0.3.
  EXPECT_FLOAT_EQ(plays[1].volume, 0.3f) << "volume x the one-shot scale";
  EXPECT_TRUE(plays[1].oneShot);
}

TEST_F(AudioSourceTest, DisabledOrInactiveSourcesPlayNothing) {
  AudioSource& off = Source("Off", Tone("Tone", 1.0f));
  off.SetEnabled(false);
  off.Play();
  off.PlayOneShot(Tone("Click", 0.06f));
  AudioSource& hidden = Source("Hidden", Tone("Tone", 1.0f));
  hidden.gameObject().SetActive(false);
  hidden.Play();
  // A source that is off leaves no entry at all, unlike a muted one, which is recorded with gain
  // 0.
  EXPECT_TRUE(AudioRecord::plays().empty());
  EXPECT_FALSE(off.isPlaying());
  EXPECT_FALSE(hidden.isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsEverythingAndPlayOnAwakeRestarts) {
  GameObject& go = CreateGameObject("Radio");
  // Inactive while it is put together, so that clip and loop are already set when activation
  // triggers playOnAwake.
  go.SetActive(false);
  auto& src = go.AddComponent<AudioSource>();
  src.clip = Tone("Song", 5.0f);
  src.loop = true;
  go.SetActive(true);
  EXPECT_TRUE(src.isPlaying()) << "playOnAwake starts the clip on activation";
  src.PlayOneShot(Tone("Blip", 3.0f));
  // One voice for the looping song and one for the blip.
  EXPECT_EQ(src.voices().size(), 2u);
  src.SetEnabled(false);
  EXPECT_TRUE(src.voices().empty()) << "switching off silences the one-shots too";
  src.SetEnabled(true);
  EXPECT_TRUE(src.isPlaying());
  // One play from the activation and one from switching the component back on.
  EXPECT_EQ(AudioRecord::Count("Song"), 2);
}

TEST_F(AudioSourceTest, LoopsKeepGoingAndOneShotsRunOutByTheirPitch) {
  AudioSource& looped = Source("Engine", Tone("Engine", 0.5f));
  looped.loop = true;
  looped.Play();
  AudioSource& fast = Source("Fast");
  fast.pitch = 2.0f;
  fast.PlayOneShot(Tone("Shot", 1.0f));
  AudioSource& slow = Source("Slow");
  slow.pitch = 0.5f;
  slow.PlayOneShot(Tone("Shot", 1.0f));
  // The loop has run 0.75 s of a 0.5 s clip, so it stands at 0.75 - 0.5 = 0.25. The slow shot has
  // used only 0.75 x 0.5 = 0.375 s of its 1 s clip.
  engine.Step(0.75f);
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_NEAR(looped.time(), 0.25f, 0.03f) << "wrapped around once";
  EXPECT_TRUE(fast.voices().empty()) << "a 1 s clip at pitch 2 is over after 0.5 s";
  EXPECT_EQ(slow.voices().size(), 1u);
  // 2.25 s have now passed, beyond the 2 s that the slow shot needs.
  engine.Step(1.5f);
  EXPECT_TRUE(slow.voices().empty()) << "and at pitch 0.5 after 2 s";
  EXPECT_TRUE(looped.isPlaying());
}

TEST_F(AudioSourceTest, SoundsRunOnRealTimeWhileTheGameIsPaused) {
  // The lose screen sets time scale and listener volume to 0 together: sounds
  // that ignore the listener volume (the screen's own) still play out.
  engine.clock().timeScale = 0.0f;
  AudioListener::SetVolume(0.0f);
  AudioSource& jingle = Source("Jingle", Tone("Jingle", 0.5f));
  jingle.ignoreListenerVolume = true;
  jingle.Play();
  EXPECT_FLOAT_EQ(AudioRecord::plays().back().gain, 1.0f);
  // Longer than the 0.5 s clip. With the time scale at 0, the jingle can only end if voices are
  // timed by unscaled frame time.
  engine.Step(0.6f);
  EXPECT_FALSE(jingle.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsButStopLetsOneShotsFinish) {
  AudioSource& src = Source("Gun", Tone("Loop", 2.0f));
  src.Play();
  engine.Step(1.0f);
  EXPECT_NEAR(src.time(), 1.0f, 0.03f);
  src.Play();
  EXPECT_NEAR(src.time(), 0.0f, 1e-6f) << "from the top again";
  EXPECT_EQ(src.voices().size(), 1u) << "replaces, not layers";
  src.PlayOneShot(Tone("Casing", 1.0f));
  // Stop ends only the voice that Play started, whereas disabling the component clears the
  // one-shots as well.
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(src.voices().size(), 1u) << "the one-shot rings on";
}

TEST_F(AudioSourceTest, NullClipsAndUnknownNamesAreHarmless) {
  AudioSource& src = Source("Empty");
  src.Play();
  src.PlayOneShot(nullptr);
  // Get returns null for a name without a recipe, so this takes the same path as the null clip
  // above.
  src.PlayOneShot(SoundBank::Get("NoSuchSound"));
  EXPECT_EQ(SoundBank::Get("NoSuchSound"), nullptr);
  EXPECT_TRUE(AudioRecord::plays().empty());
  // Not null, but without samples, so the null check alone doesn't cover it.
  auto empty = std::make_shared<AudioClip>("Nothing", std::vector<float>{}, 44100);
  src.PlayOneShot(empty);
  engine.Step(0.1f);
  EXPECT_TRUE(src.voices().empty()) << "an empty clip is over at once";
}

TEST_F(AudioSourceTest, RecordOfALongSessionKeepsTheLatestPlays) {
  AudioSource& gun = Source("Gun");
  auto shot = Tone("Shot", 0.01f);
  auto last = Tone("Last", 0.01f);
  // No time passes between these plays, so the record has to make room by count. The checks below
  // leave open how many old entries it drops at once, as long as more than half the capacity and
  // the newest play remain.
  for (size_t i = 0; i < AudioRecord::kCapacity + 100; ++i) gun.PlayOneShot(shot);
  gun.PlayOneShot(last);
  EXPECT_LE(AudioRecord::plays().size(), AudioRecord::kCapacity);
  EXPECT_GT(AudioRecord::plays().size(), AudioRecord::kCapacity / 2);
  EXPECT_EQ(AudioRecord::plays().back().clip, "Last");
}

TEST_F(AudioSourceTest, ClipStillBeingMadeStartsOnceItIsThere) {
  // Made from a name and a sample rate only, the clip is pending until Fill hands it samples.
  auto late = std::make_shared<AudioClip>("Late", 1000);
  AudioSource& src = Source("Speaker", late);
  src.Play();
  EXPECT_EQ(AudioRecord::Count("Late"), 1) << "the play counts at once";
  EXPECT_TRUE(src.isPlaying());
  engine.Step(0.5f);
  EXPECT_FLOAT_EQ(src.time(), 0.0f) << "nothing to play yet, so it has not begun";
  // 1000 samples at 1000 Hz make 1 s, so the steps of 0.25 s and 1 s that follow run past its end.
  late->Fill(std::vector<float>(1000, 0.5f));
  engine.Step(0.25f);
  EXPECT_NEAR(src.time(), 0.25f, 1e-4f) << "it began once the samples came, from the start";
  engine.Step(1.0f);
  EXPECT_FALSE(src.isPlaying());
}

}  // namespace
}  // namespace rb
