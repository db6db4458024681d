// What a headless 60 Hz frame of the player's bus costs on a flat ground: the
// whole prefab (wheels, rotors, animators, colliders, launchers, on-screen
// controls) parked on its wheels, hovering with its eight rotors spinning, and
// in the air with every gun held on fire and grenades and rockets on repeat,
// with the weapon services' pool. Also the cost of one full transformation
// (take-off and landing, 3 s of game time). Last, the parked bus against a
// bare btRaycastVehicle with its chassis and wheels, timed in turns (the
// ratio).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "common/BareBulletWorld.h"
#include "common/SideBySide.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kit/WheelCollider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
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

// The bare reference: a btRaycastVehicle in a world of its own, with the
// bus's own chassis shape, mass, inertia and pose and a wheel where each of
// its wheel colliders is (same radius, suspension and friction), braked on
// the same ground; Bullet's own raycaster and 0.02 s substeps.
class BareVehicle {
 public:
  explicit BareVehicle(Rigidbody& bus)
      : ground_(btVector3(1000, 1, 1000)), groundBody_(0.0f, nullptr, &ground_), raycaster_(&bullet_.world) {
    bullet_.world.setGravity(btVector3(0, -9.81f, 0));
    btTransform down = btTransform::getIdentity();
    down.setOrigin(btVector3(0, -1, 0));
    groundBody_.setWorldTransform(down);
    bullet_.world.addRigidBody(&groundBody_);
    btRigidBody& like = *bus.bulletBody();
    btVector3 inv = like.getInvInertiaDiagLocal();
    btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
    chassis_ = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(bus.mass(), nullptr, like.getCollisionShape(), inertia));
    chassis_->setWorldTransform(like.getWorldTransform());
    chassis_->setActivationState(DISABLE_DEACTIVATION);
    bullet_.world.addRigidBody(chassis_.get());
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, chassis_.get(), &raycaster_);
    vehicle_->setCoordinateSystem(0, 1, 2);
    bullet_.world.addAction(vehicle_.get());
    btTransform toChassis = like.getCenterOfMassTransform().inverse();
    for (WheelCollider* w : bus.gameObject().GetComponentsInChildren<WheelCollider>()) {
      Vec3 p = w->transform().position();
      btWheelInfo& info = vehicle_->addWheel(toChassis * btVector3(p.x, p.y, p.z), btVector3(0, -1, 0),
                                             btVector3(-1, 0, 0), w->suspensionDistance, w->radius, tuning_, w->steer);
      info.m_suspensionStiffness = w->suspensionStiffness;
      info.m_wheelsDampingCompression = info.m_wheelsDampingRelaxation = w->suspensionDamping;
      info.m_frictionSlip = w->friction;
      info.m_maxSuspensionForce = 1e9f;
    }
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->setBrake(bus.mass(), i);
  }
  ~BareVehicle() {
    bullet_.world.removeAction(vehicle_.get());
    bullet_.world.removeRigidBody(chassis_.get());
    bullet_.world.removeRigidBody(&groundBody_);
  }
  int wheels() const { return vehicle_->getNumWheels(); }
  void Frame() { bullet_.world.stepSimulation(kFrame, 8, 0.02f); }

 private:
  rb::bench::BareBulletWorld bullet_;
  btBoxShape ground_;
  btRigidBody groundBody_;
  btDefaultVehicleRaycaster raycaster_;
  btRaycastVehicle::btVehicleTuning tuning_;
  std::unique_ptr<btRigidBody> chassis_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

// The parked bus's whole frame (the prefab with its rotors, animators,
// launchers and on-screen controls) against the bare vehicle, timed in turns.
void BM_BusParkedVsBareRaycastVehicle(benchmark::State& state) {
  BusScene scene;
  BareVehicle bare(*scene.bus->GetComponent<Rigidbody>());
  for (int i = 0; i < 60; ++i) bare.Frame();
  bench::SideBySide pair;
  for (auto _ : state) pair.Run([&] { scene.engine.Frame(kFrame); }, [&] { bare.Frame(); });
  pair.Report(state);
  state.counters["wheels"] = bare.wheels();
}
BENCHMARK(BM_BusParkedVsBareRaycastVehicle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
