// Carving obstacles: agents plan and steer around them, and the mesh heals
// when they move away or are switched off.
#include <gtest/gtest.h>

#include "NavTestScene.h"

namespace rb {
namespace {

using navtest::Flat;
using navtest::Wall;

// Every test begins with its own engine and an arena without walls, so any bend in a path comes
// from an obstacle that the test itself has added.
class NavMeshObstacleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scenes().LoadImmediately("Arena", navtest::Arena());
    ASSERT_TRUE(navtest::WorldOf(engine).hasNavMesh());
  }
  // Puts the obstacle's object at the wall's centre and gives it the wall's size. The mesh is not
  // cut yet on return; the callers run a frame first. The reference stays usable until the object
  // is destroyed.
  NavMeshObstacle& Block(const Wall& w, const char* name = "Block") {
    GameObject& go = CreateGameObject(name);
    go.transform().SetPosition(w.center);
    auto& o = go.AddComponent<NavMeshObstacle>();
    o.size = w.size;
    return o;
  }
  // Measures whether the way is clear: 2 means a straight line from start to end, more means a
  // detour. A missing path fails the check here, so a low count is not mistaken for a clear way.
  size_t Corners(const Vec3& from, const Vec3& to) {
    std::vector<Vec3> corners;
    EXPECT_TRUE(navtest::WorldOf(engine).CalculatePath(from, to, corners));
    return corners.size();
  }
  Engine engine;
};

TEST_F(NavMeshObstacleTest, AgentWalksAroundAnObstacleWall) {
  const Wall barrier{{0.0f, 1.0f, 0.0f}, {24.0f, 2.0f, 1.0f}};
  NavMeshObstacle& o = Block(barrier);
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(o.carved());
  // One frame is enough for the cut to be finished, so the destination set below is planned on the
  // mesh with the hole in it.
  EXPECT_TRUE(navtest::WorldOf(engine).upToDate());

  NavMeshAgent& agent = navtest::SpawnAgent("Walker", {0.0f, 0.0f, -6.0f});
  Vec3 goal(0.0f, 0.0f, 6.0f);
  agent.SetDestination(goal);
  for (int i = 0; i < 60 * 25; ++i) {
    engine.Frame(1.0f / 60.0f);
    // Its centre keeps (nearly) its radius off the obstacle, as off a baked wall.
    ASSERT_FALSE(navtest::InsideBox(agent.transform().position(), barrier, agent.radius * 0.8f)) << "frame " << i;
  }
  EXPECT_LT(Flat(agent.transform().position(), goal), 0.5f);
}

TEST_F(NavMeshObstacleTest, SwitchingOffOrMovingAwayHealsTheMesh) {
  const Vec3 a(0.0f, 0.0f, -6.0f), b(0.0f, 0.0f, 6.0f);
  EXPECT_EQ(Corners(a, b), 2u);
  NavMeshObstacle& o = Block({{0.0f, 1.0f, 0.0f}, {24.0f, 2.0f, 1.0f}});
  o.carveOnlyStationary = false;  // re-cut as soon as it moves
  engine.Frame(1.0f / 60.0f);
  EXPECT_GT(Corners(a, b), 2u);

  o.SetEnabled(false);
  // The obstacle's own state changes within the call, but the hole in the mesh closes in the next
  // frame, hence the frame before the path is measured.
  EXPECT_FALSE(o.carved());
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(Corners(a, b), 2u) << "switched off, it no longer cuts the mesh";

  o.SetEnabled(true);
  engine.Frame(1.0f / 60.0f);
  EXPECT_GT(Corners(a, b), 2u);
  // At z = 15 the obstacle lies beyond both ends of the route at z -6 and 6. A straight path then
  // shows that the old hole has healed, and carved() that the new one is cut.
  o.transform().SetPosition({0.0f, 1.0f, 15.0f});  // moved out of the way
  engine.Frame(1.0f / 60.0f);
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(o.carved());
  EXPECT_EQ(Corners(a, b), 2u) << "the moved obstacle re-cut the mesh at its new place";

  Destroy(o.gameObject());
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(navtest::WorldOf(engine).obstacleCount(), 0);
}

