// Ray casts and overlap queries against real Bullet shapes.
#include "PhysicsTestScene.h"

namespace rb::test {
namespace {

using QueryTest = PhysicsScene;

// Boxes along +Z at 5 (layer 0), 10 (layer 2: "ignore raycast"), 15 (layer 5),
// and a trigger volume at 2 that no query may return.
struct Lane {
  GameObject* plain;
  GameObject* ignored;
  GameObject* layer5;
};

Lane MakeLane(Scene& scene) {
  auto box = [&](const char* name, float z, int layer, bool trigger) -> GameObject& {
    GameObject& go = scene.CreateObject(name);
    go.transform().SetPosition(Vec3(0.0f, 0.0f, z));
    go.SetLayer(layer);
    auto& b = go.AddComponent<BoxCollider>();
    b.SetSize(Vec3(2.0f, 2.0f, 1.0f));
    b.SetIsTrigger(trigger);
    return go;
  };
  box("Zone", 2.0f, 0, true);
  // Braced initialisers run left to right, so the boxes are created in lane order, after the zone.
  Lane lane{&box("Plain", 5.0f, 0, false), &box("Ignored", 10.0f, 2, false), &box("Layer5", 15.0f, 5, false)};
  return lane;
}

TEST_F(QueryTest, RaycastReturnsTheFirstSolidHitInTheMask) {
  Lane lane = MakeLane(scene());
  struct Case {
    const char* name;
    int mask;
    float length;
    GameObject* expected;
  };
  // A mask has one bit per layer. Clearing bit 0 from the default mask removes the plain box, and
  // layer 2 is not in that mask to begin with, so the ray goes on to layer 5. The length of 4
  // stops half a unit before the first face.
  std::vector<Case> cases = {
      {"default layers", Physics::kDefaultRaycastLayers, 100.0f, lane.plain},
      {"all layers", Physics::kAllLayers, 100.0f, lane.plain},
      {"layer 2 only", 1 << 2, 100.0f, lane.ignored},
      {"layer 5 only", 1 << 5, 100.0f, lane.layer5},
      {"default without layer 0", Physics::kDefaultRaycastLayers & ~1, 100.0f, lane.layer5},
      {"too short", Physics::kAllLayers, 4.0f, nullptr},
      {"no layers", 0, 100.0f, nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    // The direction is three units long on purpose: length and distance must still be in world
    // units. If the direction's length scaled the ray, the "too short" case would reach 12 and hit
    // the plain box.
    bool found = Physics::Raycast(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 3.0f), c.length, c.mask, hit);
    ASSERT_EQ(found, c.expected != nullptr);
    // The overload without a hit result must agree, here with the default length of the direction
    // vector, one.
    EXPECT_EQ(Physics::Raycast(Vec3(0.0f), vec3::forward, c.length, c.mask), found);
    if (!found) continue;
    EXPECT_EQ(&hit.gameObject(), c.expected);
    float face = c.expected->transform().position().z - 0.5f;
    EXPECT_NEAR(hit.distance, face, 1e-3f);
    EXPECT_NEAR(hit.point.z, face, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The lane's boxes have no Rigidbody, and the hit reports that as null.
    EXPECT_EQ(hit.rigidbody(), nullptr);
  }
}

// A line cast against fixed colliders passes through bodies (a crowd of
// them in front of the lane) and keeps to its mask, as a ray would.
TEST_F(QueryTest, LinecastFixedPassesBodiesAndKeepsToItsMask) {
  Lane lane = MakeLane(scene());
  // The bodies span 2.5 to 4.5 and 7 to 9, so each would be met before the lane box behind it.
  // Gravity is off, and no step is run, so they stay put.
  for (float z : {3.5f, 8.0f}) BoxBody("Crowd", Vec3(0.0f, 0.0f, z), Vec3(2.0f), 1.0f, false);
  struct Case {
    const char* name;
    int mask;
    float to;
    GameObject* expected;
  };
  // Here the number is the z of the line's end point. The line ending at 4 stops inside the first
  // body, so the expected miss also fails if bodies are counted.
  std::vector<Case> cases = {
      {"default layers", Physics::kDefaultRaycastLayers, 100.0f, lane.plain},
      {"layer 5 only", 1 << 5, 100.0f, lane.layer5},
      {"default without layer 0", Physics::kDefaultRaycastLayers & ~1, 100.0f, lane.layer5},
      {"ends short of the first box", Physics::kAllLayers, 4.0f, nullptr},
      {"no layers", 0, 100.0f, nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool found = Physics::LinecastFixed(Vec3(0.0f), Vec3(0.0f, 0.0f, c.to), c.mask, hit);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(&hit.gameObject(), c.expected);
    EXPECT_NEAR(hit.distance, c.expected->transform().position().z - 0.5f, 1e-3f);
  }
  // The same path as a plain ray must hit a body first, which shows that the fixed-only cast left
  // the bodies visible to later queries.
  RaycastHit ray;
  ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), vec3::forward, 100.0f, Physics::kAllLayers, ray));
  EXPECT_NE(ray.rigidbody(), nullptr) << "an ordinary ray still meets the crowd afterwards";
}

TEST_F(QueryTest, RaycastAllListsEverySolidHitNearestFirst) {
  Lane lane = MakeLane(scene());
  auto hits = Physics::RaycastAll(Vec3(0.0f), vec3::forward, 100.0f, Physics::kAllLayers);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(&hits[0].gameObject(), lane.plain);
  EXPECT_EQ(&hits[1].gameObject(), lane.ignored);
  EXPECT_EQ(&hits[2].gameObject(), lane.layer5);
  // With length and mask left to their defaults, the box on layer 2 drops out and the other two
  // remain.
  auto defaults = Physics::RaycastAll(Vec3(0.0f), vec3::forward);
  ASSERT_EQ(defaults.size(), 2u);
  EXPECT_EQ(&defaults[1].gameObject(), lane.layer5);
  EXPECT_TRUE(Physics::RaycastAll(Vec3(0.0f), Vec3(0.0f)).empty()) << "no direction, no hits";
}

TEST_F(QueryTest, RaysHitTheRightChildOfACompoundBody) {
  // Both boxes sit on children of the one Rigidbody, so a hit has to be traced back to the child
  // collider that was struck, and the mask is tested against that child's own layer.
  GameObject& car = Object("Car", Vec3(0.0f, 10.0f, 0.0f));
  car.AddComponent<Rigidbody>().SetUseGravity(false);
  GameObject& front = Object("Front", Vec3(0.0f, 10.0f, 3.0f), &car.transform());
  auto& frontBox = AddBox(front, Vec3(1.0f));
  GameObject& back = Object("Back", Vec3(0.0f, 10.0f, -3.0f), &car.transform());
  back.SetLayer(2);
  auto& backBox = AddBox(back, Vec3(1.0f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0.0f, 20.0f, 3.0f), vec3::down, 20.0f, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider, &frontBox);
  ASSERT_TRUE(Physics::Raycast(Vec3(0.0f, 20.0f, -3.0f), vec3::down, 20.0f, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider, &backBox);
  EXPECT_FALSE(Physics::Raycast(Vec3(0.0f, 20.0f, -3.0f), vec3::down, 20.0f, Physics::kDefaultRaycastLayers, hit))
      << "the back child is on the ignore-raycast layer";
  // Along the car: the front child first from the front.
  auto hits = Physics::RaycastAll(Vec3(0.0f, 10.0f, 10.0f), vec3::back, 20.0f, Physics::kAllLayers);
  // The ray starts at z = 10 and heads towards -Z, meeting the front box after 6.5 units and the
  // back box after 12.5.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, &frontBox);
  EXPECT_EQ(hits[1].collider, &backBox);
}

TEST_F(QueryTest, OverlapSphereFindsTouchingSolidsInAStableOrder) {
  GameObject& a = StaticBox("A", Vec3(2.0f, 0.0f, 0.0f), Vec3(1.0f));              // face at 1.5
  GameObject& b = BoxBody("B", Vec3(-2.4f, 0.0f, 0.0f), Vec3(1.0f), 1.0f, false);  // face at 1.9
  StaticBox("Far", Vec3(5.0f, 0.0f, 0.0f), Vec3(1.0f));
  StaticBox("Zone", Vec3(0.0f), Vec3(10.0f), true);
  GameObject& c = StaticBox("C", Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f));
  c.SetLayer(3);
  auto found = Physics::OverlapSphere(Vec3(0.0f), 2.0f);
  // The order follows creation, not distance: C, whose lower face is only 0.5 away, comes last.
  // Far's face at 4.5 is out of reach, and the zone is left out as a trigger although the sphere
  // lies inside it.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(&found[0]->gameObject(), &a);
  EXPECT_EQ(&found[1]->gameObject(), &b);
  EXPECT_EQ(&found[2]->gameObject(), &c);
  auto layer3 = Physics::OverlapSphere(Vec3(0.0f), 2.0f, 1 << 3);
  ASSERT_EQ(layer3.size(), 1u);
  EXPECT_EQ(&layer3[0]->gameObject(), &c);
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0.0f), 1.2f).size(), 1u) << "only C reaches that close";
}

