// Agents on a real Detour crowd: reaching goals around walls, stopping short,
// switching off, stop and resume, hovering, keeping apart.
#include <gtest/gtest.h>

#include <cmath>

#include "NavTestScene.h"

namespace rb {
namespace {

using navtest::Flat;
using navtest::Wall;

// A wall across the middle of the arena with gaps at both ends.
const Wall kMiddleWall{{0.0f, 1.5f, 0.0f}, {30.0f, 3.0f, 1.0f}};

// gtest makes a new fixture object for each test, and with it a new Engine, so agents and scenes
// do not carry over from one test to the next. The engine has no arena until a test calls Load,
// which therefore comes first.
class NavMeshAgentTest : public ::testing::Test {
 protected:
  // Takes the walls by value so that they can be moved on into the scene builder. It returns void
  // because ASSERT_TRUE needs that; the check itself tells a failed mesh build apart from a
  // failing agent.
  void Load(std::vector<Wall> walls = {}) {
    engine.scenes().LoadImmediately("Arena", navtest::Arena(std::move(walls)));
    ASSERT_TRUE(navtest::WorldOf(engine).hasNavMesh());
  }
  Engine engine;
};

// The wall spans x -15 to 15 and z -0.5 to 0.5, so the straight way along x = 0 from z -8 to z 8
// is blocked and the agent has to go round one of the ends.
TEST_F(NavMeshAgentTest, ReachesGoalAroundWallWithoutCrossingIt) {
  Load({kMiddleWall});
  NavMeshAgent& agent = navtest::SpawnAgent("Walker", {0.0f, 0.0f, -8.0f});
  engine.Frame(1.0f / 60.0f);
  ASSERT_TRUE(agent.isOnNavMesh());
  Vec3 goal(0.0f, 0.0f, 8.0f);
  ASSERT_TRUE(agent.SetDestination(goal));

  // An unobstructed path has two corners, its start and its end. A third corner proves that the
  // plan bends, before the walk itself is tested.
  std::vector<Vec3> corners;
  ASSERT_TRUE(navtest::WorldOf(engine).CalculatePath(agent.transform().position(), goal, corners));
  EXPECT_GT(corners.size(), 2u) << "the straight line is blocked, so the path bends around the wall";

  float maxSpeed = 0.0f;
  // Allows 30 simulated seconds and leaves early on arrival. The wall is checked after every
  // frame, since a look at the final position alone would miss an agent that cut through it.
  for (int frame = 0; frame < 60 * 30; ++frame) {
    engine.Frame(1.0f / 60.0f);
    Vec3 p = agent.transform().position();
    ASSERT_FALSE(navtest::InsideBox(p, kMiddleWall)) << "walked through the wall at frame " << frame;
    maxSpeed = std::max(maxSpeed, Length(agent.velocity()));
    // Both conditions are needed: near the goal but still fast means it is braking and could yet
    // run past, while slow but far away is how it starts out.
    if (Flat(p, goal) < 0.3f && Length(agent.velocity()) < 0.05f) break;
  }
  EXPECT_LT(Flat(agent.transform().position(), goal), 0.5f);
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.3f);
  EXPECT_LE(maxSpeed, agent.speed + 0.01f);
  EXPECT_GT(maxSpeed, agent.speed * 0.8f) << "it ran at about its speed on the open stretches";
  EXPECT_LT(agent.remainingDistance(), 0.5f);
}

TEST_F(NavMeshAgentTest, StopsAtStoppingDistance) {
  Load();
  // The braking distance is speed² / (2 * acceleration): about 0.77 for 3.5 and 8, 4.5 for 6 and
  // 4, and 0.8 for 8 and 40. The third case thus has to start braking long before its 5 unit
  // stopping distance is reached.
  struct Case {
    float stoppingDistance, speed, acceleration;
  };
  for (Case c : {Case{0.0f, 3.5f, 8.0f}, Case{2.0f, 3.5f, 8.0f}, Case{5.0f, 6.0f, 4.0f}, Case{1.0f, 8.0f, 40.0f}}) {
    SCOPED_TRACE(testing::Message() << "stoppingDistance " << c.stoppingDistance << " speed " << c.speed);
    NavMeshAgent& agent = navtest::SpawnAgent("Stopper", {-15.0f, 0.0f, -15.0f}, c.speed);
    agent.stoppingDistance = c.stoppingDistance;
    agent.acceleration = c.acceleration;
    Vec3 goal(12.0f, 0.0f, 10.0f);
    agent.SetDestination(goal);
    // The goal is about 36.8 away in a straight line. The slowest case, at 3.5 per second, needs
    // some 10.5 seconds for that, so 20 leave ample time to come to rest.
    engine.Step(20.0f);
    float left = Flat(agent.transform().position(), goal);
    EXPECT_LT(Length(agent.velocity()), 0.05f) << "came to rest";
    EXPECT_LE(left, c.stoppingDistance + 0.5f);
    // With a stopping distance of 0 this bound is -0.5 and holds by itself; it tests the cases
    // that are meant to halt short of the goal.
    EXPECT_GE(left, c.stoppingDistance - 0.5f) << "did not run on past its stopping distance";
    // The cases share one engine and one spawn point. The frame after Destroy lets the old agent
    // go before the next one is placed, so that they do not meet in the crowd.
    Destroy(agent.gameObject());
    engine.Frame(1.0f / 60.0f);
  }
}

TEST_F(NavMeshAgentTest, ArrivedAgentSetsOffAgainWhenGoalMovesAway) {
  Load();
  NavMeshAgent& agent = navtest::SpawnAgent("Follower", {0.0f, 0.0f, -10.0f});
  agent.stoppingDistance = 3.0f;
  agent.SetDestination({0.0f, 0.0f, 0.0f});
  engine.Step(8.0f);
  // Rests near z = -3, the stopping distance short of the origin. Shifting the goal to x = 0.3
  // alters the distance by a mere 0.015 or so, while the later goal at z = 12 is 15 away and makes
  // it walk to about z = 9.
  Vec3 rest = agent.transform().position();
  // A goal that creeps within the stopping distance keeps it standing.
  agent.SetDestination({0.3f, 0.0f, 0.0f});
  engine.Step(1.0f);
  EXPECT_LT(Flat(agent.transform().position(), rest), 0.1f);
  agent.SetDestination({0.0f, 0.0f, 12.0f});
  engine.Step(10.0f);
  EXPECT_NEAR(Flat(agent.transform().position(), {0.0f, 0.0f, 12.0f}), 3.0f, 0.5f);
}

TEST_F(NavMeshAgentTest, DisabledAgentIsOffTheMeshAndHoldsStill) {
  Load();
  NavMeshAgent& agent = navtest::SpawnAgent("Sleeper", {-10.0f, 0.0f, 0.0f});
  agent.SetDestination({10.0f, 0.0f, 0.0f});
  engine.Step(1.0f);
  ASSERT_TRUE(agent.isOnNavMesh());
  // Leaving the crowd happens inside the call: the checks below run before another frame does. The
  // same goes for switching it on again and for deactivating its object.
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(navtest::WorldOf(engine).agentCount(), 0);
  Vec3 held = agent.transform().position();
  engine.Step(2.0f);
  EXPECT_EQ(agent.transform().position(), held) << "a switched-off agent does not move";

  agent.SetEnabled(true);
  EXPECT_TRUE(agent.isOnNavMesh());
  // No new SetDestination is made here, so arriving shows that the goal outlived the time the
  // agent was switched off.
  engine.Step(10.0f);
  EXPECT_LT(Flat(agent.transform().position(), {10.0f, 0.0f, 0.0f}), 0.5f) << "it resumes its destination";

  agent.gameObject().SetActive(false);
  EXPECT_FALSE(agent.isOnNavMesh()) << "an inactive object is off the mesh too";
}

TEST_F(NavMeshAgentTest, AgentOutsideTheMeshIsNotOnIt) {
  Load();
  NavMeshAgent& far = navtest::SpawnAgent("Lost", {200.0f, 0.0f, 0.0f});
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(far.isOnNavMesh());
  // The false return says that the agent cannot set off now, not that the goal is dropped: once it
  // is moved onto the mesh further down, it walks to this very point without being told again.
  EXPECT_FALSE(far.SetDestination({0.0f, 0.0f, 0.0f}));
  engine.Step(1.0f);
  EXPECT_EQ(far.transform().position(), Vec3(200.0f, 0.0f, 0.0f));
  // Moved onto the mesh by code, it joins and walks to the goal it was given.
  far.transform().SetPosition({5.0f, 0.0f, 5.0f});
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(far.isOnNavMesh());
  engine.Step(6.0f);
  EXPECT_LT(Flat(far.transform().position(), {0.0f, 0.0f, 0.0f}), 0.5f);
}

TEST_F(NavMeshAgentTest, StopBrakesAndResumeCarriesOn) {
  Load();
  NavMeshAgent& agent = navtest::SpawnAgent("Runner", {-15.0f, 0.0f, 0.0f});
  Vec3 goal(15.0f, 0.0f, 0.0f);
  agent.SetDestination(goal);
  engine.Step(2.0f);
  agent.Stop();
  EXPECT_TRUE(agent.isStopped());
  engine.Step(1.5f);
  Vec3 halted = agent.transform().position();
  EXPECT_LT(Length(agent.velocity()), 0.01f);
  // A second wait after the braking time shows that the agent really stands, as a slow creep could
  // pass a single speed check.
  engine.Step(1.0f);
  EXPECT_LT(Flat(agent.transform().position(), halted), 0.01f);
  EXPECT_LT(Flat(agent.destination(), goal), 0.01f) << "stopping keeps the destination";
  agent.Resume();
  engine.Step(12.0f);
  EXPECT_LT(Flat(agent.transform().position(), goal), 0.5f);
}

TEST_F(NavMeshAgentTest, DestinationSnapsToTheMesh) {
  Load({kMiddleWall});
  NavMeshAgent& agent = navtest::SpawnAgent("Snapper", {0.0f, 0.0f, -8.0f});
  engine.Frame(1.0f / 60.0f);
  struct Case {
    Vec3 target;
    const char* what;
  };
  for (Case c : {Case{{5.0f, 4.0f, -5.0f}, "above the floor"}, Case{{5.0f, 1.0f, 0.0f}, "inside the wall"},
                 Case{{21.0f, 0.0f, 5.0f}, "just off the edge"}}) {
    SCOPED_TRACE(c.what);
    // One agent serves all the cases, as each accepted target replaces the one before. The wall
    // case lies at the wall's centre line, so its snap has to clear half the thickness, 0.5, and
    // the room kept for the agent.
    ASSERT_TRUE(agent.SetDestination(c.target));
    Vec3 d = agent.destination();
    Vec3 onMesh;
    // Samples around the stored destination with a reach of just 0.05, so it succeeds when the
    // point is on the mesh and not merely near it.
    EXPECT_TRUE(navtest::WorldOf(engine).SamplePosition(d, 0.05f, onMesh));
    EXPECT_NEAR(d.y, 0.0f, 0.3f);
    EXPECT_FALSE(navtest::InsideBox(d, kMiddleWall));
    EXPECT_LT(Flat(d, c.target), 2.0f) << "the nearest mesh point, not any point";
  }
  EXPECT_FALSE(agent.SetDestination({100.0f, 0.0f, 100.0f})) << "nothing near to snap to";
  Vec3 before = agent.destination();
  // A NaN fails every ordinary comparison, so a plain distance test need not catch it. The goal
  // must be unchanged to the bit, and the step below shows that no NaN reached the agent's
  // position.
  EXPECT_FALSE(agent.SetDestination({std::nanf(""), 0.0f, 0.0f}));
  EXPECT_EQ(agent.destination(), before) << "a broken target leaves the goal alone";
  engine.Step(0.5f);
  EXPECT_TRUE(std::isfinite(agent.transform().position().x));
}

TEST_F(NavMeshAgentTest, BaseOffsetHoversAboveTheMesh) {
  Load();
  NavMeshAgent& drone = navtest::SpawnAgent("Drone", {-5.0f, 6.0f, 0.0f});
  // The transform sits this far above the point on the mesh: at y = 6 the feet are at 0. The
  // destination is given at floor height, not at hovering height.
  drone.baseOffset = 6.0f;
  engine.Frame(1.0f / 60.0f);
  ASSERT_TRUE(drone.isOnNavMesh()) << "placed by its feet, 6 below the transform";
  drone.SetDestination({5.0f, 0.0f, 0.0f});
  // Five seconds, with the height checked in every frame, so a dip on the way is noticed even if
  // the drone ends at the right height.
  for (int i = 0; i < 300; ++i) {
    engine.Frame(1.0f / 60.0f);
    ASSERT_NEAR(drone.transform().position().y, 6.0f, 0.3f);
  }
  EXPECT_LT(Flat(drone.transform().position(), {5.0f, 0.0f, 0.0f}), 0.5f);
}

TEST_F(NavMeshAgentTest, AgentFacesItsDirectionOfTravel) {
  Load();
  NavMeshAgent& agent = navtest::SpawnAgent("Turner", {0.0f, 0.0f, 0.0f});
  agent.angularSpeed = 720.0f;
  agent.SetDestination({15.0f, 0.0f, 0.0f});
  engine.Step(1.5f);
  Vec3 f = agent.transform().forward();
  // Forward is a unit vector, so an x above 0.95 means within about 18 degrees of due east.
  EXPECT_GT(f.x, 0.95f) << "heading east, forward (" << f.x << ", " << f.z << ")";
}

TEST_F(NavMeshAgentTest, CrossingAgentsKeepApart) {
  Load();
  NavMeshAgent& a = navtest::SpawnAgent("A", {-10.0f, 0.0f, 0.0f});
  // The 0.1 in z keeps the two from meeting exactly head on, where neither side would be the
  // nearer one to pass on.
  NavMeshAgent& b = navtest::SpawnAgent("B", {10.0f, 0.0f, 0.1f});
  a.SetDestination({10.0f, 0.0f, 0.0f});
  b.SetDestination({-10.0f, 0.0f, 0.0f});
  float closest = 1e9f;
  for (int i = 0; i < 60 * 12; ++i) {
    engine.Frame(1.0f / 60.0f);
    // Tracks the smallest gap over the whole run, since the agents are far apart again at the end.
    // Starting from 1e9 lets the first frame set the value.
    closest = std::min(closest, Flat(a.transform().position(), b.transform().position()));
  }
  EXPECT_GE(closest, (a.radius + b.radius) * 0.9f) << "they steered around each other";
  EXPECT_LT(Flat(a.transform().position(), {10.0f, 0.0f, 0.0f}), 0.6f);
  EXPECT_LT(Flat(b.transform().position(), {-10.0f, 0.0f, 0.0f}), 0.6f);
}

TEST_F(NavMeshAgentTest, CrowdHeadingForOnePointDoesNotPileUp) {
  Load();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 8; ++i) {
    // Places the eight 45 degrees apart on a circle of radius 12; i = 2, for instance, gives pi /
    // 2 and the point (0, 0, 12). Neighbours start about 9.2 apart, so closeness can arise only at
    // the shared goal.
    float angle = i * 2.0f * kPi / 8.0f;
    agents.push_back(&navtest::SpawnAgent("Swarm", {std::cos(angle) * 12.0f, 0.0f, std::sin(angle) * 12.0f}));
    agents.back()->stoppingDistance = 1.0f;
    agents.back()->SetDestination({0.0f, 0.0f, 0.0f});
  }
  engine.Step(10.0f);
  for (size_t i = 0; i < agents.size(); ++i)
    for (size_t j = i + 1; j < agents.size(); ++j)
      EXPECT_GE(Flat(agents[i]->transform().position(), agents[j]->transform().position()), 0.8f)
          << "agents " << i << " and " << j;
}

