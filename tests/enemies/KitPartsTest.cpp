// The mesh exploder and the traffic-vehicle driver on the real physics world.

#include <gtest/gtest.h>

#include "EnemyTestWorld.h"
#include "platform/kit/MeshExploder.h"
#include "platform/kit/TrafficVehicleDriver.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace rb::test {
namespace {

// The crate has a mesh and a material but no collider or body, so any physics on the shards comes
// from the exploder.
GameObject& Crate(const Vec3& at, Vec3 size) {
  GameObject& go = CreateGameObject("Crate");
  go.transform().SetPosition(at);
  go.AddComponent<MeshRenderer>(meshes::Box(size), MakeMaterial(Vec4(0.6f, 0.4f, 0.2f, 1.0f)));
  return go;
}

TEST(MeshExploder, ShattersIntoSolidShardsThatFlyOutwardFadeAndGo) {
  EnemyWorld world;
  const Vec3 centre(50, 4, 50);
  GameObject& crate = Crate(centre, Vec3(3.0f, 2.0f, 3.0f));
  MaterialPtr original = crate.GetComponent<MeshRenderer>()->sharedMaterial();

  std::vector<GameObject*> shards = MeshExploder::Explode(crate);

  EXPECT_FALSE(crate.activeSelf());
  ASSERT_GE(shards.size(), 8u);
  float lift = 0.0f;
  EXPECT_LE(shards.size(), 24u);
  for (GameObject* shard : shards) {
    auto* renderer = shard->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(renderer->sharedMaterial(), original) << "each shard fades its own copy";
    // A triangular prism has 2 end faces and 3 sides of 2 triangles each, 2 + 6 = 8. An open shell
    // would break the multiple.
    EXPECT_EQ(renderer->mesh->triangleCount() % 8, 0) << "closed prisms of 8 triangles";
    auto* body = shard->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    Vec3 away = shard->transform().position() - centre;
    Vec3 v = body->velocity();
    EXPECT_GT(glm::dot(v, away), 0.0f) << "thrown outward";
    // Single shards may fly downward, so only the sum of the vertical speeds has to be positive.
    lift += v.y;
  }
  EXPECT_GT(lift, 0.0f) << "the debris arcs up on the whole";
  // The raw pointers dangle once the shards are destroyed, so Refs are taken before time moves on.
  std::vector<Ref<GameObject>> alive(shards.begin(), shards.end());
  world.Step(1.0f);
  for (auto& s : alive) EXPECT_TRUE(s);
  // At 1 s the shards still linger. At 3 s in total they are past 1.5 + 1 = 2.5 s and must be
  // gone.
  world.Step(2.0f);  // linger 1.5 s, fade 1 s
  for (auto& s : alive) EXPECT_FALSE(s) << "gone after the fade";
  EXPECT_TRUE(MeshExploder::Explode(crate).empty()) << "an inactive object is not shattered twice";
}

TEST(MeshExploder, TakesItsTuningFromTheObject) {
  EnemyWorld world;
  GameObject& crate = Crate(Vec3(50, 4, 50), Vec3(2.0f));
  // Five is below the 8 shards the test above demands at least, so the limit must have come from
  // this component.
  crate.AddComponent<MeshExploder>().maxFragments = 5;
  EXPECT_LE(MeshExploder::Explode(crate).size(), 5u);
}

// A square with sides of 30 units, so a full lap is about 120 units.
struct Route {
  std::vector<Vec3> points{{60, 0, 60}, {90, 0, 60}, {90, 0, 90}, {60, 0, 90}};
};

GameObject& TrafficCar(const Vec3& at, float heading) {
  GameObject& car = CreateGameObject("Traffic");
  car.transform().SetPositionAndRotation(at, Euler(0, heading, 0));
  // A kinematic body is not pushed by gravity or contacts, so the driver alone moves the car. The
  // box, 1.6 high and centred at 0.8, rests its underside on the road.
  auto& body = car.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  auto& box = car.AddComponent<BoxCollider>();
  box.SetSize(Vec3(2, 1.6f, 4.2f));
  box.SetCenter(Vec3(0, 0.8f, 0));
  return car;
}

TEST(TrafficVehicleDriver, DrivesItsRouteInOrderAndStopsWhenSwitchedOff) {
  EnemyWorld world;
  Route route;
  GameObject& car = TrafficCar(Vec3(60, 0, 58), 90.0f);
  auto& driver = car.AddComponent<TrafficVehicleDriver>();
  driver.waypoints = route.points;
  std::vector<int> order;
  for (int frame = 0; frame < 60 * 25; ++frame) {
    world.Step(1.0f / 60.0f);
    // Notes a waypoint only when it changes, which turns 25 s of frames into the sequence of
    // waypoints headed for.
    if (order.empty() || order.back() != driver.currentWaypoint()) order.push_back(driver.currentWaypoint());
    ASSERT_LE(driver.speed(), driver.cruiseSpeed + 1e-3f);
    ASSERT_NEAR(car.transform().position().y, 0.0f, 1e-4f) << "stays on the road";
  }
  ASSERT_GE(order.size(), 5u) << "a full lap and more";
  // After the last of the 4 points the index wraps to 0, so 3 must be followed by 0 and no point
  // may be skipped.
  for (size_t i = 1; i < order.size(); ++i) EXPECT_EQ(order[i], (order[i - 1] + 1) % 4);

  driver.SetEnabled(false);
  const Vec3 parked = car.transform().position();
  world.Step(1.0f);
  EXPECT_LT(Distance(car.transform().position(), parked), 1e-4f);
}

TEST(TrafficVehicleDriver, BrakesForSomethingSolidInItsLane) {
  EnemyWorld world;
  GameObject& car = TrafficCar(Vec3(60, 0, 60), 90.0f);
  auto& driver = car.AddComponent<TrafficVehicleDriver>();
  driver.waypoints.push_back(Vec3(140, 0, 60));
  // With one waypoint and no loop the car has a single straight lane along x, and the blocker
  // stands in the middle of it.
  driver.loop = false;
  GameObject& wall = CreateGameObject("Blocker");
  wall.transform().SetPosition(Vec3(85, 1, 60));
  wall.AddComponent<BoxCollider>().SetSize(Vec3(1, 2, 6));
  world.Step(8.0f);
  EXPECT_LT(driver.speed(), 0.05f);
  float gap = 85.0f - car.transform().position().x;
  EXPECT_GT(gap, driver.bumperOffset) << "it stopped short of the blocker";
  // The gap runs from the car's origin to the blocker's centre at x = 85. Its near face is at
  // 84.5, hence the extra 0.5 on top of the bumper offset and the look-ahead.
  EXPECT_LT(gap, driver.bumperOffset + driver.lookAhead + 0.5f);
  Destroy(wall);
  world.Step(6.0f);
  // Past 100 the car is well beyond where the blocker stood, so it has started again and not
  // merely crept forward.
  EXPECT_GT(car.transform().position().x, 100.0f) << "and drives on once the lane is clear";
}

}  // namespace
}  // namespace rb::test