TEST_F(NavMeshObstacleTest, MovingCarIsAvoidedAsABodyAndCutOnceItStands) {
  // A car crosses the agent's way at the moment the agent gets there.
  GameObject& car = CreateGameObject("TrafficCar");
  car.transform().SetPosition({-26.0f, 0.0f, 0.0f});
  // Turned so that its 4.5 length points along X, the way it drives.
  car.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  auto& obstacle = car.AddComponent<NavMeshObstacle>();
  obstacle.size = Vec3(2.2f, 1.8f, 4.5f);
  // The object's origin is at floor level, so the box is raised by half its height to span 0 to
  // 1.8.
  obstacle.center = Vec3(0.0f, 0.9f, 0.0f);
  NavMeshAgent& agent = navtest::SpawnAgent("Walker", {0.0f, 0.0f, -10.0f});
  Vec3 goal(0.0f, 0.0f, 10.0f);
  agent.SetDestination(goal);
  const float carSpeed = 8.0f;
  float closest = 1e9f;
  bool cutWhileMoving = false, avoided = false;
  for (int i = 0; i < 60 * 6; ++i) {
    Vec3 p = car.transform().position();
    // Drives 46 units at 8 per second and so stands after about 5.75 of the loop's 6 seconds. It
    // passes x = 0 after 3.25 seconds.
    if (p.x < 20.0f) car.transform().SetPosition(p + Vec3(carSpeed / 60.0f, 0.0f, 0.0f));
    engine.Frame(1.0f / 60.0f);
    // Leaves out the first frame, when the obstacle is new, and the frames after the car has
    // reached its end, so that the flags speak for the drive alone.
    if (p.x < 20.0f && i > 0) {
      cutWhileMoving = cutWhileMoving || obstacle.carved();
      avoided = avoided || obstacle.avoidedAsMoving();
    }
    closest = std::min(closest, Flat(agent.transform().position(), car.transform().position()));
  }
  EXPECT_FALSE(cutWhileMoving) << "a moving car does not rebuild the mesh";
  EXPECT_TRUE(avoided);
  NavDebugLines lines;
  navtest::WorldOf(engine).DebugLines(lines);
  // Sixteen sides with two points each. The car has stopped by now, but not for long enough to be
  // cut into the mesh, so it still appears as a circle.
  EXPECT_EQ(lines.obstacles.size(), 32u) << "drawn as the ring the crowd steers around";
  EXPECT_GT(closest, 2.0f) << "the walker kept off the car (its circle is 2.25 round)";
  engine.Step(1.0f);  // parked for longer than carvingTimeToStationary
  EXPECT_TRUE(obstacle.carved());
  EXPECT_FALSE(obstacle.avoidedAsMoving());
  engine.Step(6.0f);
  EXPECT_LT(Flat(agent.transform().position(), goal), 0.5f);
}

TEST_F(NavMeshObstacleTest, TurnedBoxAndCylinderCutWhereTheyStand) {
  // A long box turned 90 degrees lies along Z and blocks the way east.
  NavMeshObstacle& box = Block({{0.0f, 1.0f, 0.0f}, {24.0f, 2.0f, 1.0f}});
  box.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  engine.Frame(1.0f / 60.0f);
  engine.Frame(1.0f / 60.0f);
  // After the turn the box covers x -0.5 to 0.5 and z -12 to 12, so a walk north along x = 5 is
  // clear, while one east along z = 0 meets it.
  EXPECT_EQ(Corners({5.0f, 0.0f, -6.0f}, {5.0f, 0.0f, 6.0f}), 2u) << "no longer across the north way";
  EXPECT_GT(Corners({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}), 2u) << "now across the east way";

  GameObject& pillarObject = CreateGameObject("Pillar");
  pillarObject.transform().SetPosition({10.0f, 1.0f, 10.0f});
  auto& pillar = pillarObject.AddComponent<NavMeshObstacle>();
  pillar.shape = NavMeshObstacle::Shape::Cylinder;
  pillar.radius = 2.0f;
  pillar.height = 2.0f;
  engine.Frame(1.0f / 60.0f);
  Vec3 hit;
  EXPECT_FALSE(navtest::WorldOf(engine).SamplePosition({10.0f, 0.0f, 10.0f}, 0.5f, hit)) << "the pillar's foot is cut";
  // This point is 0.3 outside the pillar's edge, and with its reach of 0.15 the search gets no
  // further than 0.45 from it, still within the margin kept for the agent.
  EXPECT_FALSE(navtest::WorldOf(engine).SamplePosition({10.0f, 0.2f, 12.3f}, 0.15f, hit))
      << "an agent's radius round it too";
  EXPECT_TRUE(navtest::WorldOf(engine).SamplePosition({10.0f, 0.0f, 14.0f}, 0.5f, hit));

  NavDebugLines lines;
  navtest::WorldOf(engine).DebugLines(lines);
  // Lines are stored as pairs of points: 4 sides and 16 sides make 20 segments, or 40 points.
  EXPECT_EQ(lines.obstacles.size(), 2u * (4u + 16u)) << "a box outline and a 16-sided circle";
}