TEST_F(QueryTest, DisabledCollidersLeaveTheQueries) {
  GameObject& wall = StaticBox("Wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(4.0f, 4.0f, 1.0f));
  EXPECT_TRUE(Physics::Raycast(Vec3(0.0f), vec3::forward, 10.0f));
  // No step runs between these changes and the casts, so a query must see a switched collider or
  // object at once.
  wall.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), vec3::forward, 10.0f));
  wall.GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(Vec3(0.0f), vec3::forward, 10.0f));
  wall.SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), vec3::forward, 10.0f));
}

}  // namespace
}  // namespace rb::test

namespace rb::test {
namespace {
// Rays that start inside a collider do not see it: a gun inside its vehicle's
// hull shoots out through it.
TEST_F(QueryTest, RaysStartingInsideAColliderPassOutOfIt) {
  // Each shape reaches two units from the origin, so the ray's start at (0, 0.5, 0.5) is inside
  // it. The variants cover a box, a sphere and a box belonging to a body.
  struct Case {
    const char* name;
    std::function<void(GameObject&)> shape;
  };
  std::vector<Case> cases = {
      {"box", [](GameObject& g) { g.AddComponent<BoxCollider>().SetSize(Vec3(4.0f)); }},
      {"sphere", [](GameObject& g) { g.AddComponent<SphereCollider>().SetRadius(2.0f); }},
      {"box on a body",
       [](GameObject& g) {
         g.AddComponent<Rigidbody>().SetUseGravity(false);
         g.AddComponent<BoxCollider>().SetSize(Vec3(4.0f));
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& hull = Object("Hull", Vec3(0.0f));
    c.shape(hull);
    GameObject& target = StaticBox("Target", Vec3(0.0f, 0.0f, 10.0f), Vec3(2.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f, 0.5f, 0.5f), vec3::forward, 50.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(&hit.gameObject(), &target);
    // The target's near face is at z = 9 and the ray starts at 0.5, giving 8.5. Seeing the box
    // hull's own far wall would give 1.5.
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    auto all = Physics::RaycastAll(Vec3(0.0f, 0.5f, 0.5f), vec3::forward, 50.0f, Physics::kAllLayers);
    ASSERT_EQ(all.size(), 1u);
    // From outside, the hull is hit as usual.
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f, 0.5f, -10.0f), vec3::forward, 50.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(&hit.gameObject(), &hull);
    Destroy(hull);
    Destroy(target);
    // Runs a frame after the destroy calls, so the next case starts without the old hull and
    // target in the way.
    Steps(1);
  }
}
}  // namespace
}  // namespace rb::test