TEST_F(NavMeshAgentTest, CodeMovesAndWarpTeleport) {
  Load();
  NavMeshAgent& agent = navtest::SpawnAgent("Jumper", {-10.0f, 0.0f, -10.0f});
  agent.SetDestination({-10.0f, 0.0f, 10.0f});
  engine.Step(1.0f);
  // Writing the transform moves the agent but keeps its goal, so it walks on from the new place.
  // Warp, used further down, drops the path as well.
  agent.transform().SetPosition({10.0f, 0.0f, -10.0f});
  engine.Frame(1.0f / 60.0f);
  EXPECT_LT(Flat(agent.transform().position(), {10.0f, 0.0f, -10.0f}), 0.2f) << "continues from where code put it";
  engine.Step(12.0f);
  EXPECT_LT(Flat(agent.transform().position(), {-10.0f, 0.0f, 10.0f}), 0.5f);

  EXPECT_TRUE(agent.Warp({3.0f, 2.0f, 3.0f}));
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.3f) << "warped onto the mesh";
  EXPECT_FALSE(agent.hasPath()) << "a warp clears the path";
  EXPECT_FALSE(agent.Warp({300.0f, 0.0f, 0.0f}));
}

TEST_F(NavMeshAgentTest, SmallNudgeKeepsThePathAndBigJumpReplans) {
  Load({kMiddleWall});
  NavMeshAgent& agent = navtest::SpawnAgent("Nudged", {-5.0f, 0.0f, -8.0f});
  Vec3 goal(5.0f, 0.0f, 8.0f);
  agent.SetDestination(goal);
  engine.Step(1.0f);
  ASSERT_TRUE(agent.hasPath());
  for (int i = 0; i < 20; ++i) {
    // Adds up to 1 unit over 20 frames, a drift of 3 units per second. If each shove were taken
    // for a teleport, path and speed would be lost and the checks below would fail.
    agent.transform().Translate(Vec3(0.05f, 0.0f, 0.0f), Space::World);  // something shoves it a little each frame
    engine.Frame(1.0f / 60.0f);
    ASSERT_TRUE(agent.hasPath());
    ASSERT_GT(Length(agent.velocity()), agent.speed * 0.8f) << "frame " << i << ": a shove does not stop it dead";
  }
  agent.transform().SetPosition({-15.0f, 0.0f, -15.0f});
  engine.Frame(1.0f / 60.0f);
  EXPECT_LT(Flat(agent.transform().position(), {-15.0f, 0.0f, -15.0f}), 0.2f);
  engine.Step(20.0f);
  EXPECT_LT(Flat(agent.transform().position(), goal), 0.5f) << "after the jump it found its way again";
}

