// What a headless 60 Hz frame costs with about 500 live projectiles fired by
// launchers held on full auto, with the object pool (copies parked and reused)
// and without it (every shot builds a copy, every end destroys one). Each
// projectile is a real Bullet body with a sphere, a mover, a damage carrier
// and a trail, flying until its life ends. A second measure takes one shot's
// spawn and removal on its own, where the pool's saving shows without the
// physics step around it. Last, the pooled frame against bare Bullet
// spheres of the same count, size and speed, timed in turns (the ratio).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "common/BareBulletWorld.h"
#include "common/SideBySide.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/TrailRenderer.h"
#include "weapons/Damage.h"
#include "weapons/MoverBullet.h"
#include "weapons/ObjectPool.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/TargetFinder.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"
#include "weapons/WeaponSystem.h"
#include "weapons/WeaponSystemManager.h"

namespace {

using namespace rb;

constexpr float kFrame = 1.0f / 60.0f;
// 0.025 s fire rate: a shot every 4th frame (15 a second) per launcher; with
// a 1 s life, 34 launchers keep about 510 projectiles in the air.
constexpr int kLaunchers = 34;

const Prefab& Bullet() {
  static const Prefab prefab{"BenchBullet", [](GameObject& r) {
                               r.SetTag("Bullet");
                               auto& body = r.AddComponent<Rigidbody>();
                               body.SetUseGravity(false);
                               body.SetMass(0.05f);
                               r.AddComponent<SphereCollider>().SetRadius(0.15f);
                               auto& mover = r.AddComponent<MoverBullet>();
                               mover.Lifetime = 1;
                               mover.Speed = mover.SpeedMax = 80.0f;
                               r.AddComponent<Damage>().DamageMultiplier = 10;
                               r.AddComponent<TrailRenderer>().time = 0.2f;
                               r.AddComponent<ObjectPool>();
                             }};
  return prefab;
}

// The bench's scene: the weapon services (the pool only when `pooled`) and
// kLaunchers turrets in a row, each with a gun firing the bench's bullet.
std::vector<WeaponController*> LoadTurrets(Engine& engine, bool pooled) {
  std::vector<WeaponController*> controllers;
  engine.scenes().LoadImmediately("ProjectileBench", [&](Scene& s) {
    GameObject& services = s.CreateObject("WeaponSystem");
    if (pooled) services.AddComponent<ObjectPoolManager>();
    services.AddComponent<TargetFinder>();
    services.AddComponent<WeaponSystemManager>();
    for (int i = 0; i < kLaunchers; ++i) {
      GameObject& turret = s.CreateObject("Turret" + std::to_string(i));
      turret.transform().SetPosition(Vec3(3.0f * static_cast<float>(i), 2.0f, 0.0f));
      controllers.push_back(&turret.AddComponent<WeaponController>());
      GameObject& gun = s.CreateObject("Gun", &turret.transform());
      auto& launcher = gun.AddComponent<WeaponLauncher>();
      launcher.Missile = &Bullet();
      launcher.FireRate = 0.025f;
      launcher.Spread = 0.0f;
      launcher.InfinityAmmo = true;
    }
  });
  return controllers;
}

void BM_ProjectileFrame(benchmark::State& state) {
  const bool pooled = state.range(0) != 0;
  Engine engine;
  std::vector<WeaponController*> controllers = LoadTurrets(engine, pooled);
  auto frame = [&] {
    for (WeaponController* c : controllers) c->LaunchWeapon(0);
    engine.Frame(kFrame);
  };
  // Two seconds of fire: the air is full and, pooled, every copy is made.
  for (int i = 0; i < 120; ++i) frame();

  for (auto _ : state) frame();

  state.counters["live_projectiles"] = static_cast<double>(
      engine.activeScene()->FindGameObjectsWithTag("Bullet").size());
  state.counters["copies_built"] = pooled ? WeaponSystem::Pool->CountOf(Bullet()) : 0.0;
  engine.scenes().UnloadAll();
}

// One projectile's way through the weapon system on its own: spawned (reused
// or built), then gone off (parked or destroyed), with 500 others parked or
// alive around it. Destroyed copies are freed by the frame's sweep, which runs
// (untimed) every 250 shots.
void BM_ShotCycle(benchmark::State& state) {
  const bool pooled = state.range(0) != 0;
  Engine engine;
  engine.scenes().LoadImmediately("ShotBench", [&](Scene& s) {
    GameObject& services = s.CreateObject("WeaponSystem");
    if (pooled) services.AddComponent<ObjectPoolManager>();
    services.AddComponent<WeaponSystemManager>();
  });
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 500; ++i)
    crowd.push_back(&WeaponSystem::Spawn(Bullet(), Vec3(static_cast<float>(i), 0.0f, 0.0f), kIdentity, -1.0f, 0.0f));
  engine.Frame(kFrame);
  int shots = 0;
  for (auto _ : state) {
    GameObject& copy = WeaponSystem::Spawn(Bullet(), Vec3(0.0f, 5.0f, 0.0f), kIdentity, -1.0f, 0.0f);
    WeaponSystem::Release(copy);
    if (++shots % 250 == 0) {
      state.PauseTiming();
      engine.Frame(kFrame);
      state.ResumeTiming();
    }
  }
  state.counters["shots_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
  engine.scenes().UnloadAll();
}

// The bare reference: the same projectiles as plain Bullet spheres (same
// radius, mass and speed, no gravity) from the same 34 muzzles at the same
// rate, each muzzle reusing the sphere it fired a second ago, stepped by
// Bullet's own 0.02 s substeps of the 60 Hz frame.
class BareSpheres {
 public:
  static constexpr int kPerLauncher = 16;  // a second of shots, and a spare
  BareSpheres() : sphere_(0.15f) {
    bullet_.world.setGravity(btVector3(0, 0, 0));
    btVector3 inertia;
    sphere_.calculateLocalInertia(0.05f, inertia);
    for (int i = 0; i < kLaunchers * kPerLauncher; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(0.05f, nullptr, &sphere_, inertia);
      bodies_.push_back(std::make_unique<btRigidBody>(info));
    }
  }
  ~BareSpheres() {
    for (auto& b : bodies_)
      if (b->isInWorld()) bullet_.world.removeRigidBody(b.get());
  }
  void Frame() {
    for (int i = 0; i < kLaunchers; ++i) {
      if ((frame_ + i) % 4 != 0) continue;
      int& next = fired_[static_cast<size_t>(i)];
      btRigidBody& b = *bodies_[static_cast<size_t>(i * kPerLauncher + next)];
      next = (next + 1) % kPerLauncher;
      if (!b.isInWorld()) bullet_.world.addRigidBody(&b);
      btTransform at = btTransform::getIdentity();
      at.setOrigin(btVector3(3.0f * static_cast<float>(i), 2.0f, 0.0f));
      b.setWorldTransform(at);
      b.setLinearVelocity(btVector3(0, 0, 80.0f));
      b.activate(true);
    }
    ++frame_;
    bullet_.world.stepSimulation(kFrame, 8, 0.02f);
  }

 private:
  rb::bench::BareBulletWorld bullet_;
  btSphereShape sphere_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::array<int, kLaunchers> fired_{};
  long frame_ = 0;
};

// The pooled projectile frame against the bare spheres, timed in turns.
void BM_ProjectileFrameVsBareSpheres(benchmark::State& state) {
  Engine engine;
  std::vector<WeaponController*> controllers = LoadTurrets(engine, true);
  BareSpheres bare;
  auto ours = [&] {
    for (WeaponController* c : controllers) c->LaunchWeapon(0);
    engine.Frame(kFrame);
  };
  for (int i = 0; i < 120; ++i) {
    ours();
    bare.Frame();
  }
  bench::SideBySide pair;
  for (auto _ : state) pair.Run(ours, [&] { bare.Frame(); });
  pair.Report(state);
  state.counters["live_projectiles"] = static_cast<double>(
      engine.activeScene()->FindGameObjectsWithTag("Bullet").size());
  engine.scenes().UnloadAll();
}

}  // namespace

BENCHMARK(BM_ProjectileFrame)->ArgName("pooled")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotCycle)->ArgName("pooled")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectileFrameVsBareSpheres)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
