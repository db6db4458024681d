// One physics step of the same scene through our layer and through bare
// Bullet: a ground box, N dynamic boxes standing in stacks of four (kept awake
// so every step pays for all of them) and 20 raycast vehicles driving in
// circles. Our step is a whole engine frame holding exactly one physics step
// (vehicle FixedUpdates, the world's step with transform sync and contact
// reports, wheel placement); the bare step is what a minimal game loop does
// with Bullet itself: set the vehicles' inputs, stepSimulation, refresh the
// wheel transforms and copy every body's pose out. Prints both side by side
// with the ratio at the end.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/kit/WheelCollider.h"
#include "platform/kit/WheeledVehicleController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kVehicles = 20;
constexpr float kDt = rb::kFixedStep;
constexpr int kWarmUpSteps = 100;
constexpr float kCruise = 5.5f;  // vehicles' speed, units/s
constexpr float kSteer = 0.12f;  // front wheels' steering, radians
const rb::Vec3 kWheelSpots[4] = {
    {-0.85f, 0.3f, 1.4f}, {0.85f, 0.3f, 1.4f}, {-0.85f, 0.3f, -1.4f}, {0.85f, 0.3f, -1.4f}};

// Box centres: stacks of four on a grid around the origin.
std::vector<rb::Vec3> BoxSpots(int count) {
  std::vector<rb::Vec3> out;
  int stacks = (count + 3) / 4;
  int side = 1;
  while (side * side < stacks) ++side;
  for (int i = 0; i < count; ++i) {
    int stack = i / 4, level = i % 4;
    float x = (static_cast<float>(stack % side) - 0.5f * side) * 1.6f;
    float z = (static_cast<float>(stack / side) - 0.5f * side) * 1.6f;
    out.emplace_back(x, 0.5f + 1.0f * static_cast<float>(level), z);
  }
  return out;
}

// Vehicles on a ring well clear of the boxes; each drives its own circle of
// about 25 units radius (6.9 degrees of steering), so they never meet the
// boxes or each other.
rb::Vec3 VehicleSpot(int i, float& headingDegrees) {
  float a = 2.0f * rb::kPi * static_cast<float>(i) / kVehicles;
  headingDegrees = a * rb::kRad2Deg;
  return rb::Vec3(110.0f * std::cos(a), 0.6f, 110.0f * std::sin(a));
}

// ---- Our layer ----

struct OurScene {
  rb::Engine engine;
  explicit OurScene(int boxes) {
    engine.scenes().LoadImmediately("Bench", [&](rb::Scene& s) {
      rb::GameObject& ground = s.CreateObject("Ground");
      ground.transform().SetPosition(rb::Vec3(0.0f, -0.5f, 0.0f));
      ground.AddComponent<rb::BoxCollider>().SetSize(rb::Vec3(400.0f, 1.0f, 400.0f));
      for (const rb::Vec3& p : BoxSpots(boxes)) {
        rb::GameObject& box = s.CreateObject("Box");
        box.transform().SetPosition(p);
        auto& body = box.AddComponent<rb::Rigidbody>();
        body.SetSleepThreshold(0.0f);
        body.SetAngularDrag(0.0f);  // bare Bullet boxes have no damping either
        box.AddComponent<rb::BoxCollider>();
      }
      for (int i = 0; i < kVehicles; ++i) {
        float heading = 0.0f;
        rb::GameObject& car = s.CreateObject("Car");
        car.transform().SetPosition(VehicleSpot(i, heading));
        car.transform().SetEulerAngles(rb::Vec3(0.0f, heading, 0.0f));
        auto& body = car.AddComponent<rb::Rigidbody>();
        body.SetMass(1200.0f);
        rb::GameObject& shell = s.CreateObject("Shell", &car.transform());
        shell.transform().SetLocalPosition(rb::Vec3(0.0f, 0.55f, 0.0f));
        shell.AddComponent<rb::BoxCollider>().SetSize(rb::Vec3(1.8f, 0.7f, 4.2f));
        for (const rb::Vec3& spot : kWheelSpots) {
          rb::GameObject& w = s.CreateObject("Wheel", &car.transform());
          w.transform().SetLocalPosition(spot);
          w.AddComponent<rb::WheelCollider>();
        }
        auto& drive = car.AddComponent<rb::WheeledVehicleController>();
        drive.maxSpeed = kCruise;
        drive.maxSteerAngle = drive.highSpeedSteerAngle = kSteer * rb::kRad2Deg / 0.3f;
      }
    });
    // The game always has some ignored pairs (projectiles and their owners), which
    // puts our broadphase filter on its slower path: include that cost.
    auto* scene = engine.activeScene();
    auto crates = scene->FindObjectsOfType<rb::BoxCollider>();
    if (crates.size() > 2) rb::Physics::IgnoreCollision(*crates[1], *crates.back());  // far apart: nothing changes
    engine.input().SetAxis(rb::InputSource::Script, "Vertical", 0.5f);
    engine.input().SetAxis(rb::InputSource::Script, "Horizontal", 0.3f);
    for (int i = 0; i < kWarmUpSteps; ++i) Step();
  }
  void Step() { engine.Frame(kDt); }
};

// ---- Bare Bullet ----

// Bullet's default vehicle raycaster hits the chassis its rays start in; a
// correct bare setup skips it, as our layer does.
class ChassisSkippingRaycaster : public btVehicleRaycaster {
 public:
  ChassisSkippingRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
      : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      const btCollisionObject* skip;
      Callback(const btVector3& f, const btVector3& t, const btCollisionObject* s)
          : ClosestRayResultCallback(f, t), skip(s) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != skip && ClosestRayResultCallback::needsCollision(proxy);
      }
    } cb(from, to, &chassis_);
    world_.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

 private:
  btDynamicsWorld& world_;
  const btCollisionObject& chassis_;
};