TEST_F(NavMeshAgentTest, SpeedAndAccelerationChangesTakeEffectAtOnce) {
  Load();
  NavMeshAgent& robot = navtest::SpawnAgent("Robot", {-18.0f, 0.0f, 0.0f}, 2.5f);
  robot.SetDestination({18.0f, 0.0f, 0.0f});
  engine.Step(1.5f);
  EXPECT_NEAR(Length(robot.velocity()), 2.5f, 0.05f) << "patrol pace";
  robot.speed = 10.0f;  // the player is spotted: run
  // After at most 3.75 units at the first speed and 15 at the second, the robot has covered no
  // more than 18.75 of its 36, so braking for the goal cannot lower the measured speed.
  engine.Step(1.5f);
  EXPECT_NEAR(Length(robot.velocity()), 10.0f, 0.1f);
  // Close enough to shoot: stop with a huge acceleration, which halts it within a few frames.
  robot.acceleration = 100.0f;
  robot.Stop();
  // From speed 10 at an acceleration of 100 the halt takes 0.1 seconds, so 0.15 is enough, but
  // only if the new value counts for the braking too.
  engine.Step(0.15f);
  EXPECT_LT(Length(robot.velocity()), 0.01f);
}

TEST_F(NavMeshAgentTest, ResetPathBrakesToAHalt) {
  Load();
  NavMeshAgent& agent = navtest::SpawnAgent("Quitter", {-15.0f, 0.0f, 0.0f});
  agent.SetDestination({15.0f, 0.0f, 0.0f});
  engine.Step(2.0f);
  EXPECT_TRUE(agent.hasPath());
  agent.ResetPath();
  // The path is gone at once while the agent is still rolling; the speed is given two seconds to
  // die down before it is checked.
  EXPECT_FALSE(agent.hasPath());
  engine.Step(2.0f);
  EXPECT_LT(Length(agent.velocity()), 0.01f);
  EXPECT_LT(agent.transform().position().x, 0.0f) << "it never got to the old goal";
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST_F(NavMeshAgentTest, PausedGameHoldsAgents) {
  Load();
  NavMeshAgent& agent = navtest::SpawnAgent("Paused", {-15.0f, 0.0f, 0.0f});
  agent.SetDestination({15.0f, 0.0f, 0.0f});
  engine.Step(1.0f);
  engine.clock().timeScale = 0.0f;
  Vec3 held = agent.transform().position();
  // Frames still run while the time scale is 0, but no game time passes in them, so the position
  // has to stay exactly equal.
  engine.Step(1.0f);
  EXPECT_EQ(agent.transform().position(), held);
  engine.clock().timeScale = 1.0f;
  engine.Step(1.0f);
  EXPECT_GT(Flat(agent.transform().position(), held), 1.0f);
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// Five agents crossing a walled arena for a few seconds; where they end up.
std::vector<Vec3> CrowdRun() {
  // Each run has its own engine, so what the two runs can share is process-wide state such as the
  // mesh cache.
  Engine engine;
  engine.scenes().LoadImmediately("Arena", navtest::Arena({kMiddleWall}));
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 5; ++i) {
    // Starts run from x = -10 to 10 and goals from 10 to -10, so the first and last agents swap
    // sides and the routes cross. Speeds of 3 to 7 make them overtake and avoid one another as
    // well.
    agents.push_back(&navtest::SpawnAgent("Runner", {-10.0f + 5.0f * i, 0.0f, -10.0f}, 3.0f + i));
    agents.back()->SetDestination({10.0f - 5.0f * i, 0.0f, 10.0f});
  }
  engine.Step(4.0f);
  std::vector<Vec3> out;
  for (NavMeshAgent* a : agents) out.push_back(a->transform().position());
  return out;
}

TEST(NavMeshCrowdTest, WavesOfSpawnedAndDestroyedAgentsReuseTheCrowd) {
  // Free mode sends enemies for ever; the crowd has room for a fixed number
  // at a time, and each one that dies frees its place.
  NavMeshSettings small;
  small.maxAgents = 16;
  Engine engine;
  engine.scenes().LoadImmediately("Arena", navtest::Arena({}, small));
  // All waves share one crowd of 16 places. If a dead agent kept its place, the second wave would
  // already fail to get onto the mesh.
  for (int wave = 0; wave < 40; ++wave) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 16; ++i) {
      agents.push_back(&navtest::SpawnAgent("Enemy", {-15.0f + 2.0f * i, 0.0f, -15.0f}));
      agents.back()->SetDestination({0.0f, 0.0f, 10.0f});
    }
    engine.Step(0.1f);
    for (NavMeshAgent* a : agents) ASSERT_TRUE(a->isOnNavMesh()) << "wave " << wave;
    NavMeshAgent& extra = navtest::SpawnAgent("OneTooMany", {15.0f, 0.0f, 15.0f});
    EXPECT_FALSE(extra.isOnNavMesh()) << "the crowd is full";
    for (NavMeshAgent* a : agents) Destroy(a->gameObject());
    // Places are freed during this frame, and the waiting agent joins in the same frame without
    // any call from here.
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(extra.isOnNavMesh()) << "it takes a freed place";
    Destroy(extra.gameObject());
    engine.Frame(1.0f / 60.0f);
    ASSERT_EQ(navtest::WorldOf(engine).agentCount(), 0);
  }
}

// Compares without tolerance, so any difference in floating-point results or in the order of
// agents shows. Clearing the cache first makes the first run build the mesh, so a built and a
// cached mesh are compared too.
TEST(NavMeshDeterminismTest, SameSceneSameMovesSameResult) {
  Navigation::ClearCache();
  std::vector<Vec3> first = CrowdRun();   // builds the mesh
  std::vector<Vec3> second = CrowdRun();  // takes it from the cache
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "agent " << i;
}

}  // namespace
}  // namespace rb