TEST_F(NavMeshObstacleTest, DebugLinesShowMeshAndAgentPath) {
  NavMeshAgent& agent = navtest::SpawnAgent("Walker", {-10.0f, 0.0f, -10.0f});
  Vec3 goal(10.0f, 0.0f, 10.0f);
  agent.SetDestination(goal);
  engine.Step(0.2f);
  NavDebugLines lines;
  navtest::WorldOf(engine).DebugLines(lines);
  ASSERT_FALSE(lines.meshTriangles.empty());
  ASSERT_FALSE(lines.meshBoundaries.empty());
  EXPECT_EQ(lines.meshTriangles.size() % 2, 0u);
  // Every boundary edge lies on the outline of the floor, inset by the agent radius.
  for (const Vec3& p : lines.meshBoundaries)
    EXPECT_GT(std::max(std::abs(p.x), std::abs(p.z)), 19.0f) << p.x << ", " << p.z;
  ASSERT_GE(lines.agentPaths.size(), 2u);
  // The drawn path starts at the agent's present position, not where it was spawned, and ends at
  // the goal.
  EXPECT_LT(Flat(lines.agentPaths.front(), agent.transform().position()), 0.01f);
  EXPECT_LT(Flat(lines.agentPaths.back(), goal), 0.01f);
}

}  // namespace
}  // namespace rb

#include "platform/navigation/NavMeshDebugView.h"
#include "platform/render/LineRenderer.h"

namespace rb {
namespace {

TEST(NavMeshDebugViewTest, DrawsBoundariesPathsAndObstaclesAsLines) {
  Engine engine;
  engine.scenes().LoadImmediately("Arena", navtest::Arena());
  NavMeshAgent& agent = navtest::SpawnAgent("Walker", {-10.0f, 0.0f, -10.0f});
  agent.SetDestination({10.0f, 0.0f, 10.0f});
  GameObject& pillar = CreateGameObject("Pillar");
  pillar.transform().SetPosition({0.0f, 1.0f, 5.0f});
  pillar.AddComponent<NavMeshObstacle>().shape = NavMeshObstacle::Shape::Cylinder;
  engine.Step(0.2f);

  auto& view = CreateGameObject("NavDebug").AddComponent<NavMeshDebugView>();
  // The view has its lines as soon as it is added; no frame runs between here and the checks.
  const NavDebugLines& l = view.lines();
  int expected = static_cast<int>((l.meshBoundaries.size() + l.agentPaths.size() + l.obstacles.size()) / 2);
  EXPECT_GT(l.agentPaths.size(), 0u);
  EXPECT_EQ(l.obstacles.size(), 32u);
  EXPECT_EQ(view.shownSegments(), expected);
  auto lines = view.gameObject().GetComponentsInChildren<LineRenderer>();
  EXPECT_EQ(static_cast<int>(lines.size()), view.shownLines());
  int drawn = 0;
  // A line through n points draws n - 1 segments, so the sum over all lines must match the number
  // of stored point pairs, whichever way they are chained.
  for (LineRenderer* line : lines) drawn += line->positionCount() - 1;
  EXPECT_EQ(drawn, expected) << "every segment is drawn, chains share a line";
  EXPECT_LT(view.shownLines(), expected) << "the pillar's ring and the path are one line each";

  // When the agent arrives its path goes; surplus lines are hidden, not left standing.
  int before = view.shownLines();
  engine.Step(12.0f);
  EXPECT_TRUE(view.lines().agentPaths.empty());
  // A line left over from the path would make this count higher than what the view says it shows.
  EXPECT_EQ(static_cast<int>(view.gameObject().GetComponentsInChildren<LineRenderer>().size()), view.shownLines());
  // Down by exactly one, as the whole path was a single chained line, while boundaries and pillar
  // have not changed.
  EXPECT_EQ(view.shownLines(), before - 1);
}

}  // namespace
}  // namespace rb
