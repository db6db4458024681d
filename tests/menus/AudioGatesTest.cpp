// The components that make a scene follow the two audio settings.
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "menus/EngineSoundGate.h"
#include "menus/IgnoreListenerVolume.h"
#include "menus/MusicGate.h"
#include "menus/OwnSoundGate.h"
#include "menus/SoundGate.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Prefs.h"
#include "sounds/GameSounds.h"

namespace rb::test {
namespace {

// A scene with each gate in place, the way a mission or menu scene uses them.
struct Gates {
  // First child of the object with the MusicGate, built inactive so that a switch to active can be
  // seen.
  GameObject* music = nullptr;
  // Sits on the same object as its OwnSoundGate, whereas otherSource is on an object of its own
  // and is reached through SoundGate's AudioPlayer reference.
  AudioSource* ownSource = nullptr;
  AudioSource* otherSource = nullptr;
  // The vehicle's child at index EngineSoundGate::kEngineChild. It stays null if that index is not
  // below the number of parts built.
  GameObject* engine = nullptr;
  GameObject* vehicle = nullptr;
};

// With playOnAwake off the source does not start by itself, so a playing source in these tests was
// started by a gate.
AudioSource& SilentSource(GameObject& go) {
  auto& s = go.AddComponent<AudioSource>();
  s.clip = sounds::Get("EngineLoop");
  s.playOnAwake = false;
  return s;
}

// The builder fills g by reference while the scene loads, so the pointers are ready on return.
// They point at objects of the loaded scene and must not be used after another scene replaces it.
Gates BuildGates(Engine& engine) {
  Gates g;
  engine.scenes().LoadImmediately("Gates", [&g](Scene& s) {
    GameObject& bgm = s.CreateObject("MusicGate");
    bgm.AddComponent<MusicGate>();
    g.music = &s.CreateObject("Music", &bgm.transform());
    g.music->SetActive(false);
    // A second child, there to show that the gate leaves everything after the first one alone.
    s.CreateObject("Other", &bgm.transform());

    GameObject& own = s.CreateObject("OwnSoundGate");
    g.ownSource = &SilentSource(own);
    own.AddComponent<OwnSoundGate>();

    GameObject& other = s.CreateObject("Siren");
    g.otherSource = &SilentSource(other);
    s.CreateObject("SoundGate").AddComponent<SoundGate>().AudioPlayer = *g.otherSource;

    g.vehicle = &s.CreateObject("Truck");
    // The engine is picked out by its position among the children, not by name, so the parts are
    // created in order and there must be more of them than kEngineChild.
    for (int i = 0; i < 12; ++i) {
      GameObject& part = s.CreateObject("Part" + std::to_string(i), &g.vehicle->transform());
      if (i == EngineSoundGate::kEngineChild) g.engine = &part;
    }
    g.vehicle->AddComponent<EngineSoundGate>();
  });
  return g;
}

// The gates read the same settings with different tests: music and sources need exactly 1 to
// start, while the engine is switched off only by exactly 0. With SFX at 5 the sources therefore
// stay quiet but the engine object stays active.
TEST(AudioGatesTest, GatesStartSoundOnlyForOnAndSilenceTheEngineOnlyForOff) {
  struct Case {
    int bgm, sfx;
    bool musicOn, sourcesPlay, engineActive;
  };
  const Case cases[] = {
      {1, 1, true, true, true},
      {0, 0, false, false, false},
      {2, 5, false, false, true},  // neither on nor off: nothing starts, the engine keeps running
      {1, 0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("BGM " + std::to_string(c.bgm) + " SFX " + std::to_string(c.sfx));
    FreshState fresh;
    Engine engine;
    // Both settings are stored before the scene is built, because the gates act on what they find
    // at start-up.
    Prefs::SetInt("BGMPlayerActive", c.bgm);
    Prefs::SetInt("SFXPlayerActive", c.sfx);
    Gates g = BuildGates(engine);
    engine.Frame(1.0f / 60.0f);  // the engine check runs before its first frame
    EXPECT_EQ(g.music->activeSelf(), c.musicOn);
    EXPECT_TRUE(g.music->transform().parent()->GetChild(1)->gameObject().activeSelf()) << "only the first child";
    EXPECT_EQ(g.ownSource->isPlaying(), c.sourcesPlay);
    EXPECT_EQ(g.otherSource->isPlaying(), c.sourcesPlay);
    EXPECT_EQ(g.engine->activeSelf(), c.engineActive);
    // Switching off the engine must not take other parts of the vehicle with it, so each sibling
    // is checked.
    for (int i = 0; i < g.vehicle->transform().childCount(); ++i) {
      if (i == EngineSoundGate::kEngineChild) continue;
      EXPECT_TRUE(g.vehicle->transform().GetChild(i)->gameObject().activeSelf()) << i;
    }
  }
}

// The counterpart of the case above where the music was built inactive: here it is built active
// and the setting is off. It stays active, so the gate can only switch on, and a scene that wants
// silence must build its music inactive.
TEST(AudioGatesTest, MusicOffLeavesTheMusicPlayerAsTheSceneBuiltIt) {
  FreshState fresh;
  Engine engine;
  Prefs::SetInt("BGMPlayerActive", 0);
  GameObject* music = nullptr;
  engine.scenes().LoadImmediately("Gate", [&music](Scene& s) {
    GameObject& gate = s.CreateObject("MusicGate");
    gate.AddComponent<MusicGate>();
    music = &s.CreateObject("Music", &gate.transform());  // built active
  });
  EXPECT_TRUE(music->activeSelf()) << "the gate never switches music off";
}

// The gain is the source's volume times the listener's, unless the source is marked to ignore the
// listener. At listener volume 0 the plain source gives 0.7 x 0 = 0, and the marked one keeps its
// 0.7.
TEST(AudioGatesTest, AMarkedSourceStaysAudibleWhileTheListenerIsSilenced) {
  FreshState fresh;
  Engine engine;
  AudioSource* marked = nullptr;
  AudioSource* plain = nullptr;
  engine.scenes().LoadImmediately("Pause", [&](Scene& s) {
    GameObject& a = s.CreateObject("PauseMusic");
    marked = &SilentSource(a);
    marked->volume = 0.7f;
    a.AddComponent<IgnoreListenerVolume>();
    plain = &SilentSource(s.CreateObject("Engine"));
    plain->volume = 0.7f;
  });
  AudioListener::SetVolume(0.0f);
  EXPECT_TRUE(marked->ignoreListenerVolume);
  EXPECT_FLOAT_EQ(marked->EffectiveGain(), 0.7f);
  EXPECT_FLOAT_EQ(plain->EffectiveGain(), 0.0f);
  // The listener's volume is static and not part of the scene, so it is put back to full before
  // the test ends.
  AudioListener::SetVolume(1.0f);
}

}  // namespace
}  // namespace rb::test
