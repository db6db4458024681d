// Building the mesh: during an asynchronous scene load with progress, the
// process-wide cache, and the messages of builds that cannot succeed.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "NavTestScene.h"
#include "platform/navigation/NavMeshData.h"

namespace rb {
namespace {

using navtest::Wall;

// Puts an empty menu at index 0, so a test can start in a scene without navigation and then load
// "Arena" by name, with the mesh build falling into that load.
std::vector<SceneDefinition> ArenaBuildList(std::vector<Wall> walls = {}) {
  return {{"Menu", [](Scene&) {}}, {"Arena", navtest::Arena(std::move(walls))}};
}

// Loads a scene asynchronously frame by frame; returns the progress readings.
std::vector<float> LoadAsync(Engine& engine, const std::string& name) {
  // Yields one reading per frame, taken after the frame has run, so the last one is from the frame
  // in which the load finished. The cap of 30000 frames turns a load that never ends into a failed
  // check instead of a hang.
  auto load = engine.scenes().LoadSceneAsync(name);
  std::vector<float> readings;
  // The worker needs real time; frames come at a steady pace meanwhile.
  for (int frame = 0; frame < 30000 && !load->isDone(); ++frame) {
    engine.Frame(1.0f / 60.0f);
    readings.push_back(load->progress());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(load->isDone());
  return readings;
}

TEST(NavMeshBuildTest, AsyncLoadBuildsInstallsAndReportsProgress) {
  // The cache lives as long as the process, so an arena built by an earlier test could otherwise
  // be reused and the build count would not rise.
  Navigation::ClearCache();
  Engine engine;
  engine.scenes().SetBuildList(ArenaBuildList({{{0.0f, 1.5f, 0.0f}, {30.0f, 3.0f, 1.0f}}}));
  engine.scenes().LoadImmediately(0);
  // Builds are counted for the whole process, so the test compares with a starting value rather
  // than with a fixed number.
  int before = Navigation::buildCount();
  std::vector<float> readings = LoadAsync(engine, "Arena");
  EXPECT_EQ(Navigation::buildCount(), before + 1);
  ASSERT_EQ(engine.activeScene()->name(), "Arena");
  ASSERT_TRUE(navtest::WorldOf(engine).hasNavMesh());
  ASSERT_GE(readings.size(), 4u) << "build, collect, worker build and install each take a frame";
  // Readings may repeat, because a frame can pass while the worker has nothing new to report, but
  // they must not fall.
  for (size_t i = 1; i < readings.size(); ++i) EXPECT_GE(readings[i], readings[i - 1]) << "reading " << i;
  EXPECT_EQ(readings.back(), 1.0f);
  // A reading of 1 is kept for the finished load; the frame before must still be below it. The
  // size check above makes the index valid.
  EXPECT_LT(readings[readings.size() - 2], 1.0f);

  std::vector<Vec3> corners;
  EXPECT_TRUE(navtest::WorldOf(engine).CalculatePath({0.0f, 0.0f, -8.0f}, {0.0f, 0.0f, 8.0f}, corners));
  EXPECT_GT(corners.size(), 2u) << "the mesh has the wall cut out of it";
}

TEST(NavMeshBuildTest, ReloadingTheSceneTakesTheMeshFromTheCache) {
  Navigation::ClearCache();
  Engine engine;
  engine.scenes().SetBuildList(ArenaBuildList());
  engine.scenes().LoadImmediately(0);
  int before = Navigation::buildCount();
  LoadAsync(engine, "Arena");
  // Keeps the built data for comparison after the reload. Equality further down means the same
  // object, not one with equal contents.
  auto firstData = navtest::WorldOf(engine).data();
  ASSERT_EQ(Navigation::buildCount(), before + 1);

  // Carve the live mesh of this scene; the cached copy must not see it.
  GameObject& block = CreateGameObject("Block");
  auto& obstacle = block.AddComponent<NavMeshObstacle>();
  obstacle.size = Vec3(30.0f, 2.0f, 1.0f);
  // Gives the obstacle time to cut the live mesh. The carved check after it matters: without a
  // real cut, the unbroken mesh found after the reload would prove nothing.
  engine.Step(0.5f);
  ASSERT_TRUE(obstacle.carved());

  LoadAsync(engine, "Arena");  // a mission restart
  EXPECT_EQ(Navigation::buildCount(), before + 1) << "no second build";
  EXPECT_EQ(navtest::WorldOf(engine).data(), firstData) << "the same built data";
  std::vector<Vec3> corners;
  ASSERT_TRUE(navtest::WorldOf(engine).CalculatePath({0.0f, 0.0f, -8.0f}, {0.0f, 0.0f, 8.0f}, corners));
  // The block lay across x = 0, right on this route, so two corners, a straight line, mean that
  // its cut did not reach the shared data.
  EXPECT_EQ(corners.size(), 2u) << "the obstacle of the earlier run left no hole in the new scene's mesh";

  NavMeshAgent& agent = navtest::SpawnAgent("Walker", {0.0f, 0.0f, -8.0f});
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(agent.isOnNavMesh()) << "a cached mesh works like a fresh one";
}

// Both geometry and settings decide whether a cached mesh fits. Of the four builds the second
// repeats the first and returns the same object, while a larger radius and a floor shifted by 1
// each need their own, three in all.
TEST(NavMeshBuildTest, DifferentGeometryOrSettingsBuildAgain) {
  Navigation::ClearCache();
  NavMeshGeometry geo;
  geo.AddPlane(TRS(Vec3(0.0f), kIdentity, Vec3(20.0f, 1.0f, 20.0f)), true);
  int before = Navigation::buildCount();
  auto a = Navigation::Build(geo, {});
  auto b = Navigation::Build(geo, {});
  EXPECT_EQ(a, b);
  EXPECT_EQ(Navigation::buildCount(), before + 1);

  NavMeshSettings wider;
  wider.agentRadius = 1.0f;
  auto c = Navigation::Build(geo, wider);
  NavMeshGeometry moved;
  moved.AddPlane(TRS(Vec3(1.0f, 0.0f, 0.0f), kIdentity, Vec3(20.0f, 1.0f, 20.0f)), true);
  auto d = Navigation::Build(moved, {});
  ASSERT_TRUE(a && c && d);
  EXPECT_NE(a, c);
  EXPECT_NE(a, d);
  EXPECT_EQ(Navigation::buildCount(), before + 3);
}

TEST(NavMeshBuildTest, ProgressRisesToOneOverAManyTileBuild) {
  Navigation::ClearCache();
  NavMeshGeometry geo;
  geo.AddPlane(TRS(Vec3(0.0f), kIdentity, Vec3(120.0f, 1.0f, 120.0f)), true);
  // Eleven blocking boxes, 10 apart from x -50 to 50, on a floor 120 wide.
  for (int i = -5; i <= 5; ++i) geo.AddBox(TRS(Vec3(i * 10.0f, 1.0f, 0.0f), kIdentity, Vec3(2.0f)), false);
  std::vector<float> seen;
  std::string error;
  auto data = Navigation::Build(
      geo, {}, [&](float p) { seen.push_back(p); }, &error);
  ASSERT_TRUE(data) << error;
  EXPECT_GT(data->tileCount(), 16);
  ASSERT_GE(seen.size(), 3u);
  // Stricter than for the asynchronous load: here the callback itself is recorded, not a value
  // polled once per frame, so every call has to bring a higher value.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  EXPECT_EQ(seen.back(), 1.0f);
}

TEST(NavMeshBuildTest, BuildsThatCannotWorkSayWhy) {
  Navigation::ClearCache();
  NavMeshGeometry floor;
  floor.AddPlane(TRS(Vec3(0.0f), kIdentity, Vec3(20.0f, 1.0f, 20.0f)), true);
  NavMeshGeometry blockingOnly;
  blockingOnly.AddBox(TRS(Vec3(0.0f), kIdentity, Vec3(4.0f)), false);
  NavMeshGeometry tooNarrow;
  // Walkable by its flag, but too small to hold an agent: drawing the edges in by the agent's
  // radius leaves nothing. That is why it expects a different message from geometry with no
  // walkable part.
  tooNarrow.AddPlane(TRS(Vec3(0.0f), kIdentity, Vec3(0.5f, 1.0f, 0.5f)), true);
  // A copy, so that the NaN stays out of the floor which the two bad-settings cases use.
  NavMeshGeometry broken = floor;
  broken.vertices[1].x = std::nanf("");
  NavMeshSettings badCell;
  badCell.cellSize = 0.0f;
  NavMeshSettings badSlope;
  badSlope.agentMaxSlope = 90.0f;
  struct Case {
    // Null stands for geometry with nothing in it; the loop then passes an empty object in its
    // place.
    const NavMeshGeometry* geo;
    NavMeshSettings settings;
    const char* expected;
  };
  for (const Case& c : {Case{&floor, badCell, "cellSize"}, Case{&floor, badSlope, "agentMaxSlope"},
                        Case{&blockingOnly, {}, "no walkable"}, Case{&tooNarrow, {}, "no area"},
                        Case{nullptr, {}, "no NavMeshSource"}, Case{&broken, {}, "not a finite number"}}) {
    SCOPED_TRACE(c.expected);
    NavMeshGeometry empty;
    std::string error;
    auto data = Navigation::Build(c.geo ? *c.geo : empty, c.settings, {}, &error);
    EXPECT_EQ(data, nullptr);
    // Looks for a telling part of the message, such as the name of the bad setting, so the rest of
    // the wording can change freely.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(NavMeshBuildTest, SceneWithoutWalkableGeometryLoadsWithoutAMesh) {
  Engine engine;
  // The failed build is reported on stderr while the load itself goes through. Capturing has to
  // begin before the load and ends when the text is fetched.
  testing::internal::CaptureStderr();
  engine.scenes().LoadImmediately("Empty", [](Scene& s) { Navigation::AddBuildSteps(s, {}); });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("\"Empty\""), std::string::npos) << err;
  EXPECT_FALSE(navtest::WorldOf(engine).hasNavMesh());
  NavMeshAgent& agent = navtest::SpawnAgent("Walker", {0.0f, 0.0f, 0.0f});
  engine.Step(0.5f);
  EXPECT_FALSE(agent.isOnNavMesh());
  // Without a mesh the agent's calls still work and answer false, so game code can use them in a
  // scene that has none.
  EXPECT_FALSE(agent.SetDestination({1.0f, 0.0f, 1.0f}));
}

TEST(NavMeshBuildTest, SourcesFollowTheirTransformsAndActivity) {
  Engine engine;
  Scene& scene = engine.scenes().LoadImmediately("Sources", [](Scene& s) {
    navtest::AddFloor(s, 10.0f, 10.0f, {100.0f, 5.0f, 0.0f});
    GameObject& off = s.CreateObject("Inactive");
    off.AddComponent<NavMeshSource>().shape = NavMeshSource::Shape::Plane;
    off.SetActive(false);
    GameObject& mesh = s.CreateObject("Ramp");
    auto& src = mesh.AddComponent<NavMeshSource>();
    src.shape = NavMeshSource::Shape::Mesh;
    src.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 5, 5}};
    // With four vertices, index 9 is out of range. That triangle is dropped on its own; the valid
    // one before it stays.
    src.indices = {0, 1, 2, 0, 1, 9};  // the second triangle points past the vertices
    mesh.transform().SetPosition({0.0f, 2.0f, 0.0f});
    mesh.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
  });
  NavMeshGeometry geo = Navigation::CollectGeometry(scene);
  ASSERT_EQ(geo.triangleCount(), 3) << "floor plane 2 + the one valid ramp triangle; the inactive one is skipped";
  EXPECT_NEAR(geo.boundsMin().x, 0.0f, 1e-4f);
  // The 10 wide floor is centred at x = 100, so it ends at 105. The lower bounds come from the
  // ramp instead, whose corner at its local origin lands at x = 0, y = 2.
  EXPECT_NEAR(geo.boundsMax().x, 105.0f, 1e-4f);
  EXPECT_NEAR(geo.boundsMin().y, 2.0f, 1e-4f);
  // Indices 0 to 5 belong to the floor's two triangles and 6 to 8 to the ramp, so index 7 is the
  // ramp's second corner. Its local z of 1, scaled by 2, gives 2.
  EXPECT_NEAR(geo.vertices[static_cast<size_t>(geo.indices[7])].z, 2.0f, 1e-4f) << "scaled by the transform";
}

}  // namespace
}  // namespace rb

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace rb {
namespace {

// Level geometry as the physics scene has it: a mesh collider road, a static
// box wall, and things the mesh must ignore (a body's collider, a trigger).
void ColliderLevel(Scene& s) {
  GameObject& road = s.CreateObject("Road");
  road.AddComponent<MeshCollider>().SetMesh({{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}},
                                            {0, 1, 2, 0, 2, 3});
  GameObject& wall = s.CreateObject("Wall");
  wall.transform().SetPosition({0.0f, 1.5f, 0.0f});
  wall.AddComponent<BoxCollider>().SetSize({30.0f, 3.0f, 1.0f});
  GameObject& crate = s.CreateObject("LooseCrate");
  crate.transform().SetPosition({0.0f, 1.0f, -10.0f});
  // The body is what sets this crate apart from the wall, which has the same kind of collider
  // without one.
  crate.AddComponent<Rigidbody>();
  crate.AddComponent<BoxCollider>().SetSize({20.0f, 2.0f, 2.0f});
  GameObject& zone = s.CreateObject("Zone");
  zone.transform().SetPosition({0.0f, 1.0f, 10.0f});
  auto& trigger = zone.AddComponent<BoxCollider>();
  trigger.SetSize({20.0f, 2.0f, 2.0f});
  trigger.SetIsTrigger(true);
  GameObject& ball = s.CreateObject("Boulder");
  ball.transform().SetPosition({10.0f, 1.0f, 10.0f});
  // Centred at height 1 with radius 2, the ball reaches down through the road and covers the point
  // below its centre.
  ball.AddComponent<SphereCollider>().SetRadius(2.0f);
}

TEST(NavMeshCollidersTest, StaticSolidCollidersAreBakedWhenAsked) {
  Engine engine;
  NavMeshSettings settings;
  settings.collectStaticColliders = true;
  engine.scenes().LoadImmediately("Colliders", [&](Scene& s) {
    ColliderLevel(s);
    Navigation::AddBuildSteps(s, settings);
  });
  NavigationWorld& world = navtest::WorldOf(engine);
  ASSERT_TRUE(world.hasNavMesh());
  std::vector<Vec3> corners;
  ASSERT_TRUE(world.CalculatePath({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}, corners));
  EXPECT_GT(corners.size(), 2u) << "the static wall is cut out";
  // Runs along x = -8 from z -14 to -6, straight through the crate at z -11 to -9. Two corners
  // mean that nothing was cut there; the next route does the same with the trigger at z 9 to 11.
  ASSERT_TRUE(world.CalculatePath({-8.0f, 0.0f, -14.0f}, {-8.0f, 0.0f, -6.0f}, corners));
  EXPECT_EQ(corners.size(), 2u) << "the crate has a body: it moves, so it is no part of the mesh";
  ASSERT_TRUE(world.CalculatePath({-5.0f, 0.0f, 6.0f}, {-5.0f, 0.0f, 14.0f}, corners));
  EXPECT_EQ(corners.size(), 2u) << "trigger zones are walked through";
  Vec3 hit;
  EXPECT_FALSE(world.SamplePosition({10.0f, 0.0f, 10.0f}, 0.5f, hit)) << "the boulder blocks its footprint";
}

TEST(NavMeshCollidersTest, CollidersAreLeftOutUnlessAskedAndSourcesCanReadMeshes) {
  Engine engine;
  Scene& scene = engine.scenes().LoadImmediately("Meshes", [](Scene& s) {
    ColliderLevel(s);
    GameObject& floor = s.CreateObject("Floor");
    floor.AddComponent<MeshRenderer>().mesh = meshes::Plane(Vec2(10.0f));
    floor.AddComponent<NavMeshSource>().shape = NavMeshSource::Shape::RendererMesh;
    GameObject& road = s.CreateObject("Bridge");
    road.AddComponent<MeshCollider>().SetMesh({{0, 5, 0}, {0, 5, 1}, {1, 5, 0}}, {0, 1, 2});
    road.AddComponent<NavMeshSource>().shape = NavMeshSource::Shape::ColliderMesh;
  });
  // Counts what the two NavMeshSource objects give: the floor's renderer mesh and the bridge's one
  // triangle. The colliders of the level add nothing without the flag.
  NavMeshGeometry plain = Navigation::CollectGeometry(scene);
  EXPECT_EQ(plain.triangleCount(), meshes::Plane(Vec2(10.0f))->triangleCount() + 1);
  // The flag adds the road's 2 triangles and 12 for the wall, two on each of six faces; the
  // boulder enters as a box-shaped block of 12. The bridge has both a source and a collider but is
  // taken once.
  NavMeshGeometry all = Navigation::CollectGeometry(scene, true);
  // Road 2 + wall 12 + boulder block 12 on top; the bridge is not counted twice.
  EXPECT_EQ(all.triangleCount(), plain.triangleCount() + 2 + 12 + 12);
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

TEST(NavMeshSolidsTest, BoxesAreSolidNotHollowShells) {
  Engine engine;
  engine.scenes().LoadImmediately("Blocks", [](Scene& s) {
    navtest::AddFloor(s, 40.0f, 40.0f);
    navtest::AddWall(s, {{-8.0f, 3.0f, 0.0f}, {8.0f, 6.0f, 8.0f}});       // a building: 6 high, roof far above an agent
    auto& crate = s.CreateObject("Crate").AddComponent<NavMeshSource>();  // a walkable crate, 1.5 high
    // Half its height above the floor, so the crate stands on it and its top is at 1.5.
    crate.transform().SetPosition({8.0f, 0.75f, 0.0f});
    crate.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    crate.size = Vec3(6.0f, 1.5f, 6.0f);
    Navigation::AddBuildSteps(s, {});
  });
  NavigationWorld& world = navtest::WorldOf(engine);
  Vec3 hit;
  EXPECT_FALSE(world.SamplePosition({-8.0f, 0.0f, 0.0f}, 1.0f, hit)) << "no floor inside the building";
  // The reach of 1 is chosen to miss both ways out: the crate's top is 1.5 above the sampled point
  // and its sides are 3 away. A hit could only be floor inside it.
  EXPECT_FALSE(world.SamplePosition({8.0f, 0.0f, 0.0f}, 1.0f, hit)) << "no floor inside the crate";
  ASSERT_TRUE(world.SamplePosition({8.0f, 1.5f, 0.0f}, 0.5f, hit)) << "its top is walkable";
  EXPECT_NEAR(hit.y, 1.5f, 0.3f);
  std::vector<Vec3> corners;
  ASSERT_TRUE(world.CalculatePath({-8.0f, 0.0f, -8.0f}, {-8.0f, 0.0f, 8.0f}, corners));
  EXPECT_GT(corners.size(), 2u) << "the way leads round the building";
}

}  // namespace
}  // namespace rb
