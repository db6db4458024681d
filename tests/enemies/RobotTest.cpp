// The walking robot's patrol, detection, attack and shooting, driven by its real
// animator clips, and the prisoner's mood.

#include <gtest/gtest.h>

#include <set>

#include "EnemyTestWorld.h"
#include "enemies/EnemyRobotMover.h"
#include "enemies/EnemyRobotShooter.h"
#include "enemies/PrisonerAnimation.h"
#include "enemies/RobotFootSteps.h"
#include "enemies/WalkingRobotHealth.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Prefs.h"
#include "scenes/prefabs/EnemyPrefabs.h"

namespace rb::test {
namespace {

// Borrowed pointers to one spawned robot and its parts. The world owns them, so a Robot must not
// outlive its EnemyWorld.
struct Robot {
  GameObject* object;
  EnemyRobotShooter* brain;
  Animator* animator;
  NavMeshAgent* agent;
};

// A null prefab means the stock walking robot. The fire rate test passes its own variant.
Robot SpawnRobot(EnemyWorld& world, const Vec3& at, float heading = 0.0f, const Prefab* prefab = nullptr) {
  GameObject& go = world.Spawn(prefab ? *prefab : EnemyPrefab(EnemyKind::WalkingRobot), at, heading);
  return {&go, go.GetComponent<EnemyRobotShooter>(), go.GetComponent<Animator>(), go.GetComponent<NavMeshAgent>()};
}

TEST(RobotPatrol, ARedrawNeverPicksTheSamePointTwiceInARow) {
  // Every point is within 30 units, so the robot draws a new one every frame.
  const Vec3 centre(100, 0, 100);
  // The four points are at most 10 units from one another, so the robot stays within redraw range
  // of them all while it walks between them.
  EnemyWorld world(EnemyWorldOptions{
      1, {centre + Vec3(5, 0, 0), centre + Vec3(-5, 0, 0), centre + Vec3(0, 0, 5), centre + Vec3(0, 0, -5)}});
  Robot robot = SpawnRobot(world, centre);
  world.Step(0.05f);
  // This stops the test on a mismatch because the last check indexes the list with a drawn number.
  ASSERT_EQ(robot.brain->wayPoint.points.size(), 4u) << "the mission's shared points replace the scene's";
  EXPECT_FLOAT_EQ(robot.agent->speed, EnemyRobotShooter::kPatrolSpeed);
  EXPECT_TRUE(robot.animator->GetBool("StartWalk"));

  std::vector<int> drawn;
  // Four seconds of single frames, with the index noted after each one, so two equal neighbours
  // would mean a redraw returned the point it already had.
  for (int frame = 0; frame < 240; ++frame) {
    world.Step(1.0f / 60.0f);
    drawn.push_back(robot.brain->pointIndex);
  }
  std::set<int> seen(drawn.begin(), drawn.end());
  EXPECT_EQ(seen.size(), 4u);
  for (size_t i = 1; i < drawn.size(); ++i) ASSERT_NE(drawn[i], drawn[i - 1]) << "frame " << i;
  // The last index drawn must also be where the agent is heading, which ties the recorded number
  // to real movement.
  EXPECT_LT(FlatDistance(robot.agent->destination(),
                         robot.brain->wayPoint.points[static_cast<size_t>(drawn.back())]->transform().position()),
            1.0f);
}

TEST(RobotPatrol, TheWalkClipsFootfallsReachTheFootsteps) {
  // The points are 60 units apart, which gives the robot a long straight walk.
  const Vec3 from(100, 0, 100), to(100, 0, 160);
  EnemyWorld world(EnemyWorldOptions{1, {from, to}});
  Robot robot = SpawnRobot(world, from);
  auto* steps = robot.object->GetComponent<RobotFootSteps>();
  // The pitch is kept from before any step, so a different value later shows that a footfall was
  // handled.
  const float untouched = steps->RandomPitchGenerator;
  // Footfalls come from the walk clip, so the 1.5 seconds are counted only from the moment that
  // clip is playing.
  ASSERT_TRUE(world.StepUntil([&] { return robot.animator->IsInState("Walk"); }, 2.0f));
  world.Step(1.5f);
  EXPECT_NE(steps->RandomPitchGenerator, untouched) << "the walk loop draws a step pitch";
  EXPECT_GE(steps->RandomPitchGenerator, steps->LowerPitch);
  EXPECT_LE(steps->RandomPitchGenerator, steps->UpperPitch);
}

TEST(RobotPatrol, WithOnePointTheRobotWalksThereAndGuardsIt) {
  const Vec3 point(100, 0, 100);
  EnemyWorld world(EnemyWorldOptions{1, {point}});
  Robot robot = SpawnRobot(world, point + Vec3(-12, 0, 0));
  ASSERT_TRUE(world.StepUntil(
      [&] { return FlatDistance(robot.object->transform().position(), point) < EnemyRobotShooter::kGuardDistance; },
      20.0f));
  // The extra half second gives the robot time to stop, and the last check then shows that it has
  // stayed within guard distance.
  world.Step(0.5f);
  EXPECT_EQ(robot.brain->pointIndex, 0);
  EXPECT_FALSE(robot.animator->GetBool("StartWalk")) << "it stands at its point";
  EXPECT_LT(FlatDistance(robot.object->transform().position(), point), EnemyRobotShooter::kGuardDistance);
}

TEST(RobotPatrol, WithNoPointsOrNotAWalkerItStands) {
  EnemyWorld world;
  Robot robot = SpawnRobot(world, Vec3(100, 0, 100));
  world.Step(2.0f);
  EXPECT_FALSE(robot.animator->GetBool("StartWalk"));
  EXPECT_LT(FlatDistance(robot.object->transform().position(), Vec3(100, 0, 100)), 0.1f);
}

TEST(RobotAttack, DetectionIsForGoodAndAFarTargetIsRunAt) {
  EnemyWorld world;
  const Vec3 playerAt = world.player().transform().position();
  // At 36 units the player is inside the detection zone but still beyond shooting distance. The
  // 180 degree heading turns the robot towards the player.
  Robot robot = SpawnRobot(world, playerAt + Vec3(0, 0, 36), 180.0f);  // inside the 40-unit zone
  world.Step(0.2f);
  ASSERT_TRUE(robot.brain->isTarget);
  EXPECT_TRUE(robot.brain->isWalker);

  world.MovePlayer(Vec3(-150, 0, 150));  // the player leaves: the robot gives chase
  world.Step(1.0f);
  // The player is now far outside the zone, yet the flag must hold, because leaving does not clear
  // it.
  EXPECT_TRUE(robot.brain->isTarget);
  EXPECT_FLOAT_EQ(robot.agent->speed, EnemyRobotShooter::kRunSpeed);
  EXPECT_FLOAT_EQ(robot.animator->GetFloat("Move"), 1.0f);
  EXPECT_TRUE(robot.animator->GetBool("StartWalk"));
  EXPECT_FALSE(robot.animator->GetBool("Shoot"));
  EXPECT_FALSE(robot.agent->isStopped());
  // The destination has to follow the player's new place, not the spot where the player was first
  // noticed.
  EXPECT_LT(FlatDistance(robot.agent->destination(), Vec3(-150, 0, 150)), 1.5f);
}

TEST(RobotAttack, WithinThirtyUnitsItHaltsFacesThePlayerAndShoots) {
  EnemyWorld world;
  SpawnLog bullets("Bullet");
  const Vec3 playerAt = world.player().transform().position();
  // The offset puts the robot about 36.9 units away, and heading 0 faces it away from the player,
  // so it has to both run in and turn round.
  Robot robot = SpawnRobot(world, playerAt + Vec3(8, 0, 36), 0.0f);
  // Replaced before the first step, so every shot the robot fires is logged.
  robot.brain->bulletParticle = &bullets.prefab;
  ASSERT_TRUE(world.StepUntil([&] { return robot.animator->GetBool("Shoot"); }, 5.0f));
  // The half unit allows for the distance covered between crossing the limit and the flag being
  // seen.
  EXPECT_LT(FlatDistance(robot.object->transform().position(), playerAt), EnemyRobotShooter::kNearDistance + 0.5f);
  // The Shoot flag goes up before the first bullet leaves, so at this moment the log is still
  // empty.
  EXPECT_EQ(bullets.count(), 0) << "no shot while running";
  world.Step(2.0f);
  EXPECT_TRUE(robot.agent->isStopped());
  EXPECT_FLOAT_EQ(robot.agent->acceleration, EnemyRobotShooter::kHaltAcceleration);
  EXPECT_GT(bullets.count(), 0);
  Vec3 toPlayer = Normalized(playerAt - robot.object->transform().position());
  // A dot product of 0.98 allows the aim to be about 11 degrees off.
  EXPECT_GT(glm::dot(robot.object->transform().forward(), toPlayer), 0.98f);
}

// Holding fire and being knocked out are separate results: the stunned robot ends up dead, while
// the one in a finished mission is silent but alive.
struct ShotCase {
  const char* name;
  bool electricuted;
  bool gameOver;
  bool shoots;
  bool knockedOut;
};

class RobotShots : public ::testing::TestWithParam<ShotCase> {};

TEST_P(RobotShots, NoShotsWhileStunnedOrTheMissionIsOver) {
  const ShotCase& c = GetParam();
  EnemyWorld world;
  SpawnLog bullets("Bullet");
  const Vec3 playerAt = world.player().transform().position();
  // At 20 units the robot is already within shooting distance and faces the player, so no approach
  // eats into the four seconds.
  Robot robot = SpawnRobot(world, playerAt + Vec3(0, 0, 20), 180.0f);
  robot.brain->bulletParticle = &bullets.prefab;
  // Set before the first step, so the robot is stunned before it can get a shot off.
  if (c.electricuted) robot.animator->SetBool("Electricuted", true);
  world.gm().gameOver = c.gameOver;

  world.Step(4.0f);

  if (c.shoots) {
    EXPECT_GE(bullets.count(), 4);
  } else {
    EXPECT_EQ(bullets.count(), 0);
  }
  EXPECT_EQ(robot.object->GetComponent<WalkingRobotHealth>()->dead, c.knockedOut);
}

INSTANTIATE_TEST_SUITE_P(States, RobotShots,
                         ::testing::Values(ShotCase{"Attacking", false, false, true, false},
                                           // The stun clip ends in the knock-out: 500 damage kills it.
                                           ShotCase{"Electricuted", true, false, false, true},
                                           ShotCase{"GameOver", false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class RobotFireRate : public ::testing::TestWithParam<float> {};

TEST_P(RobotFireRate, ShotsComeAtTheRateOfTheShootingClip) {
  const float interval = GetParam();
  EnemyWorld world;
  SpawnLog bullets("Bullet");
  const Vec3 playerAt = world.player().transform().position();
  // The third tuning value is the time between shots in seconds, the one thing that varies between
  // the two runs.
  const Prefab& prefab = EnemyPrefab(EnemyVariant{"TestRobot", EnemyKind::WalkingRobot, {0, 0, interval}});
  Robot robot = SpawnRobot(world, playerAt + Vec3(0, 0, 20), 180.0f, &prefab);
  robot.brain->bulletParticle = &bullets.prefab;
  world.Step(8.0f);
  // Three shots give at least two gaps to compare. At 1.6 seconds a shot, eight seconds has room
  // for them even with a delay before the first.
  ASSERT_GE(bullets.count(), 3);
  // Only gaps between neighbouring shots are measured, so the time taken to start shooting does
  // not count. The tolerance is one and a half frames, or 0.025 seconds: 0.8 accepts 0.775 to
  // 0.825.
  for (int i = 1; i < bullets.count(); ++i)
    EXPECT_NEAR(bullets.spawns[static_cast<size_t>(i)].time - bullets.spawns[static_cast<size_t>(i - 1)].time, interval,
                1.5f / 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Clips, RobotFireRate, ::testing::Values(0.8f, 1.6f));

TEST(RobotKnockOut, ThrowsTheRobotBackAndUpAndKillsIt) {
  EnemyWorld world;
  Robot robot = SpawnRobot(world, Vec3(100, 0, 100), 0.0f);
  world.Step(0.1f);
  const Vec3 before = robot.object->transform().position();
  // The knock-out is called directly, without playing the stun clip that normally leads to it.
  robot.brain->DisableThings();
  EXPECT_TRUE(robot.object->GetComponent<WalkingRobotHealth>()->dead);
  // The body must stop being kinematic at once, or physics could not throw it or bring it down
  // again.
  EXPECT_FALSE(robot.object->GetComponent<Rigidbody>()->isKinematic());
  world.Step(0.1f);
  Vec3 moved = robot.object->transform().position() - before;
  // With heading 0 the robot faces +Z, so being thrown backward lowers z.
  EXPECT_LT(moved.z, -0.05f) << "backward";
  EXPECT_GT(moved.y, 0.01f) << "and up";
  world.Step(2.0f);
  EXPECT_LT(robot.object->transform().position().y, before.y + 0.5f) << "then falls back down";
}

TEST(RobotIdle, TheIdleBlendDriftsBetweenThePosesAndRestsAtEach) {
  EnemyWorld world;
  Robot robot = SpawnRobot(world, Vec3(100, 0, 100));
  auto* mover = robot.object->GetComponent<EnemyRobotMover>();
  std::set<int> targets;
  float lastChange = 0.0f;
  int previous = mover->targetPose;
  // Starts huge so that the first measured rest replaces it. With no change of pose it would stay
  // huge and pass the last check, which is why more than one target is also required.
  float shortestRest = 1e9f;
  // One minute at 60 frames a second, long enough to see several changes of pose.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    world.Step(1.0f / 60.0f);
    float idle = robot.animator->GetFloat("Idle");
    // The blend may run slightly below the first pose, 0, and somewhat above the last, 2.
    ASSERT_GE(idle, -0.02f);
    ASSERT_LT(idle, 3.0f);
    if (mover->targetPose != previous) {
      shortestRest = std::min(shortestRest, Time::time() - lastChange);
      lastChange = Time::time();
      previous = mover->targetPose;
    }
    targets.insert(mover->targetPose);
  }
  for (int t : targets) EXPECT_TRUE(t >= 0 && t < 3);
  EXPECT_GT(targets.size(), 1u);
  EXPECT_GE(shortestRest, EnemyRobotMover::kRestSeconds);
}

TEST(RobotSounds, StepsAndShotsAreSilentWithSoundEffectsOff) {
  for (int sfx : {0, 1}) {
    EnemyWorld world;
    Prefs::SetInt("SFXPlayerActive", sfx);
    Robot robot = SpawnRobot(world, Vec3(100, 0, 100));
    // 4410 samples at 44100 a second make a clip of 0.1 seconds.
    auto clip = std::make_shared<AudioClip>("Step", std::vector<float>(4410, 0.1f), 44100);
    auto* steps = robot.object->GetComponent<RobotFootSteps>();
    steps->RightFootSound = clip;
    steps->LeftFootSound = clip;
    robot.brain->FireSound = clip;
    world.Step(0.1f);
    steps->RightFoot();
    steps->LeftFoot();
    robot.animator->SetBool("Shoot", true);
    robot.brain->EnemyShoot();
    // Counted straight after the calls with no step in between, so none of the short clips can
    // have finished.
    size_t voices = robot.object->GetComponent<AudioSource>()->voices().size();
    if (sfx == 1) {
      // One voice each for the right foot, the left foot and the shot.
      EXPECT_EQ(voices, 3u);
      EXPECT_GE(steps->RandomPitchGenerator, steps->LowerPitch);
      EXPECT_LE(steps->RandomPitchGenerator, steps->UpperPitch);
    } else {
      EXPECT_EQ(voices, 0u);
    }
  }
}

TEST(Prisoner, ShowsExactlyOneOfTheFiveMoods) {
  // Several seeds are tried so the result does not hang on one lucky draw. Each gets its own world
  // and is set before the prisoner is spawned.
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    EnemyWorld world;
    world.engine.random().Seed(seed);
    GameObject& prisoner = world.Spawn(PrisonerPrefab(), Vec3(50, 0, 50));
    world.Step(0.1f);
    Animator& animator = *prisoner.GetComponent<Animator>();
    int moods = 0;
    // Adds up the trigger calls for every mood, so neither two different moods nor the same one
    // set twice would pass as 1.
    for (std::string_view mood : PrisonerAnimation::kMoods)
      moods += animator.CountCalls(AnimatorCall::Kind::SetTrigger, mood);
    EXPECT_EQ(moods, 1);
    // Having left the waiting state shows that the trigger was taken up by the animator, not
    // merely set.
    EXPECT_NE(animator.currentState(), "Waiting");
  }
}

}  // namespace
}  // namespace rb::test
