// The standing enemies' turrets are part of them: a tap on a gun post's or a
// gun tower's turret (its housing, or the barrel reaching out past the
// sandbags) strikes the enemy and puts its aiming reticle up, like a tap on
// its hull; and the gunner's key still finds the post.

#include <gtest/gtest.h>

#include "EnemyTestWorld.h"
#include "cameras/EnemyTapDetection.h"
#include "enemies/EnemyVehicleHealth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "scenes/prefabs/EnemyPrefabs.h"

namespace rb::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct TurretWorld {
  explicit TurretWorld(std::function<void(Scene&)> more = {}) : world(Options(std::move(more))) {
    // Out of the turrets' reach, so they keep the heading they were placed at.
    world.MovePlayer(Vec3(0.0f, 0.5f, -150.0f));
    tap = &world.player().AddComponent<EnemyTapDetection>();
  }
  EnemyWorldOptions Options(std::function<void(Scene&)> more) {
    EnemyWorldOptions options;
    options.more = [this, more](Scene& s) {
      GameObject& eye = s.CreateObject("Main Camera");
      eye.SetTag("MainCamera");
      eye.transform().SetPosition(Vec3(0.0f, 5.0f, -20.0f));
      eye.transform().LookAt(Vec3(0.0f, 1.5f, 0.0f));
      camera = &eye.AddComponent<Camera>();
      if (more) more(s);
    };
    return options;
  }
  void Tap(const Vec3& at) {
    Vec3 p = camera->WorldToScreenPoint(at);
    Input& input = world.engine.input();
    input.PointerDown(-1, Vec2(p.x, p.y));
    world.engine.Frame(kFrame);
    input.PointerUp(-1, Vec2(p.x, p.y));
    world.engine.Frame(kFrame);
  }
  void PressGunnerKey() {
    world.engine.input().SetButton(InputSource::Device, tap->NearestEnemyInput, true);
    world.engine.input().SetButton(InputSource::Device, tap->NearestEnemyInput, false);
    world.engine.Frame(kFrame);
  }

  Camera* camera = nullptr;
  EnemyWorld world;
  EnemyTapDetection* tap = nullptr;
};

GameObject& Part(GameObject& root, const char* path) {
  Transform* t = root.transform().Find(path);
  EXPECT_NE(t, nullptr) << path;
  return t->gameObject();
}

TEST(TurretTap, ATapOnTheTurretStrikesTheEnemyItStandsOn) {
  struct Case {
    const char* what;
    EnemyKind kind;
    const char* part;  // the turret's part tapped
  };
  for (const Case& c : {Case{"post housing", EnemyKind::GunPost, "Turret/Head/Housing"},
                        Case{"post barrel", EnemyKind::GunPost, "Turret/Head/Barrel"},
                        Case{"tower barrel", EnemyKind::GunTower, "Turret/Head/Barrel"}}) {
    SCOPED_TRACE(c.what);
    TurretWorld w;
    // Turned side on to the camera, so the barrel reaches out past the hull.
    GameObject& enemy = w.world.Spawn(EnemyPrefab(c.kind), Vec3(0.0f, 0.0f, 0.0f), 90.0f);
    auto* health = enemy.GetComponent<EnemyVehicleHealth>();
    w.world.Step(0.2f);
    GameObject& part = Part(enemy, c.part);
    Transform& barrel = Part(enemy, "Turret/Head/Barrel").transform();
    // The barrel's tip, or the middle of the housing's top.
    Vec3 at = std::string(c.part).ends_with("Barrel") ? barrel.position() + barrel.up() * 1.1f
                                                      : part.transform().position() + Vec3(0.0f, 0.4f, 0.0f);
    float before = health->EnemyHealth;
    w.Tap(at);
    EXPECT_FLOAT_EQ(health->EnemyHealth, before - EnemyTapDetection::kTapDamage);
    EXPECT_EQ(w.tap->selected(), &enemy) << "the enemy is the target, not its turret";
    EXPECT_EQ(w.tap->indicated(), &enemy);
  }
}

// The turret's parts are the post's own: the gunner's key, whose sight line
// to the post's middle runs past the turret, still finds the post in view.
TEST(TurretTap, TheGunnerKeyShootsAPostInView) {
  TurretWorld w;
  GameObject& post = w.world.Spawn(EnemyPrefab(EnemyKind::GunPost), Vec3(0.0f, 0.0f, 0.0f), 180.0f);
  auto* health = post.GetComponent<EnemyVehicleHealth>();
  w.world.Step(0.2f);
  float before = health->EnemyHealth;
  w.PressGunnerKey();
  EXPECT_FLOAT_EQ(health->EnemyHealth, before - EnemyTapDetection::kTapDamage);
  EXPECT_EQ(w.tap->selected(), &post);
}

}  // namespace
}  // namespace rb::test
