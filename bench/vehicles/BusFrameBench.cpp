// What a headless 60 Hz frame of the player's bus costs on a flat ground: the
// whole prefab (wheels, rotors, animators, colliders, launchers, on-screen
// controls) parked on its wheels, hovering with its eight rotors spinning, and
// in the air with every gun held on fire and grenades and rockets on repeat,
// with the weapon services' pool. Also the cost of one full transformation
// (take-off and landing, 3 s of game time).

#include <benchmark/benchmark.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/Prefs.h"
#include "scenes/prefabs/BusPrefab.h"
#include "vehicles/FlyingBusFunctions.h"

namespace {

using namespace rb;

constexpr float kFrame = 1.0f / 60.0f;

struct BusScene {
  Engine engine;
  FlyingBusFunctions* bus = nullptr;
  BusScene() {
    Prefs::Install(MakeMemoryPrefStore());
    engine.scenes().LoadImmediately("BusBench", [&](Scene& s) {
      BuildWeaponServices(s);
      GameObject& ground = s.CreateObject("Ground");
      ground.transform().SetPosition(Vec3(0.0f, -1.0f, 0.0f));
      ground.AddComponent<BoxCollider>().SetSize(Vec3(2000.0f, 2.0f, 2000.0f));
      bus = BuildBusPrefab(s).GetComponent<FlyingBusFunctions>();
    });
    engine.Step(1.0f, kFrame);
  }
  void Air() {
    bus->AirMode();
    engine.Step(2.0f, kFrame);
  }
};

void BM_BusParked(benchmark::State& state) {
  BusScene scene;
  for (auto _ : state) scene.engine.Frame(kFrame);
}
BENCHMARK(BM_BusParked)->Unit(benchmark::kMicrosecond);

void BM_BusHovering(benchmark::State& state) {
  BusScene scene;
  scene.Air();
  for (auto _ : state) scene.engine.Frame(kFrame);
}
BENCHMARK(BM_BusHovering)->Unit(benchmark::kMicrosecond);

void BM_BusFiringEverything(benchmark::State& state) {
  BusScene scene;
  scene.Air();
  Input& input = scene.engine.input();
  input.SetButton(InputSource::Script, "FireMachineGuns", true);
  input.SetButton(InputSource::Script, "FireHandleGun", true);
  scene.engine.Step(2.0f, kFrame);  // the pool fills up to its steady state
  long frame = 0;
  for (auto _ : state) {
    if (++frame % 20 == 0) {
      scene.bus->FireGrenades();
      scene.bus->FireRocket();
      scene.bus->FireHandleGun();
    }
    scene.engine.Frame(kFrame);
  }
}
BENCHMARK(BM_BusFiringEverything)->Unit(benchmark::kMicrosecond);

void BM_BusTransformationRoundTrip(benchmark::State& state) {
  BusScene scene;
  for (auto _ : state) {
    scene.bus->AirMode();
    scene.engine.Step(1.5f, kFrame);
    scene.bus->GroundMode();
    scene.engine.Step(1.5f, kFrame);
  }
}
BENCHMARK(BM_BusTransformationRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
