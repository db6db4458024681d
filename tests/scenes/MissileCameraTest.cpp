// The missile camera: on while a stage that asks for it lasts, and then a
// picture-in-picture that rides behind the player's rocket from its launch
// until it strikes, holding on the blast a moment.

#include <gtest/gtest.h>

#include "cameras/MissileCamera.h"
#include "missions/MissionScene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiDrawListBuilder.h"
#include "platform/ui/UiLayer.h"
#include "scenes/city/GamePlayScene.h"
#include "scenes/city/LevelFile.h"
#include "support/ShippedGamePlay.h"
#include "vehicles/FlyingBusFunctions.h"

namespace rb::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Fight {
  explicit Fight(bool missileCamera) {
    StageDefinition wave;
    wave.kind = StageKind::Wave;
    wave.kills = 1;
    // A gun post 60 units up the road the bus faces.
    wave.enemies.push_back({"GunPost", Pose{Vec3(0.0f, 0.5f, -180.0f), Vec3(0.0f, 180.0f, 0.0f)}});
    wave.missileCamera = missileCamera;
    LoadTestLevel(engine, TestLevel(Pose{Vec3(0.0f, 0.5f, -240.0f), Vec3(0.0f)}, 5000, {wave}));
    PressStartOk(engine);
    engine.Step(1.0f, kFrame);  // the launchers are ready
  }
  GameManager& gm() const { return *GameManager::instance; }
  MissileCamera& pip() const { return *gm().MissileCam->GetComponent<MissileCamera>(); }

  FreshStores stores;
  Engine engine;
};

TEST(MissileCamera, RidesBehindTheRocketFromLaunchToBlast) {
  Fight f(true);
  ASSERT_TRUE(f.gm().MissileCam->activeInHierarchy()) << "the stage turns it on";
  EXPECT_FALSE(f.pip().showing()) << "no rocket in flight yet";
  f.engine.activeScene()->Find("BusPlayer")->GetComponent<FlyingBusFunctions>()->FireRocket();
  f.engine.Step(3.0f * kFrame, kFrame);
  MoverMissile* rocket = f.pip().following();
  ASSERT_NE(rocket, nullptr);
  EXPECT_TRUE(f.pip().showing());
  Vec3 before = rocket->transform().position();
  for (int frame = 0; frame < 20; ++frame) {
    f.engine.Frame(kFrame);
    if (!f.pip().following()) break;
    const Transform& r = rocket->transform();
    Vec3 eye = f.gm().MissileCam->transform().position();
    EXPECT_NEAR(Distance(eye, r.position()), std::hypot(7.0f, 1.8f), 1.0f);
    EXPECT_GT(Dot(r.position() - eye, r.forward()), 5.0f) << "behind it";
    EXPECT_GT(Dot(f.gm().MissileCam->transform().forward(), r.forward()), 0.9f) << "looking where it flies";
  }
  EXPECT_GT(Distance(rocket->transform().position(), before), 10.0f) << "the camera rode along";
  // It strikes the gun post (or burns out); a moment on the blast, then off.
  for (int frame = 0; frame < 60 * 6 && f.pip().following(); ++frame) f.engine.Frame(kFrame);
  EXPECT_EQ(f.pip().following(), nullptr);
  EXPECT_TRUE(f.pip().showing()) << "holding on the blast";
  f.engine.Step(1.2f, kFrame);
  EXPECT_FALSE(f.pip().showing());
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// The picture takes the place the HUD keeps for it, clear of the radar, the
// top row and the on-screen controls at every screen size from 4:3 to 21:9,
// and it is framed and captioned while it shows.
TEST(MissileCamera, ThePictureKeepsClearOfTheHudAndTheControlsAtEveryScreenSize) {
  Fight f(true);
  UiLayer ui(f.engine);
  f.engine.activeScene()->Find("BusPlayer")->GetComponent<FlyingBusFunctions>()->FireRocket();
  f.engine.Step(3.0f * kFrame, kFrame);
  ASSERT_TRUE(f.pip().showing());
  ui.Rebuild();
  EXPECT_NE(ui.drawList().FindText("MISSILE CAM"), nullptr);

  Scene& scene = *f.engine.activeScene();
  const Camera& camera = *f.gm().MissileCam->GetComponent<Camera>();
  const char* hud[] = {"Canvas/Radar",       "Canvas/HealthSlider",      "Canvas/TimeBar",
                       "Canvas/LevelNoText", "Canvas/EnemiesLeftObject", "Canvas/Pause"};
  const Vec2 sizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {3440, 1440}, {2560, 1080}};
  for (Vec2 size : sizes) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    f.engine.input().SetScreenSize(size);
    f.engine.Frame(kFrame);
    Rect picture{Vec2(camera.rect.x, camera.rect.y) * size, Vec2(camera.rect.width, camera.rect.height) * size};
    EXPECT_GT(picture.size.x, size.x * 0.15f);
    EXPECT_NEAR(picture.size.x / picture.size.y, 16.0f / 9.0f, 0.01f);
    UiView view;
    view.screenSize = size;
    UiFrameLayout layout;
    LayOutCanvases(scene, view, layout);
    for (const char* piece : hud) {
      Rect r;
      ASSERT_TRUE(layout.ScreenRectOf(*scene.Find(piece), r)) << piece;
      EXPECT_FALSE(Overlap(picture, r)) << piece;
    }
    for (Component* c : scene.Find("BusControls")->GetComponentsInChildren<Component>()) {
      Rect r;
      if (dynamic_cast<PointerHandler*>(c) && layout.ScreenRectOf(c->gameObject(), r)) {
        EXPECT_FALSE(Overlap(picture, r)) << c->gameObject().path();
      }
    }
  }
}

TEST(MissileCamera, StaysOffInAStageThatDoesNotAskForIt) {
  Fight f(false);
  EXPECT_FALSE(f.gm().MissileCam->activeInHierarchy());
}

}  // namespace
}  // namespace rb::test
