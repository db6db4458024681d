// Being hit in the shipped mission: the edge glow on the hit's side, the
// camera jolt, the sparks where it struck, smoke and fire on the bus as its
// health runs down, and the low-health warning tone.

#include <gtest/gtest.h>

#include <vector>

#include "hud/HitFeedback.h"
#include "missions/MissionScene.h"
#include "platform/audio/AudioRecord.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Painter.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiTextures.h"
#include "support/ShippedGamePlay.h"
#include "vehicles/DamageSmoke.h"
#include "weapons/CameraEffects.h"
#include "weapons/CameraShaker.h"

namespace rb::test {
namespace {

TEST(HitFeedbackTest, TheGlowGoesToTheSideTheHitCameFrom) {
  struct Case {
    const char* from;
    Vec3 at;
    Vec2 direction;
  };
  // A camera at the origin looking along +z, its right along +x.
  const Case cases[] = {{"ahead", {0, 0, 10}, {0, -1}},
                        {"behind", {0, 0, -10}, {0, 1}},
                        {"right", {10, 0, 0}, {1, 0}},
                        {"left, above", {-10, 8, 0}, {-1, 0}},
                        {"ahead right", {10, 0, 10}, {0.7071f, -0.7071f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    Vec2 d = HitDirectionOnScreen(Vec3(0.0f), Vec3(0, 0, 1), Vec3(1, 0, 0), c.at);
    EXPECT_NEAR(d.x, c.direction.x, 1e-3f);
    EXPECT_NEAR(d.y, c.direction.y, 1e-3f);
  }
}

struct Mission {
  Mission() {
    engine.input().SetScreenSize(Vec2(1280.0f, 720.0f));
    gm = LoadShippedGamePlay(engine, 1, 1);
    Prefs::SetInt("SFXPlayerActive", 1);
    if (!gm) return;
    gm->OkayLevelStart();
    engine.Step(0.1f);
    feedback = engine.activeScene()->FindObjectsOfType<HitFeedback>().front();
  }
  Vec3 BusAt() const { return gm->BusPlayer->transform().position(); }
  int Sparks() const {
    int n = 0;
    for (const auto& go : engine.activeScene()->objects()) n += !go->destroyed() && go->name() == "HitSparks";
    return n;
  }
  FreshStores stores;
  Engine engine;
  GameManager* gm = nullptr;
  HitFeedback* feedback = nullptr;
};

TEST(HitFeedbackTest, AHitGlowsOnItsSideJoltsTheCameraAndSparksWhereItStruck) {
  Mission m;
  ASSERT_NE(m.gm, nullptr);
  ASSERT_NE(m.feedback, nullptr);
  const Camera& camera = *Camera::main();
  Vec3 struck = m.BusAt() + camera.transform().right() * 1.3f + Vec3(0.0f, 1.0f, 0.0f);
  int sparksBefore = m.Sparks();
  m.gm->ReducePlayerHealth(20.0f, struck);
  m.engine.Step(1.0f / 60.0f);

  EXPECT_EQ(m.feedback->activeFlashes(), 1);
  EXPECT_EQ(m.Sparks(), sparksBefore + 1);
  ASSERT_TRUE(CameraEffects::Shaker);
  EXPECT_GT(Length(CameraEffects::Shaker->forcePower), 0.5f) << "the camera jolts";

  UiDrawList list;
  Painter painter(list, Vec2(1280.0f, 720.0f));
  m.feedback->OnInterface(painter);
  ASSERT_FALSE(list.vertices().empty());
  Rect drawn = list.Bounds();
  EXPECT_GT(drawn.center().x, 640.0f + 300.0f) << "the glow sits on the right edge";

  m.engine.Step(HitFeedback::kFlashTime);
  EXPECT_EQ(m.feedback->activeFlashes(), 0) << "and fades";
  // A hit of unknown origin still shows, on every edge, with no sparks.
  m.gm->ReducePlayerHealth(5.0f);
  m.engine.Step(1.0f / 60.0f);
  EXPECT_EQ(m.feedback->activeFlashes(), 1);
  EXPECT_EQ(m.Sparks(), sparksBefore + 1);
}

TEST(HitFeedbackTest, TheBusSmokesBelowHalfHealthAndBurnsBelowAQuarter) {
  Mission m;
  ASSERT_NE(m.gm, nullptr);
  DamageSmoke* damage = m.gm->BusPlayer->GetComponent<DamageSmoke>();
  ASSERT_NE(damage, nullptr);
  struct Case {
    float share;
    bool smoke, fire;
  };
  for (Case c :
       {Case{0.9f, false, false}, Case{0.45f, true, false}, Case{0.2f, true, true}, Case{0.7f, false, false}}) {
    SCOPED_TRACE(c.share);
    m.gm->PlayerHealth = m.gm->MaxPlayerHealth * c.share;
    m.engine.Step(1.0f / 60.0f);
    EXPECT_EQ(damage->Smoke->isPlaying(), c.smoke);
    EXPECT_EQ(damage->Fire->isPlaying(), c.fire);
  }
}

TEST(HitFeedbackTest, TheWarningBeepsOnlyWhileHealthIsLowAndSoundEffectsAreOn) {
  Mission m;
  ASSERT_NE(m.gm, nullptr);
  // Plenty of health behind the shares, so the enemies' shots cannot end
  // the mission while it is listened to.
  m.gm->MaxPlayerHealth = 1e6f;
  AudioRecord::Clear();
  m.gm->PlayerHealth = m.gm->MaxPlayerHealth * 0.5f;
  m.engine.Step(2.0f);
  EXPECT_EQ(AudioRecord::Count("LowHealthWarning"), 0);

  // Seconds between the last two beeps.
  auto gap = [] {
    std::vector<double> times;
    for (const AudioPlay& p : AudioRecord::plays())
      if (p.clip == "LowHealthWarning") times.push_back(p.time);
    return times.size() < 2 ? 0.0 : times.back() - times[times.size() - 2];
  };
  m.gm->PlayerHealth = m.gm->MaxPlayerHealth * 0.2f;
  m.engine.Step(2.0f);
  EXPECT_GE(AudioRecord::Count("LowHealthWarning"), 2);
  double slow = gap();
  // Nearer to nothing, faster.
  m.gm->PlayerHealth = m.gm->MaxPlayerHealth * 0.02f;
  m.engine.Step(2.0f);
  EXPECT_LT(gap(), slow * 0.75);

  Prefs::SetInt("SFXPlayerActive", 0);
  AudioRecord::Clear();
  m.engine.Step(2.0f);
  EXPECT_EQ(AudioRecord::Count("LowHealthWarning"), 0);
}

}  // namespace
}  // namespace rb::test