struct BareScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btRaycastVehicle::btVehicleTuning tuning;
  std::vector<std::unique_ptr<ChassisSkippingRaycaster>> raycasters;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  std::vector<btTransform> poses;

  btRigidBody* AddBody(btCollisionShape* shape, float mass, const btTransform& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(at);
    if (mass > 0) body->forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    bodies.push_back(std::move(body));
    return bodies.back().get();
  }

  explicit BareScene(int boxes) {
    world.setGravity(btVector3(0, -9.81f, 0));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200)));
    AddBody(shapes.back().get(), 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    btCollisionShape* box = shapes.back().get();
    for (const rb::Vec3& p : BoxSpots(boxes))
      AddBody(box, 1.0f, btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.35f, 2.1f)));
    btCollisionShape* shellShape = shapes.back().get();
    auto compound = std::make_unique<btCompoundShape>();
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.55f, 0)), shellShape);
    btCollisionShape* chassisShape = compound.get();
    shapes.push_back(std::move(compound));
    for (int i = 0; i < kVehicles; ++i) {
      float heading = 0.0f;
      rb::Vec3 p = VehicleSpot(i, heading);
      btQuaternion q(btVector3(0, 1, 0), heading * rb::kDeg2Rad);
      btRigidBody* chassis = AddBody(chassisShape, 1200.0f, btTransform(q, btVector3(p.x, p.y, p.z)));
      raycasters.push_back(std::make_unique<ChassisSkippingRaycaster>(world, *chassis));
      auto v = std::make_unique<btRaycastVehicle>(tuning, chassis, raycasters.back().get());
      v->setCoordinateSystem(0, 1, 2);
      for (int k = 0; k < 4; ++k) {
        const rb::Vec3& s = kWheelSpots[k];
        btWheelInfo& w = v->addWheel(btVector3(s.x, s.y, s.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.4f,
                                     tuning, k < 2);
        w.m_suspensionStiffness = 40.0f;
        w.m_wheelsDampingCompression = w.m_wheelsDampingRelaxation = 4.0f;
        w.m_frictionSlip = 2.5f;
        w.m_rollInfluence = 0.08f;
        w.m_maxSuspensionTravelCm = 30.0f;
        w.m_maxSuspensionForce = 1e9f;
      }
      world.addAction(v.get());
      vehicles.push_back(std::move(v));
    }
    poses.resize(bodies.size());
    for (int i = 0; i < kWarmUpSteps; ++i) Step();
  }

  ~BareScene() {
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  void Step() {
    for (auto& v : vehicles) {
      float speed = v->getCurrentSpeedKmHour() / 3.6f;
      float drive = speed < kCruise ? 1200.0f * 9.0f * 0.5f / 4.0f : 0.0f;
      for (int k = 0; k < 4; ++k) {
        v->applyEngineForce(drive, k);
        v->setSteeringValue(k < 2 ? kSteer : 0.0f, k);
      }
    }
    world.stepSimulation(kDt, 0, kDt);
    for (auto& v : vehicles)
      for (int k = 0; k < v->getNumWheels(); ++k) v->updateWheelTransform(k, true);
    for (size_t i = 0; i < bodies.size(); ++i) poses[i] = bodies[i]->getWorldTransform();
    benchmark::DoNotOptimize(poses.data());
  }
};

// Contact points in the world: both sides should carry the same load.
double ContactPoints(btDispatcher* d) {
  int points = 0;
  for (int i = 0; i < d->getNumManifolds(); ++i) points += d->getManifoldByIndexInternal(i)->getNumContacts();
  return points;
}

void BM_OurLayerStep(benchmark::State& state) {
  OurScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.Step();
  auto& world = scene.engine.activeScene()->System<rb::PhysicsWorld>();
  state.counters["contacts"] = ContactPoints(world.bulletWorld()->getDispatcher());
}

void BM_BareBulletStep(benchmark::State& state) {
  BareScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.Step();
  state.counters["contacts"] = ContactPoints(&scene.dispatcher);
}

BENCHMARK(BM_OurLayerStep)->ArgName("boxes")->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletStep)->ArgName("boxes")->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

// Remembers each run's time per step for the side-by-side table; with
// repetitions the fastest run counts (the machine is shared, noise only adds).
class TableReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> microseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      std::string name = r.run_name.str();
      auto it = microseconds.find(name);
      double t = r.GetAdjustedRealTime();
      if (it == microseconds.end() || t < it->second) microseconds[name] = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nOne physics step, %d vehicles plus the boxes (microseconds, fastest run):\n", kVehicles);
  std::printf("%8s %12s %12s %8s\n", "boxes", "our layer", "bare Bullet", "ratio");
  for (int n : {50, 200, 800}) {
    std::string suffix = "/boxes:" + std::to_string(n);
    auto ours = reporter.microseconds.find("BM_OurLayerStep" + suffix);
    auto bare = reporter.microseconds.find("BM_BareBulletStep" + suffix);
    if (ours == reporter.microseconds.end() || bare == reporter.microseconds.end()) continue;
    std::printf("%8d %12.1f %12.1f %8.3f\n", n, ours->second, bare->second, ours->second / bare->second);
  }
  benchmark::Shutdown();
  return 0;
}
