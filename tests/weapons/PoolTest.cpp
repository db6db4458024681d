// The weapon system's services: the object pool and the target finder (the
// camera shake is tested with the camera that feels it, in tests/cameras).
#include <ostream>

#include "WeaponTestWorld.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "weapons/ObjectPool.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/TargetFinder.h"
#include "weapons/WeaponSystem.h"

namespace rb::test {
namespace {

// A copy with everything a return must clean: a falling body, a line, a trail
// on a child, a mesh renderer, and a scale of its own.
void BuildDebris(GameObject& r) {
  // A scale other than 1, so that going back to the template's scale can be told from a reset to
  // one.
  r.transform().SetLocalScale(Vec3(2.0f));
  r.AddComponent<Rigidbody>();
  r.AddComponent<SphereCollider>();
  r.AddComponent<MeshRenderer>();
  r.AddComponent<LineRenderer>();
  GameObject& tail = r.scene().CreateObject("Tail", &r.transform());
  // An unusual trail time, so that the test can tell a restored value from some default.
  tail.AddComponent<TrailRenderer>().time = 0.7f;
  r.AddComponent<ObjectPool>();
}

TEST(PoolTest, ReturnedCopyIsReusedInsteadOfAFourthOne) {
  SpawnLog log;
  Prefab spark{"Spark", [&](GameObject& r) {
                 LogSpawns(r, log);
                 r.AddComponent<ObjectPool>();
               }};
  WeaponWorld world([](Scene&) {});
  ObjectPoolManager& pool = *WeaponSystem::Pool;
  GameObject* copies[3];
  // None of the copies has been returned yet, so each request has to build a new one.
  for (int i = 0; i < 3; ++i) copies[i] = &pool.Instantiate(spark, Vec3(static_cast<float>(i), 0.0f, 0.0f), kIdentity);
  EXPECT_NE(copies[0], copies[1]);
  EXPECT_NE(copies[1], copies[2]);
  // The middle copy goes back, so the pool must find the free one wherever it stands in the list.
  copies[1]->GetComponent<ObjectPool>()->Destroying();
  EXPECT_FALSE(copies[1]->activeSelf());

  GameObject& again = pool.Instantiate(spark, Vec3(9.0f, 0.0f, 0.0f), kIdentity);
  EXPECT_EQ(&again, copies[1]);
  EXPECT_TRUE(again.activeSelf());
  EXPECT_EQ(again.transform().position(), Vec3(9.0f, 0.0f, 0.0f));
  // CountOf covers busy and parked copies alike; reuse leaves it at three, and it grows only when
  // no copy is free.
  EXPECT_EQ(pool.CountOf(spark), 3);
  EXPECT_EQ(pool.usedObject.size(), 3u);
  EXPECT_EQ(log.size(), 4u) << "activated three times by building, once by reuse";

  // All busy again: one more copy.
  pool.Instantiate(spark, Vec3(0.0f), kIdentity);
  EXPECT_EQ(pool.CountOf(spark), 4);
}

TEST(PoolTest, ReusedCopyHasTheTemplateScaleAndNoLeftoverMotionLineOrTrail) {
  Prefab debris{"Debris", BuildDebris};
  WeaponWorld world([](Scene&) {});
  ObjectPoolManager& pool = *WeaponSystem::Pool;
  GameObject& copy = pool.Instantiate(debris, Vec3(0.0f, 10.0f, 0.0f), kIdentity);
  // The components are fetched once and read again after the reuse. That holds only because the
  // pool hands out the same object, which the ASSERT_EQ on the address confirms.
  auto& body = *copy.GetComponent<Rigidbody>();
  auto& line = *copy.GetComponent<LineRenderer>();
  auto& trail = *copy.GetComponentInChildren<TrailRenderer>();
  // In use it is thrown, rescaled, draws a line and leaves a trail.
  copy.transform().SetLocalScale(Vec3(7.0f));
  body.SetVelocity(Vec3(30.0f, 0.0f, 0.0f));
  line.SetPosition(1, Vec3(50.0f));
  // At 30 units/s the copy covers about 15 units, and half a second is less than the trail's 0.7
  // s, so there are still points for the return to clear.
  world.Seconds(0.5f);
  ASSERT_FALSE(trail.points().empty());

  auto& record = *copy.GetComponent<ObjectPool>();
  record.Destroying();
  EXPECT_FALSE(copy.GetComponent<MeshRenderer>()->enabled());
  // A parked copy has its trail time at zero; the template's value must come back on reuse, or the
  // trail would stay invisible from the second use on.
  EXPECT_EQ(trail.time, 0.0f);
  EXPECT_TRUE(trail.points().empty());

  GameObject& again = pool.Instantiate(debris, Vec3(5.0f, 20.0f, 5.0f), kIdentity);
  ASSERT_EQ(&again, &copy);
  EXPECT_EQ(again.transform().localScale(), Vec3(2.0f));
  EXPECT_EQ(body.velocity(), Vec3(0.0f));
  EXPECT_EQ(body.angularVelocity(), Vec3(0.0f));
  // Both ends of the line move to the new spawn point. An end left at its old place would draw a
  // streak across the scene.
  EXPECT_EQ(line.GetPosition(0), Vec3(5.0f, 20.0f, 5.0f));
  EXPECT_EQ(line.GetPosition(1), Vec3(5.0f, 20.0f, 5.0f));
  EXPECT_TRUE(trail.points().empty());
  EXPECT_EQ(trail.time, 0.7f) << "its trail time is back";
  EXPECT_TRUE(again.GetComponent<MeshRenderer>()->enabled());
  EXPECT_TRUE(record.Active);
}

struct LifeCase {
  const char* name;
  float templateLife;
  float spawnLife;  // -1 keeps the template's
  float returnsAfter;
};
// Names the case in a failure message, as GoogleTest calls this for the parameter.
void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.name; }

class TimedReturnTest : public ::testing::TestWithParam<LifeCase> {};

TEST_P(TimedReturnTest, CopyReturnsItselfAfterItsLife) {
  const LifeCase& c = GetParam();
  Prefab spark{"Spark", [&](GameObject& r) { r.AddComponent<ObjectPool>().LifeTime = c.templateLife; }};
  WeaponWorld world([](Scene&) {});
  world.Frames(1);
  // The copy is active from this call on, and its life is counted from here.
  auto& record = *WeaponSystem::Pool->Instantiate(spark, Vec3(0.0f), kIdentity, c.spawnLife).GetComponent<ObjectPool>();
  float spawned = Time::time();
  ASSERT_TRUE(world.FramesUntil([&] { return !record.Active; }, c.returnsAfter + 1.0f)) << c.name;
  // Lives are checked once per frame, so the return can come up to one frame late.
  EXPECT_NEAR(Time::time() - spawned, c.returnsAfter, kFrame + 1e-4f) << c.name;
  EXPECT_FALSE(record.gameObject().activeSelf());

  // Scaled time: at time scale 0 a reused copy waits.
  WeaponSystem::Pool->Instantiate(spark, Vec3(0.0f), kIdentity, c.spawnLife);
  // The record is the one fetched for the first copy; finding it active again proves that the pool
  // reused that copy.
  ASSERT_TRUE(record.Active);
  Time::SetTimeScale(0.0f);
  // Waits a second longer than the life would last at normal speed, so only a clock that follows
  // the time scale keeps the copy in use.
  world.Seconds(c.returnsAfter + 1.0f);
  EXPECT_TRUE(record.Active);
  // The time scale is global and would freeze the tests that follow if it stayed at 0.
  Time::SetTimeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(Lives, TimedReturnTest,
                         ::testing::Values(LifeCase{"GivenLife", 5.0f, 2.0f, 2.0f},
                                           LifeCase{"KeepsOwnLife", 1.0f, -1.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PoolTest, WithoutAPoolCopiesAreBuiltAndDestroyedAfterTheirLife) {
  Prefab spark{"Spark", [](GameObject& r) { r.AddComponent<ObjectPool>().LifeTime = 1.0f; }};
  WeaponWorld world([](Scene&) {}, WorldOptions{false, true, true});
  ASSERT_FALSE(WeaponSystem::Pool);
  // The spawn asks for 3 s, but the copy's own record says 1 s, and the shorter life ends it. A
  // Ref turns false when its object is destroyed, which is how the test sees the end.
  Ref<GameObject> a = WeaponSystem::Spawn(spark, Vec3(0.0f), kIdentity, 3.0f);
  Ref<GameObject> b = WeaponSystem::Spawn(spark, Vec3(0.0f), kIdentity, 3.0f);
  EXPECT_FALSE(a == b);
  // The two waits bracket the 1 s life: alive at 0.9 s, gone at 1.1 s.
  world.Seconds(0.9f);
  EXPECT_TRUE(a);
  world.Seconds(0.2f);
  EXPECT_FALSE(a) << "its own record's life ended it: destroyed, not parked";
  EXPECT_FALSE(b);
}

TEST(FinderTest, FirstRequestAnswersNoneLaterOnesTheTaggedObjects) {
  WeaponWorld world([](Scene& s) {
    Wall(s, "CarA", Vec3(0.0f), Vec3(1.0f), "Enemy");
    Wall(s, "CarB", Vec3(5.0f), Vec3(1.0f), "Enemy");
    Wall(s, "Bus", Vec3(9.0f), Vec3(1.0f), "Player");
  });
  TargetFinder& finder = *WeaponSystem::Finder;
  // The first request only registers the tag, so a caller must be ready for null and ask again.
  EXPECT_EQ(finder.FindTargetTag("Enemy"), nullptr);
  TargetCollector* enemies = finder.FindTargetTag("Enemy");
  ASSERT_NE(enemies, nullptr);
  EXPECT_EQ(enemies->Targets.size(), 2u);

  // A newcomer shows after the next refresh; so does a departure.
  Wall(world.scene(), "CarC", Vec3(0.0f), Vec3(1.0f), "Enemy");
  enemies->Targets.front()->SetActive(false);
  // The list is a snapshot: until the next frame it still holds the deactivated car and lacks the
  // new one.
  EXPECT_EQ(enemies->Targets.size(), 2u);
  world.Frames(1);
  ASSERT_EQ(enemies->Targets.size(), 2u);
  // One car left and one came, so the size is 2 before and after, and only the names show that the
  // refresh took place.
  EXPECT_EQ(enemies->Targets[0]->name(), "CarB");
  EXPECT_EQ(enemies->Targets[1]->name(), "CarC");
  // The refresh uses up the request; a caller that wants a current list has to keep asking.
  EXPECT_FALSE(enemies->IsActive);

  // Unasked, a list is not refreshed; the most refreshed in one frame is kept.
  finder.FindTargetTag("Player");
  finder.FindTargetTag("Player");
  finder.FindTargetTag("Enemy");
  world.Frames(1);
  EXPECT_EQ(finder.TargetTypeCount, 2);
  Wall(world.scene(), "CarD", Vec3(0.0f), Vec3(1.0f), "Enemy");
  world.Frames(1);
  // Nobody asked for enemies since the last refresh, so CarD is not in the list.
  EXPECT_EQ(enemies->Targets.size(), 2u);
  finder.ClearTarget();
  EXPECT_TRUE(finder.TargetList.empty());
}

}  // namespace
}  // namespace rb::test
