// Chained strikes, weapon switching, shot sounds and debris blasts: the
// launchers' and effects' use of the pool and the finder.
#include <cmath>

#include <ostream>

#include "WeaponTestWorld.h"
#include "missions/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "weapons/ChainDamage.h"
#include "weapons/ExplosionObject.h"
#include "weapons/ObjectPool.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/RayShoot.h"
#include "weapons/TargetFinder.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"
#include "weapons/WeaponSystem.h"

namespace rb::test {
namespace {

// One chain run: the order in which the enemies are created, the cap given to the carrier, and how
// many strikes must go out.
struct ChainCase {
  const char* name;
  bool farthestFirst;
  int numberChain;
  int strikes;
};
// GoogleTest finds this by argument-dependent lookup and shows the case name on failure; without
// it the struct would print as raw bytes.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class ChainTest : public ::testing::TestWithParam<ChainCase> {};

// Seven enemies fanned out in the carrier's cone, 30 to 90 units away; each
// strike is a ray shot turned towards its target.
TEST_P(ChainTest, StrikesGoNearerEachTimeAndStopAtNumberChain) {
  const ChainCase& c = GetParam();
  // Both prefabs are declared before the world, so they are destroyed after it; the carrier keeps
  // a plain pointer to ray.
  Prefab ray{"ChainRay", [](GameObject& r) {
               r.AddComponent<RayShoot>();
               r.AddComponent<ObjectPool>();
             }};
  Prefab chain{"Chain", [&](GameObject& r) {
                 auto& carrier = r.AddComponent<ChainDamage>();
                 carrier.ChainObject = &ray;
                 carrier.NumberChain = c.numberChain;
               }};
  std::vector<EnemyVehicleHealth*> enemies;  // farthest first
  WeaponWorld world([&](Scene& s) {
    for (int i = 0; i < 7; ++i) {
      // Creation order is what differs between cases. k = 0 stands at 90 units and -30 degrees, k
      // = 6 at 30 units and +30 degrees, so farthestFirst creates 90, 80 ... 30 and the other
      // order 30, 40 ... 90.
      int k = c.farthestFirst ? i : 6 - i;
      float distance = 90.0f - 10.0f * static_cast<float>(k);
      float angle = (-30.0f + 10.0f * static_cast<float>(k)) * kDeg2Rad;
      GameObject& e = Wall(s, "Enemy" + std::to_string(k),
                           Vec3(std::sin(angle) * distance, 0.0f, std::cos(angle) * distance), Vec3(2.0f), "Enemy");
      enemies.push_back(&GiveHealth(e, 100.0f));
    }
    // Nearest-first creation filled the vector from 30 up to 90; reversing it lets the checks
    // below read index 0 as the farthest in both orders.
    if (!c.farthestFirst) std::reverse(enemies.begin(), enemies.end());
  });
  WeaponSystem::Finder->FindTargetTag("Enemy");
  world.Frames(1);
  auto& carrier = *WeaponSystem::Spawn(chain, Vec3(0.0f), kIdentity, -1.0f, 0.0f).GetComponent<ChainDamage>();
  world.Frames(3);
  EXPECT_EQ(carrier.strikes(), c.strikes) << c.name;
  // The strikes that went out hit, in the finder's order.
  int hurt = 0;
  // Counts enemies hurt, not hits, so two strikes landing on the same enemy would leave the count
  // short of c.strikes.
  for (auto* e : enemies) hurt += e->EnemyHealth < 100.0f ? 1 : 0;
  EXPECT_EQ(hurt, c.strikes) << c.name;
  // With 5 strikes the enemies at 90 to 50 units drop to 80 and those at 40 and 30 keep 100. The
  // exact 80 also shows that none was hit twice.
  if (c.farthestFirst) {
    for (int i = 0; i < 7; ++i)
      EXPECT_FLOAT_EQ(enemies[static_cast<size_t>(i)]->EnemyHealth, i < c.strikes ? 80.0f : 100.0f) << i;
  } else if (c.strikes == 1) {
    EXPECT_FLOAT_EQ(enemies.back()->EnemyHealth, 80.0f) << "the nearest, listed first, is the only one";
  }
}

// A cap of 9 exceeds the seven enemies, so the targets run out at 7. Nearest first, the 30-unit
// enemy is struck and nothing nearer follows, which ends the chain at 1 although 5 are allowed. A
// cap of 0 sends out nothing.
INSTANTIATE_TEST_SUITE_P(Orders, ChainTest,
                         ::testing::Values(ChainCase{"FarthestFirstStopsAtFive", true, 5, 5},
                                           ChainCase{"FarthestFirstAllowedAll", true, 9, 7},
                                           ChainCase{"NearestFirstStrikesOnce", false, 5, 1},
                                           ChainCase{"NoChain", true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControllerTest, SwitchingSelectsInTurnAndHidesTheOthers) {
  WeaponController* controller = nullptr;
  std::vector<WeaponLauncher*> guns;
  WeaponWorld world([&](Scene& s) {
    GameObject& truck = Object(s, "Truck", Vec3(0.0f));
    controller = &truck.AddComponent<WeaponController>();
    controller->HideUnselected = true;
    controller->TargetTag = {"Enemy", "Vehicle"};
    for (int i = 0; i < 3; ++i) {
      GameObject& slot = Object(s, "Slot" + std::to_string(i), Vec3(0.0f), &truck.transform());
      Object(s, "Barrel", Vec3(0.0f), &slot.transform()).AddComponent<MeshRenderer>();
      guns.push_back(&slot.AddComponent<WeaponLauncher>());
    }
  });
  // The launchers are not handed to the controller by the test; after this frame it must have
  // gathered the three child slots itself and passed its tags on to them.
  world.Frames(1);
  ASSERT_EQ(controller->WeaponLists.size(), 3u);
  EXPECT_EQ(guns[2]->TargetTag, (std::vector<std::string>{"Enemy", "Vehicle"}));
  // The renderer sits on the slot's Barrel child, hence the search through children rather than on
  // the launcher's own object.
  auto shown = [&](int i) { return guns[static_cast<size_t>(i)]->GetComponentInChildren<MeshRenderer>()->enabled(); };
  // Selection starts at 0, so the first switch gives 1; the third wraps from 2 back to 0, and the
  // fourth shows that the cycle goes on after the wrap.
  const int order[] = {1, 2, 0, 1};
  for (int expected : order) {
    controller->SwitchWeapon();
    EXPECT_EQ(controller->CurrentWeapon, expected);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(shown(i), i == expected) << "after switching to " << expected;
      EXPECT_EQ(guns[static_cast<size_t>(i)]->OnActive, i == expected);
    }
  }
  // Out of range: nothing is current and a launch does nothing.
  controller->LaunchWeapon(7);
  EXPECT_EQ(controller->GetCurrentWeapon(), nullptr);
  // The launchers' OnActive flags are read after one more frame here, whereas after SwitchWeapon
  // they must already be right at once.
  world.Frames(1);
  for (auto* g : guns) EXPECT_FALSE(g->OnActive);
}

class ShotSoundTest : public ::testing::TestWithParam<int> {};

TEST_P(ShotSoundTest, ShotSoundPlaysOnlyWithSoundEffectsOn) {
  const int sfx = GetParam();
  // Stored before the world is built, so the launcher runs under this setting from its first
  // frame.
  Prefs::SetInt(pref::kSFXPlayerActive, sfx);
  // 4410 samples at 44100 per second make a clip of 0.1 s; the voices are read right after the
  // launch, before another frame runs.
  auto bang = std::make_shared<AudioClip>("Bang", std::vector<float>(4410, 0.1f), 44100);
  WeaponController* controller = nullptr;
  WeaponLauncher* gun = nullptr;
  WeaponWorld world([&](Scene& s) {
    GameObject& bus = Object(s, "Bus", Vec3(0.0f));
    controller = &bus.AddComponent<WeaponController>();
    gun = &Object(s, "Gun", Vec3(0.0f), &bus.transform()).AddComponent<WeaponLauncher>();
    gun->SoundGun = {bang};
  });
  world.Frames(10);
  controller->LaunchWeapon(0);
  ASSERT_TRUE(gun->audioSource) << "a launcher without a source gets one";
  const auto& voices = gun->audioSource->voices();
  // ASSERT rather than EXPECT, because voices[0] below must not be read from an empty list.
  ASSERT_EQ(voices.size(), sfx == 1 ? 1u : 0u);
  if (sfx == 1) {
    EXPECT_EQ(voices[0].clip, bang);
    EXPECT_GE(voices[0].pitch, 0.8f);
    EXPECT_LE(voices[0].pitch, 1.2f);
  }
  // Leaves the setting off for whatever runs next in the same process.
  Prefs::SetInt(pref::kSFXPlayerActive, 0);
}

INSTANTIATE_TEST_SUITE_P(Switch, ShotSoundTest, ::testing::Values(0, 1));

TEST(DebrisTest, BlastThrowsScaledPooledDebrisAndReusesItNextTime) {
  Prefab debris{"Debris", [](GameObject& r) {
                  auto& body = r.AddComponent<Rigidbody>();
                  body.SetUseGravity(false);
                  r.AddComponent<ObjectPool>();
                }};
  Prefab blast{"Blast", [&](GameObject& r) {
                 auto& e = r.AddComponent<ExplosionObject>();
                 e.Prefab = &debris;
                 e.Num = 6;
                 e.Scale = 3;
                 e.Force = Vec3(200.0f, 0.0f, 0.0f);
                 r.AddComponent<ObjectPool>();
               }};
  WeaponWorld world([](Scene&) {});
  // Taken after the world is built, since that build is what adds the pool to the scene.
  ObjectPoolManager& pool = *WeaponSystem::Pool;
  const Vec3 at(10.0f, 5.0f, 0.0f);
  GameObject& b = pool.Instantiate(blast, at, kIdentity, 3.0f);
  // Checked before a frame runs: the six pieces must exist as soon as Instantiate returns.
  ASSERT_EQ(pool.CountOf(debris), 6);
  world.Frames(2);
  int moving = 0;
  for (auto& ref : pool.usedObject) {
    // The list can hold emptied references and copies of other prefabs such as the blast, so
    // pieces are picked by the address of their prefab.
    if (!ref || ref->prefab() != &debris) continue;
    Vec3 offset = ref->transform().position() - at;
    EXPECT_LE(std::abs(offset.x), 1.0f + 1.0f);  // spawn offset plus two frames of flight
    // Gravity is off and Force has no y part, so the height is still the spawn offset, between -1
    // and 1.9; 1e-4 absorbs the rounding of adding and subtracting at.y.
    EXPECT_GE(offset.y, -1.0f - 1e-4f);
    EXPECT_LE(offset.y, 1.9f + 1e-4f);
    EXPECT_EQ(ref->transform().localScale(), Vec3(3.0f));
    moving += std::abs(ref->GetComponent<Rigidbody>()->velocity().x) > 0.0f ? 1 : 0;
  }
  // Five of six, which leaves room for one random push that comes out as zero.
  EXPECT_GE(moving, 5) << "each piece gets its own random push";

  // After their 2 s the pieces are parked; the blast's next use takes them again.
  world.Seconds(3.5f);
  // More than 3.5 s have passed against the 3 s given to Instantiate, so the blast itself must be
  // inactive too.
  EXPECT_FALSE(b.activeSelf());
  pool.Instantiate(blast, at, kIdentity, 3.0f);
  // Still 6 and not 12, and below 1 and not 2: the second blast built no new copies.
  EXPECT_EQ(pool.CountOf(debris), 6);
  EXPECT_EQ(pool.CountOf(blast), 1);
}

}  // namespace
}  // namespace rb::test
