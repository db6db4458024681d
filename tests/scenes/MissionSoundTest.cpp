// What a player hears of the shipped mission, recorded through OpenAL's wave
// driver in real time: nothing at all with sound effects and music switched
// off, the engine with effects on, a blast on the player's left from the
// left, and on the pause screen its own click over a quiet bed of music.

#include <gtest/gtest.h>

#include "../missions/MissionScene.h"
#include "missions/GameManager.h"
#include "missions/MusicBed.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioRecord.h"
#include "platform/audio/AudioSource.h"
#include "scenes/prefabs/PrefabParts.h"
#include "sounds/GameSounds.h"
#include "support/ShippedGamePlay.h"
#include "support/WaveDriver.h"

namespace rb::test {
namespace {

class MissionSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseWaveDriver();
    sounds::Preload();
    AudioRecord::Clear();
    AudioDevice::SetBackend(AudioDevice::BackendForHeadless());
  }
  void TearDown() override {
    AudioDevice::SetBackend(AudioBackend::Null);
    AudioListener::SetVolume(1.0f);
  }
  // Level 1 with the two switches as given, its start screen dismissed.
  GameManager& Play(int effects, int music) {
    Prefs::SetInt("SFXPlayerActive", effects);
    Prefs::SetInt("BGMPlayerActive", music);
    GameManager* gm = LoadShippedGamePlay(engine, 1, 1);
    EXPECT_NE(gm, nullptr);
    engine.Frame(1.0f / 60.0f);
    gm->OkayLevelStart();
    engine.Frame(1.0f / 60.0f);
    return *gm;
  }
  GameObject& Bus() { return *GameManager::instance->activePlayer; }

  FreshStores stores;
  Engine engine;
};

TEST_F(MissionSoundTest, EffectsAndMusicOffMissionIsSilent) {
  Play(0, 0);
  WaveRecording mix = RecordFrames(engine, 1.5f);
  EXPECT_EQ(mix.Peak(), 0.0f) << "no engine, no music, nothing";
}

TEST_F(MissionSoundTest, EffectsOnMissionIsHeard) {
  Play(1, 0);
  WaveRecording mix = RecordFrames(engine, 1.5f);
  EXPECT_GT(mix.Peak(), 0.02f) << "the engine hums";
  EXPECT_EQ(mix.FullScaleSamples(), 0);
}

TEST_F(MissionSoundTest, BlastOnThePlayersLeftIsLouderInTheLeftChannel) {
  Play(1, 0);
  Transform& bus = Bus().transform();
  Instantiate(prefab_parts::BlastEffect(), bus.position() - bus.right() * 12.0f + Vec3(0.0f, 1.0f, 0.0f), kIdentity);
  WaveRecording mix = RecordFrames(engine, 1.2f);
  float at = mix.LoudestAt(0.3f);
  EXPECT_GT(mix.LeftOverRightDb(at, at + 0.5f), 6.0) << "the blast comes from the left";
  EXPECT_EQ(mix.FullScaleSamples(), 0);
}

TEST_F(MissionSoundTest, PauseScreenHasItsClickOverAQuietBedOfMusic) {
  GameManager& gm = Play(1, 1);
  engine.Step(0.5f);
  AudioRecord::Clear();
  gm.Pause();
  EXPECT_EQ(AudioListener::volume(), 0.0f) << "the world is silenced";
  WaveRecording mix = RecordFrames(engine, 1.0f);
  EXPECT_GT(mix.Peak(), 0.005f) << "the music goes on under the pause screen";

  GameObject* music = engine.activeScene()->Find("MusicGate/BGM");
  ASSERT_NE(music, nullptr);
  auto* source = music->GetComponent<AudioSource>();
  EXPECT_NEAR(source->EffectiveGain(), 0.6f * MusicBed::kBedShare, 1e-3f) << "as a bed";
  int clicks = 0;
  for (const AudioPlay& p : AudioRecord::plays()) clicks += p.clip == "Click" && p.gain > 0.0f;
  EXPECT_EQ(clicks, 1) << "the pause button's click is heard";
  bool engineHeard = false;
  for (auto* s : Bus().GetComponentsInChildren<AudioSource>())
    engineHeard |= s->isPlaying() && s->EffectiveGain() > 0.0f;
  EXPECT_FALSE(engineHeard) << "the bus is silent while paused";
}

}  // namespace
}  // namespace rb::test
