// Launcher rules on the real engine: fire-rate gating, ammunition and reloads,
// launch points in turn, spread, seeker locks and the interface pass.
#include <cmath>

#include <ostream>
#include <string_view>

#include "WeaponTestWorld.h"
#include "enemies/EnemyLabel.h"
#include "missions/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Painter.h"
#include "platform/ui/UiDrawList.h"
#include "weapons/ObjectPool.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/TargetFinder.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"
#include "weapons/WeaponSystem.h"

namespace rb::test {
namespace {

// A vehicle root with a controller and launchers as its children, in order.
struct Rig {
  // Null until BuildRig has run. The tests declare the Rig first and fill it from the world's
  // setup callback, so it can be used only once the WeaponWorld is constructed.
  WeaponController* controller = nullptr;
  // In creation order, so that guns[i] is the launcher LaunchWeapon(i) addresses; the tests rely
  // on the two numberings agreeing.
  std::vector<WeaponLauncher*> guns;
};

// Hangs the launchers one by one under a single bus at height 1. The launcher keeps the address of
// the prefab, so a test has to declare the prefab before the world that uses it. A null missile is
// enough for the lock tests, which do not launch anything.
Rig BuildRig(Scene& s, int launchers, const Prefab* missile) {
  Rig rig;
  GameObject& bus = Object(s, "Bus", Vec3(0.0f));
  rig.controller = &bus.AddComponent<WeaponController>();
  for (int i = 0; i < launchers; ++i) {
    GameObject& gun = Object(s, "Gun" + std::to_string(i), Vec3(0.0f, 1.0f, 0.0f), &bus.transform());
    auto& launcher = gun.AddComponent<WeaponLauncher>();
    launcher.Missile = missile;
    // With no spread a shot leaves exactly along the gun's forward; the pellet test turns it back
    // on for itself.
    launcher.Spread = 0.0f;
    rig.guns.push_back(&launcher);
  }
  return rig;
}

struct RateCase {
  float fireRate;
};
// GoogleTest finds this by its name and argument type and prints the parameter with it instead of
// dumping its bytes.
void PrintTo(const RateCase& c, std::ostream* os) { *os << "FireRate " << c.fireRate; }

class FireRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(FireRateTest, HeldFireShootsOncePerTwoFireRates) {
  const float rate = GetParam().fireRate;
  SpawnLog log;
  // The build function holds the log by reference, so the log is declared ahead of the world and
  // outlives the copies that write to it.
  Prefab shot{"Shot", [&](GameObject& r) { LogSpawns(r, log); }};
  Rig rig;
  WeaponWorld world([&](Scene& s) {
    rig = BuildRig(s, 1, &shot);
    // At a FireRate of 0.1 about fifteen shots fit into 3 s. With the normal ten rounds a reload
    // would fall in between, and its long gap would break the upper bound below.
    rig.guns[0]->InfinityAmmo = true;
    rig.guns[0]->FireRate = rate;
  });
  // The fire button held: a launch request in every frame for 3 s.
  for (int i = 0; i < 180; ++i) {
    rig.controller->LaunchWeapon(0);
    world.Frames(1);
  }
  // Fewer than two records would leave the loop below with nothing to compare, and the test would
  // pass without checking a gap.
  ASSERT_GE(log.size(), 3u);
  for (size_t i = 1; i < log.size(); ++i) {
    float gap = log[i].time - log[i - 1].time;
    EXPECT_GE(gap, 2.0f * rate - 1e-4f) << "shot " << i;
    // A request comes once per frame, so a shot can be late by up to one frame after the gate
    // opens, but not by more.
    EXPECT_LE(gap, 2.0f * rate + kFrame + 1e-4f) << "shot " << i;
  }
  // The lower count assumes that every gap runs a full frame late, the upper one that none does.
  // For FireRate 0.25 that is 3 / 0.517 = 5.8, cut to 5, and 3 / 0.5 + 1 = 7; the extra one is the
  // shot at the very start.
  int expected = static_cast<int>(3.0f / (2.0f * rate + kFrame));
  EXPECT_GE(static_cast<int>(log.size()), expected);
  EXPECT_LE(static_cast<int>(log.size()), static_cast<int>(3.0f / (2.0f * rate)) + 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, FireRateTest, ::testing::Values(RateCase{0.1f}, RateCase{0.25f}));

// Two launchers fire side by side under the same rules, one through the controller and one by a
// direct call. The difference between them is which one is current, and so that must be what
// decides the reload.
TEST(LauncherTest, TenShotsThenAReloadOnlyWhileCurrent) {
  SpawnLog current, other;
  Prefab shotA{"ShotA", [&](GameObject& r) { LogSpawns(r, current); }};
  Prefab shotB{"ShotB", [&](GameObject& r) { LogSpawns(r, other); }};
  Rig rig;
  WeaponWorld world([&](Scene& s) {
    rig = BuildRig(s, 2, &shotA);
    // A prefab and a log of its own for the second gun, so that the shots of the two can be
    // counted apart.
    rig.guns[1]->Missile = &shotB;
  });
  WeaponLauncher& a = *rig.guns[0];
  WeaponLauncher& b = *rig.guns[1];
  ASSERT_EQ(rig.controller->WeaponLists.size(), 2u);
  // The controller starts with the first launcher selected; the rest of the test depends on a
  // being current and b not.
  ASSERT_EQ(rig.controller->GetCurrentWeapon(), &a);

  // Both fire as fast as they may; b is asked directly and never made current.
  for (int i = 0; i < 150; ++i) {
    rig.controller->LaunchWeapon(0);
    b.Shoot();
    world.Frames(1);
  }
  // The 150 frames are 2.5 s: past the tenth shot, but short of the end of a's reload near 3.1 s.
  // An eleventh shot from either gun at this point would be a round it does not have.
  EXPECT_EQ(current.size(), 10u);
  EXPECT_EQ(other.size(), 10u);
  EXPECT_EQ(b.Ammo, 0);
  EXPECT_FALSE(b.Reloading) << "a launcher that is not current does not reload";

  // a emptied near 2.1 s and reloads for 1 s; then it is full again and fires.
  EXPECT_TRUE(a.Reloading);
  EXPECT_EQ(a.Ammo, 0);
  rig.controller->LaunchWeapon(0);
  // A request during the reload is refused and is not saved up: the log stays at ten until a new
  // request comes after the reload.
  EXPECT_EQ(current.size(), 10u);
  world.Seconds(1.0f);
  EXPECT_EQ(a.Ammo, a.AmmoMax);
  EXPECT_FALSE(a.Reloading);
  // Read before the next launch, because back() will be the new shot after that.
  float emptied = current.back().time;
  rig.controller->LaunchWeapon(0);
  world.Frames(1);
  ASSERT_EQ(current.size(), 11u);
  EXPECT_GE(current.back().time - emptied, a.ReloadTime);

  // Three more seconds: b is still empty; made current, it reloads and fires.
  world.Seconds(3.0f);
  EXPECT_EQ(b.Ammo, 0);
  // LaunchWeapon also makes the launcher it names the current one, which is what allows b to begin
  // its reload.
  rig.controller->LaunchWeapon(1);
  EXPECT_EQ(other.size(), 10u) << "empty: the request only selects it";
  world.Frames(2);
  EXPECT_TRUE(b.Reloading);
  // Two frames into a 1 s reload the value is still above 0.9, so it shows the share of the time
  // left and not the share gone.
  EXPECT_GT(b.ReloadingProcess, 0.9f);
  world.Seconds(1.1f);
  EXPECT_EQ(b.Ammo, 10);
  rig.controller->LaunchWeapon(1);
  EXPECT_EQ(other.size(), 11u);
}

// A shot uses the point at currentOuter and then moves the index on. The flash is placed at the
// point just used but parented to the next one, so position and parent have to be checked
// separately.
TEST(LauncherTest, LaunchPointsInTurnAndTheFlashOnTheNextPoint) {
  SpawnLog shots, flashes;
  Prefab shot{"Shot", [&](GameObject& r) { LogSpawns(r, shots); }};
  Prefab flash{"Flash", [&](GameObject& r) { LogSpawns(r, flashes); }};
  Rig rig;
  std::vector<GameObject*> points;
  WeaponWorld world([&](Scene& s) {
    rig = BuildRig(s, 1, &shot);
    WeaponLauncher& gun = *rig.guns[0];
    gun.Muzzle = &flash;
    for (int i = 0; i < 3; ++i) {
      // The points stand at x = -2, 0 and 2 relative to the gun, so a shot from the wrong one
      // shows in its position.
      GameObject& p = Object(s, "Outer" + std::to_string(i), Vec3(-2.0f + 2.0f * i, 1.0f, 1.0f), &gun.transform());
      points.push_back(&p);
      gun.MissileOuter.emplace_back(p);
    }
  });
  world.Frames(10);
  for (int shot = 0; shot < 4; ++shot) {
    rig.controller->LaunchWeapon(0);
    // Longer than the gap between shots, since ten shots in a row take about 2.1 s, so none of the
    // four requests is refused.
    world.Seconds(0.25f);
  }
  ASSERT_EQ(shots.size(), 4u);
  ASSERT_EQ(flashes.size(), 4u);
  // Four shots over three points: the last one shows that the turn wraps back to the first.
  const int used[] = {0, 1, 2, 0};
  for (int k = 0; k < 4; ++k) {
    GameObject& point = *points[static_cast<size_t>(used[k])];
    EXPECT_EQ(shots[k].position, point.transform().position()) << "shot " << k;
    EXPECT_EQ(flashes[k].position, point.transform().position()) << "flash " << k;
    // The flash may have a life of its own, so its record is checked before the object is used.
    ASSERT_TRUE(flashes[k].object);
    // The modulo covers the wrap: the flash of the shot from point 2 hangs on point 0.
    EXPECT_EQ(flashes[k].object->transform().parent(), &points[static_cast<size_t>((used[k] + 1) % 3)]->transform())
        << "flash " << k << " rides on the point after the one used";
  }
  // The index started at 0 and moved on four times: 4 mod 3 = 1.
  EXPECT_EQ(rig.guns[0]->currentOuter, 1);
}

TEST(LauncherTest, ShellsLeaveTheEjectionPointAlongItsForwardAndGoAfterTheirLife) {
  Prefab shell{"Shell", [](GameObject& r) {
                 auto& body = r.AddComponent<Rigidbody>();
                 // Without gravity the velocity read later comes from the ejection push alone.
                 body.SetUseGravity(false);
                 r.AddComponent<SphereCollider>().SetRadius(0.05f);
                 r.AddComponent<ObjectPool>();
               }};
  Prefab shot{"Shot", [](GameObject&) {}};
  Rig rig;
  GameObject* port = nullptr;
  WeaponWorld world([&](Scene& s) {
    rig = BuildRig(s, 1, &shot);
    WeaponLauncher& gun = *rig.guns[0];
    gun.Shell = &shell;
    gun.ShellLifeTime = 1.0f;
    gun.ShellOutForce = 5;  // newtons for one step on 1 kg: 0.1 units/s
    port = &Object(s, "Port", Vec3(1.0f, 1.0f, 0.0f), &gun.transform());
    port->transform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));  // ejects to the right
    gun.ShellOuter.emplace_back(*port);
  });
  world.Frames(10);
  rig.controller->LaunchWeapon(0);
  // The test then takes the first entry of the pool's list for the shell, so the shell has to be
  // the first copy listed there.
  ASSERT_EQ(WeaponSystem::Pool->CountOf(shell), 1);
  GameObject& case_ = *WeaponSystem::Pool->usedObject.at(0);
  EXPECT_EQ(case_.transform().position(), port->transform().position());
  // Two frames are about 0.033 s, longer than one fixed step of 0.02 s, so the push has been
  // simulated by the time the velocity is read.
  world.Frames(2);
  Vec3 v = case_.GetComponent<Rigidbody>()->velocity();
  // The force must act for a single step: 5 * 0.02 = 0.1. If it were still on in a second step the
  // speed would read 0.2.
  EXPECT_NEAR(v.x, 5.0f * kFixedStep, 1e-3f);
  EXPECT_NEAR(v.z, 0.0f, 1e-4f);
  // Together with the two frames above this passes the ShellLifeTime of 1 s.
  world.Seconds(1.0f);
  EXPECT_FALSE(case_.activeSelf()) << "back in the pool after its life";
}

TEST(LauncherTest, NumBulletFourGivesFourSpreadProjectiles) {
  SpawnLog shots;
  Prefab shot{"Pellet", [&](GameObject& r) { LogSpawns(r, shots); }};
  Rig rig;
  WeaponWorld world([&](Scene& s) {
    rig = BuildRig(s, 1, &shot);
    rig.guns[0]->NumBullet = 4;
    rig.guns[0]->Spread = 5.0f;
  });
  world.Frames(10);
  rig.controller->LaunchWeapon(0);
  ASSERT_EQ(shots.size(), 4u);
  // Takes 0.05 on each of three axes as the largest offset for a Spread of 5. That is a vector of
  // length 0.0866, or an angle of 0.0864 rad, and 0.001 is added for rounding. The cosine falls as
  // the angle grows, so a direction within the spread has a dot product of at least about 0.9962.
  const float widest = std::cos(std::atan(0.05f * std::sqrt(3.0f)) + 1e-3f);
  std::vector<Vec3> directions;
  for (const SpawnRecord& s : shots) {
    // The exact comparison is intended: projectiles of one shot are spawned in the same frame and
    // read the same clock.
    EXPECT_EQ(s.time, shots[0].time) << "one shot";
    Vec3 d = s.object->transform().forward();
    EXPECT_GE(Dot(d, vec3::forward), widest) << "within the spread";
    directions.push_back(d);
  }
  // Compares the six different pairs. Two equal directions have a dot product of 1, so one random
  // offset shared by the four would fail here.
  for (size_t i = 0; i < directions.size(); ++i)
    for (size_t j = i + 1; j < directions.size(); ++j)
      EXPECT_LT(Dot(directions[i], directions[j]), 1.0f - 1e-7f) << "each has its own spread";
  EXPECT_EQ(rig.guns[0]->Ammo, 9) << "one round per shot, however many projectiles";
}

struct LockCase {
  const char* name;
  Vec3 at;
  bool locks;
};
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LockTest : public ::testing::TestWithParam<LockCase> {};

// The expectation is an equality of two booleans, so one body serves both outcomes: a case that
// should lock fails without a target, and one that should not fails if the enemy is taken.
TEST_P(LockTest, SeekerLocksOnlyNearAndInsideItsCone) {
  const LockCase& c = GetParam();
  Rig rig;
  GameObject* enemy = nullptr;
  WeaponWorld world([&](Scene& s) {
    rig = BuildRig(s, 1, nullptr);
    rig.guns[0]->Seeker = true;
    enemy = &Wall(s, "EnemyCar", c.at, Vec3(2.0f), "Enemy");
  });
  // A lock takes about 2 s to come, so after 4 s a missing target means that it was refused and
  // not that it is still pending.
  world.Seconds(4.0f);
  EXPECT_EQ(rig.guns[0]->target.get() == enemy, c.locks) << c.name;
}

// The cases vary distance and angle separately. InConeOffTheRay is atan(40/150), about 15 degrees,
// off the nose at 155 units; OutsideTheCone is about 63 degrees off but only 112 units away, so
// its angle alone rules it out. BeyondDistanceLock is straight ahead, so there it is the 210
// units.
INSTANTIATE_TEST_SUITE_P(Cases, LockTest,
                         ::testing::Values(LockCase{"AheadInRange", Vec3(0.0f, 1.0f, 150.0f), true},
                                           LockCase{"InConeOffTheRay", Vec3(40.0f, 1.0f, 150.0f), true},
                                           LockCase{"BeyondDistanceLock", Vec3(0.0f, 1.0f, 210.0f), false},
                                           LockCase{"OutsideTheCone", Vec3(100.0f, 1.0f, 50.0f), false},
                                           LockCase{"Behind", Vec3(0.0f, 1.0f, -50.0f), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LauncherTest, NoNewLockWithinTimeToLockOfAnUnlock) {
  Rig rig;
  GameObject* enemy = nullptr;
  WeaponWorld world([&](Scene& s) {
    rig = BuildRig(s, 1, nullptr);
    rig.guns[0]->Seeker = true;
    enemy = &Wall(s, "EnemyCar", Vec3(20.0f, 1.0f, 100.0f), Vec3(2.0f), "Enemy");
  });
  WeaponLauncher& gun = *rig.guns[0];
  // The clock starts as if an unlock had just happened.
  EXPECT_FALSE(world.FramesUntil([&] { return gun.target.get() == enemy; }, 1.9f));
  // The two waits bracket the first lock between 1.9 s and 2.2 s after the start.
  ASSERT_TRUE(world.FramesUntil([&] { return gun.target.get() == enemy; }, 0.3f));
  world.Seconds(1.0f);
  // The enemy has not moved and is still in the cone, so nothing but the timer can delay the next
  // lock.
  gun.Unlock();
  float unlocked = Time::time();
  ASSERT_TRUE(world.FramesUntil([&] { return gun.target.get() == enemy; }, 3.0f));
  EXPECT_GE(Time::time() - unlocked, gun.TimeToLock);
  // The launcher looks for targets frame by frame, hence the allowance of two frames.
  EXPECT_LE(Time::time() - unlocked, gun.TimeToLock + 2.0f * kFrame);

  // A target that leaves the cone is let go, and the time of that unlock counts.
  enemy->transform().SetPosition(Vec3(150.0f, 1.0f, 20.0f));
  // The enemy is now atan(150/20), about 82 degrees, off the nose and 151 units away. That
  // distance can still be locked, so it is the angle that ends the lock.
  world.Frames(2);
  EXPECT_FALSE(gun.target);
  EXPECT_NEAR(gun.lastUnlockTime, Time::time(), 2.0f * kFrame);
}

// The world is built with its finder switched off. The enemy stands where the unlock test gets its
// lock in about 2 s, so 4 s without a target show that seeking depends on the finder and copes
// with its absence.
TEST(LauncherTest, NothingLocksWithoutAFinder) {
  Rig rig;
  WeaponWorld world(
      [&](Scene& s) {
        rig = BuildRig(s, 1, nullptr);
        rig.guns[0]->Seeker = true;
        Wall(s, "EnemyCar", Vec3(20.0f, 1.0f, 100.0f), Vec3(2.0f), "Enemy");
      },
      WorldOptions{true, false, true});
  world.Seconds(4.0f);
  EXPECT_FALSE(rig.guns[0]->target);
}

// Where the locked target's label goes, for a crosshair on each side of the
// lock box (screen pixels; the box is centred on (500, 300)).
TEST(LauncherTest, TheLockLabelKeepsClearOfTheCrosshair) {
  struct Case {
    const char* where;
    Vec2 crosshair;
    const char* side;
  };
  const Case cases[] = {{"far away", {100, 600}, "right"},
                        {"on the box", {500, 300}, "right"},
                        {"on the right", {600, 300}, "left"},
                        {"right and left", {0, 0}, "below"}};
  const Vec2 lock(500, 300), size(WeaponLauncher::kLabelWidth, WeaponLauncher::kLabelHeight);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Rect keepClear = Rect::FromCenter(c.crosshair, Vec2(WeaponLauncher::kCrosshairSize));
    // Replaces the case's crosshair, whose position is not used here. The bar runs from x = 250 to
    // 750 and y = 280 to 320, so a label on either side of (500, 300) would touch it.
    if (std::string_view(c.side) == "below") keepClear = {{250, 280}, {500, 40}};  // a wide bar across both sides
    Rect box = PlaceLockLabel(lock, size, keepClear);
    // The comparisons are strict, so a label that just touches the edge of the clear area does not
    // count as overlapping.
    bool overlaps = box.min.x < keepClear.max().x && keepClear.min.x < box.max().x && box.min.y < keepClear.max().y &&
                    keepClear.min.y < box.max().y;
    EXPECT_FALSE(overlaps);
    // Reads the side back from the box: right or left if it lies wholly on one side of the lock's
    // centre, and below if it spans it.
    std::string_view side = box.min.x >= lock.x ? "right" : box.max().x <= lock.x ? "left" : "below";
    EXPECT_EQ(side, c.side);
  }
}

TEST(LauncherTest, TheMarksGrowWithTheScreenAsTheHudDoes) {
  struct Case {
    Vec2 screen;
    float scale;
  };
  // The values follow the smaller of width / 1280 and height / 720, with a floor of 1. For
  // 2560x1080 that is min(2, 1.5) = 1.5, for 1600x1200 min(1.25, 1.67) = 1.25, and 1080x1920 gives
  // 0.84, raised to 1.
  const Case cases[] = {{{1280, 720}, 1.0f},   {{2560, 1080}, 1.5f}, {{1920, 1080}, 1.5f},
                        {{1600, 1200}, 1.25f}, {{800, 600}, 1.0f},   {{1080, 1920}, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    EXPECT_FLOAT_EQ(MarkScale(c.screen), c.scale);
  }
  // The label keeps its gap from the box at the larger size.
  const Vec2 lock(500, 300), size(WeaponLauncher::kLabelWidth * 1.5f, WeaponLauncher::kLabelHeight * 1.5f);
  Rect box = PlaceLockLabel(lock, size, Rect::FromCenter(Vec2(100, 600), Vec2(72)), 1.5f);
  EXPECT_FLOAT_EQ(box.min.x, lock.x + WeaponLauncher::kLabelOffset * 1.5f);
}

TEST(LauncherTest, InterfacePassDrawsCrosshairLockedBoxWithLabelAndLockOnBoxes) {
  Prefab dart{"Dart", [](GameObject&) {}};
  Rig rig;
  GameObject *locked = nullptr, *other = nullptr;
  Camera* camera = nullptr;
  WeaponWorld world([&](Scene& s) {
    // The camera shares the gun's position, so what is ahead of the gun is also near the middle of
    // the screen.
    GameObject& cam = Object(s, "Main Camera", Vec3(0.0f, 1.0f, 0.0f));
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<Camera>();
    rig = BuildRig(s, 1, &dart);
    rig.controller->ShowCrosshair = true;
    rig.guns[0]->Seeker = true;
    // Four enemies with different parts: this one is nearest and dead ahead, the drone is about 8
    // degrees off and stays in the cone, one is behind, and the last is about 80 degrees to the
    // side. The last two must not get a box.
    locked = &Wall(s, "EnemyCar", Vec3(0.0f, 1.0f, 50.0f), Vec3(2.0f), "Enemy");
    locked->AddComponent<EnemyLabel>().Caption = "Armoured car";
    other = &Wall(s, "EnemyDrone", Vec3(8.0f, 1.0f, 60.0f), Vec3(2.0f), "Enemy");
    Wall(s, "EnemyBehind", Vec3(0.0f, 1.0f, -40.0f), Vec3(2.0f), "Enemy");
    Wall(s, "EnemyAside", Vec3(60.0f, 1.0f, 10.0f), Vec3(2.0f), "Enemy");
  });
  WeaponLauncher& gun = *rig.guns[0];
  ASSERT_TRUE(world.FramesUntil([&] { return gun.target.get() == locked; }, 3.0f));
  // The aim ray ends on the nearest enemy's face: the crosshair's place.
  EXPECT_NEAR(gun.AimPoint.z, 49.0f, 1e-3f);

  // The launcher is drawn by hand into a list of the test's own, so that the counts below are not
  // mixed with other interface drawing.
  UiDrawList list;
  Painter painter(list, Camera::screenSize());
  gun.OnInterface(painter);
  auto quadsOf = [&](UiTextureId texture) {
    int n = 0;
    // A quad is two triangles, so six indices; one command may hold several quads, and 12 indices
    // count as two.
    for (const UiDrawCommand& c : list.commands()) n += c.texture == texture ? static_cast<int>(c.indexCount / 6) : 0;
    return n;
  };
  // Takes the first quad with the texture and returns the midpoint of its opposite corners,
  // vertices 0 and 2. If nothing uses the texture, the result is (-1, -1), which then fails the
  // distance check.
  auto centreOf = [&](UiTextureId texture) {
    for (const UiDrawCommand& c : list.commands())
      if (c.texture == texture) {
        const auto& v = list.vertices();
        uint32_t first = list.indices()[c.firstIndex];
        return (v[first].position + v[first + 2].position) * 0.5f;
      }
    return Vec2(-1.0f);
  };
  EXPECT_EQ(quadsOf(kLockedTexture), 1);
  EXPECT_EQ(quadsOf(kLockOnTexture), 1) << "only the other enemy in the cone and in view";
  EXPECT_EQ(quadsOf(kCrosshairTexture), 1);
  Vec3 lockedOnScreen = camera->WorldToScreenPoint(locked->transform().position());
  Vec3 otherOnScreen = camera->WorldToScreenPoint(other->transform().position());
  EXPECT_LT(glm::distance(centreOf(kLockedTexture), Vec2(lockedOnScreen)), 0.5f);
  EXPECT_LT(glm::distance(centreOf(kLockOnTexture), Vec2(otherOnScreen)), 0.5f);
  // The 50 m run to the target's centre, while the aim point above lies on its near face at 49.
  const UiDrawnText* label = list.FindText("Armoured car  50 m");
  ASSERT_NE(label, nullptr);
  // A lower bound is enough here, because the screen scale can enlarge the offset but not shrink
  // it.
  EXPECT_GE(label->rect.min.x, lockedOnScreen.x + WeaponLauncher::kLabelOffset - 0.5f);
  EXPECT_EQ(list.FindText("EnemyCar"), nullptr) << "never the template's own name";

  // A building between the camera and the target: the lock stays, the label goes.
  Wall(*world.engine.activeScene(), "Building", Vec3(0.0f, 1.0f, 25.0f), Vec3(20.0f, 10.0f, 2.0f), "Untagged");
  // A step of zero length runs the engine with the new building in the scene while the clocks
  // stand still, so the lock's timers do not move. The sight check is then called directly instead
  // of waiting for its turn.
  world.engine.Step(0.0f);
  locked->GetComponent<EnemyLabel>()->CheckSight();
  UiDrawList hidden;
  Painter behindWall(hidden, Camera::screenSize());
  gun.OnInterface(behindWall);
  EXPECT_EQ(hidden.FindText("Armoured car"), nullptr);
  EXPECT_EQ(hidden.commands().empty(), false);

  // Over a mission screen (here the win screen) the marks are not drawn.
  GameObject& win = world.engine.activeScene()->CreateObject("WinScreen");
  // The instance is global state, so it is kept here and put back below; otherwise later tests
  // would see the manager of this world.
  GameManager* before = GameManager::instance;
  GameManager& mission = world.engine.activeScene()->CreateObject("GameManager").AddComponent<GameManager>();
  mission.WinScreen = win;
  GameManager::instance = &mission;
  UiDrawList covered;
  Painter underScreen(covered, Camera::screenSize());
  gun.OnInterface(underScreen);
  EXPECT_TRUE(covered.commands().empty());
  // The manager stays in place and only its screen is hidden, which shows that an open screen
  // suppresses the marks and not the mere presence of a mission.
  win.SetActive(false);
  UiDrawList playing;
  Painter inPlay(playing, Camera::screenSize());
  gun.OnInterface(inPlay);
  EXPECT_FALSE(playing.commands().empty()) << "back in play the marks return";
  GameManager::instance = before;

  // A launcher that is not current draws nothing.
  gun.OnActive = false;
  UiDrawList none;
  Painter quiet(none, Camera::screenSize());
  gun.OnInterface(quiet);
  EXPECT_TRUE(none.commands().empty());
}

}  // namespace
}  // namespace rb::test
