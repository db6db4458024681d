// The bus's weapons on the real prefab: the held fire buttons fire machine
// guns A, B, C and D in that order in every mode, and every weapon the
// player fires takes health from an enemy in front of the bus.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "BusWorld.h"
#include "platform/core/Time.h"

#include "enemies/EnemyVehicleHealth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "support/EnemyTarget.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace rb::test {
namespace {

// Where each shot of a traced launcher left from, in the order they left.
std::vector<Vec3>* gShots = nullptr;

// Sits on the root of the test round and notes where the round was when it became enabled. The
// entries therefore follow the order of firing, and nothing is noted while gShots is null.
class ShotTrace : public rb::Component {
 public:
  void OnEnable() override {
    if (gShots) gShots->push_back(transform().position());
  }
};

// Launchers are given the address of this prefab, so it has to outlive them; a function-local
// static lasts until the program ends.
const Prefab& TracedRound() {
  static const Prefab prefab{"TracedRound", [](GameObject& root) { root.AddComponent<ShotTrace>(); }};
  return prefab;
}

// The order of this list is the firing order the tests demand.
const char* const kGuns[] = {"MachineGunA", "MachineGunB", "MachineGunC", "MachineGunD"};

// The gun a shot left from: the launcher standing where it appeared.
std::string GunAt(const BusWorld& w, const Vec3& at) {
  // Compares the shot with where the launchers are now, to within a millimetre-sized 0.001, so it
  // has to be asked before another frame moves the bus. A shot from elsewhere gives "?", which
  // matches no gun name.
  for (const char* gun : kGuns)
    if (Distance(w.Get(std::string("BusPlayer/Body/") + gun).transform().position(), at) < 1e-3f) return gun;
  return "?";
}

TEST(BusWeapons, BothFireButtonsFireMachineGunsAToDInOrderInEveryMode) {
  // The weapon services are left out, since the traced rounds only have to appear, not fly or hit.
  BusWorld w({.weapons = false});
  for (const char* gun : kGuns)
    w.Component<WeaponLauncher>(std::string("BusPlayer/Body/") + gun).Missile = &TracedRound();
  std::vector<Vec3> shots;
  gShots = &shots;

  struct Phase {
    const char* name;
    std::function<void()> enter;
    float settle;  // seconds after entering
  };
  FlyingBusFunctions& bus = w.bus();
  // The phases share one bus and follow on from each other. The take-off phase uses up 0.3 s and
  // one frame, and 1.5 s more brings the bus to about 1.8 s, past the 1.5 s mark and into the air.
  for (const Phase& p : {Phase{"ground", [] {}, 0.5f}, Phase{"take-off", [&] { bus.AirMode(); }, 0.3f},
                         Phase{"air", [] {}, 1.5f}, Phase{"landing", [&] { bus.GroundMode(); }, 0.3f}}) {
    p.enter();
    w.Seconds(p.settle);
    // Emptied right before the buttons go down, so that the count belongs to the one frame that
    // follows.
    shots.clear();
    w.Hold("FireMachineGuns", true);
    w.Hold("FireHandleGun", true);
    w.Frames(1);
    w.Hold("FireMachineGuns", false);
    w.Hold("FireHandleGun", false);
    // Stops the test before the loop below indexes four shots that might not be there.
    ASSERT_EQ(shots.size(), 4u) << p.name << ": one shot per gun in the frame";
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(GunAt(w, shots[i]), kGuns[i]) << p.name << " shot " << i;
  }

  // One button alone fires its own pair only.
  struct Button {
    const char* name;
    const char* first;
    const char* second;
  };
  for (const Button& b : {Button{"FireMachineGuns", "MachineGunA", "MachineGunB"},
                          Button{"FireHandleGun", "MachineGunC", "MachineGunD"}}) {
    // The pause lets the launchers' time between shots run out, so that both guns of the pair can
    // answer in the single frame.
    w.Seconds(0.5f);
    shots.clear();
    w.Hold(b.name, true);
    w.Frames(1);
    w.Hold(b.name, false);
    ASSERT_EQ(shots.size(), 2u) << b.name;
    EXPECT_EQ(GunAt(w, shots[0]), b.first) << b.name;
    EXPECT_EQ(GunAt(w, shots[1]), b.second) << b.name;
  }
  gShots = nullptr;
}

TEST(BusWeapons, AHeldButtonAsksEveryFrameAndTheLauncherSetsThePace) {
  BusWorld w({.weapons = false});
  auto& gun = w.Component<WeaponLauncher>("BusPlayer/Body/MachineGunA");
  // The same button also fires gun B, but only gun A gets the traced round, so the count is that
  // of one launcher.
  gun.Missile = &TracedRound();
  // Without a limit on ammunition, the number of shots depends on the pace alone.
  gun.InfinityAmmo = true;
  std::vector<Vec3> shots;
  gShots = &shots;
  w.Seconds(0.5f);
  w.Hold("FireMachineGuns", true);
  w.Seconds(2.0f);
  w.Hold("FireMachineGuns", false);
  // The recorder is cut off before the checks, because shots is a local vector and the pointer
  // must not outlive it.
  gShots = nullptr;
  // At least 2 x FireRate between shots: no more than one per 0.1 s.
  float spacing = 2.0f * gun.FireRate;
  // With a spacing of 0.1 s, 2 s hold at most 2 / 0.1 + 1 = 21 shots, the extra one being the shot
  // at the very start.
  EXPECT_LE(static_cast<float>(shots.size()), 2.0f / spacing + 1.0f);
  // Shots can leave only on a frame, so each may come up to two frames late: 2 / (0.1 + 0.033)
  // gives at least 15.
  EXPECT_GE(static_cast<float>(shots.size()), 2.0f / (spacing + 2.0f * kFrame));
}

TEST(BusWeapons, APausedGameFiresNothing) {
  BusWorld w({.weapons = false});
  for (const char* gun : kGuns)
    w.Component<WeaponLauncher>(std::string("BusPlayer/Body/") + gun).Missile = &TracedRound();
  std::vector<Vec3> shots;
  gShots = &shots;
  w.Seconds(0.5f);
  Time::SetTimeScale(0.0f);
  w.Hold("FireMachineGuns", true);
  w.Hold("FireHandleGun", true);
  w.Frames(30);
  EXPECT_TRUE(shots.empty()) << "held on the pause screen";
  Time::SetTimeScale(1.0f);
  // The buttons are still held from the pause, so one running frame is enough for a shot from each
  // of the four guns.
  w.Frames(1);
  EXPECT_EQ(shots.size(), 4u) << "the guns answer again after the pause";
  w.Hold("FireMachineGuns", false);
  w.Hold("FireHandleGun", false);
  gShots = nullptr;
}

// A wide wall of an enemy in front of the bus, with health to spare.
EnemyVehicleHealth& EnemyWall(BusWorld& w, float z) {
  return MakeEnemyWall(*w.engine.activeScene(), Vec3(0.0f, 10.0f, z), Vec3(16.0f, 20.0f, 2.0f));
}

TEST(BusWeapons, EveryWeaponOfTheBusHurtsAnEnemy) {
  struct Case {
    const char* weapon;
    std::function<void(BusWorld&)> fire;
    float atLeast;  // health taken
  };
  auto held = [](const char* button) {
    // The inner lambda copies the button pointer, since the parameter of the outer one is gone by
    // the time the case is fired.
    return [button](BusWorld& w) {
      w.Hold(button, true);
      w.Seconds(0.5f);
      w.Hold(button, false);
    };
  };
  for (const Case& c : {Case{"side machine guns", held("FireMachineGuns"), 12.0f},
                        Case{"chin machine guns", held("FireHandleGun"), 12.0f},
                        Case{"grenades", [](BusWorld& w) { w.Click("FireGrenades"); }, 120.0f},
                        Case{"rocket", [](BusWorld& w) { w.Click("FireRocket"); }, 120.0f},
                        Case{"handle gun", [](BusWorld& w) { w.bus().FireHandleGun(); }, 12.0f}}) {
    // A fresh world for each case keeps the damage of one weapon out of the next one's count.
    BusWorld w;
    EnemyVehicleHealth& enemy = EnemyWall(w, 32.0f);
    // The Ref turns false if the enemy is destroyed, and it is asked before the plain reference
    // below is read.
    Ref<EnemyVehicleHealth> alive(enemy);
    w.Seconds(1.0f);  // settled on the wheels, the finder knows the enemy
    c.fire(w);
    // Time for the rounds to cross the gap to the wall and take effect.
    w.Seconds(3.0f);
    ASSERT_TRUE(alive) << c.weapon;
    // A ceiling rather than an exact value: a rocket has to leave 99880 or less, while further
    // hits may take more.
    EXPECT_LE(enemy.EnemyHealth, 100000.0f - c.atLeast) << c.weapon;
  }
}

TEST(BusWeapons, ATapOnAnEnemyTurnsTheGunnerAndFiresTheHandleGun) {
  BusWorld w({.weapons = false});
  auto& gun = w.Component<WeaponLauncher>("BusPlayer/Body/Gunner/HandleMachineGun");
  gun.Missile = &TracedRound();
  std::vector<Vec3> shots;
  gShots = &shots;
  EnemyVehicleHealth& enemy = EnemyWall(w, 40.0f);
  // Moved well off to the side, so the gunner has to turn to face it and a gunner left looking
  // ahead fails.
  enemy.transform().SetPosition(Vec3(30.0f, 10.0f, 40.0f));
  w.Seconds(0.5f);
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  // Aims 6 below the wall's centre, at a height of 4, and turns that point into the screen
  // position the finger will touch.
  Vec3 at = camera->WorldToScreenPoint(enemy.transform().position() - Vec3(0.0f, 6.0f, 0.0f));
  w.FingerDown(0, Vec2(at.x, at.y));
  w.FingerUp(0, Vec2(at.x, at.y));
  gShots = nullptr;
  // The traced round carries nothing but the recorder and can do no damage, so the exact loss of
  // 10 belongs to the tap.
  EXPECT_FLOAT_EQ(enemy.EnemyHealth, 100000.0f - 10.0f) << "the tap itself takes 10";
  ASSERT_EQ(shots.size(), 1u) << "one shot of the handle gun";
  EXPECT_LT(Distance(shots[0], gun.transform().position()), 0.01f);
  Transform& gunner = w.Get("BusPlayer/Body/Gunner").transform();
  Vec3 toEnemy = enemy.transform().position() - gunner.position();
  // The height difference is dropped, because the gunner turns about the vertical and cannot look
  // up at the wall's centre.
  toEnemy.y = 0.0f;
  Vec3 facing = gunner.forward();
  EXPECT_NEAR(facing.y, 0.0f, 1e-3f) << "the gunner turns about the vertical only";
  // A dot product above 0.999 means the two directions lie within about 2.6 degrees.
  EXPECT_GT(Dot(Normalized(facing), Normalized(toEnemy)), 0.999f) << "the gunner faces the tapped enemy";
}

TEST(BusWeapons, TheBusCannotShootItself) {
  BusWorld w;
  w.Seconds(1.0f);
  // Noted after the first second, so the drop from the starting height onto the wheels is not
  // mistaken for a shove.
  Vec3 before = w.root().transform().position();
  w.Hold("FireMachineGuns", true);
  w.Hold("FireHandleGun", true);
  // Six rounds of half a second keep both machine gun buttons held while the single-shot weapons
  // go off again and again beside them.
  for (int i = 0; i < 6; ++i) {
    w.Click("FireGrenades");
    w.Click("FireRocket");
    w.bus().FireHandleGun();
    w.Seconds(0.5f);
  }
  w.Hold("FireMachineGuns", false);
  w.Hold("FireHandleGun", false);
  // Leaves rounds still under way time to land or burst before the position is compared.
  w.Seconds(3.0f);
  // Nothing of its own burst on it or shoved it: it stands where it stood.
  EXPECT_LT(Distance(w.root().transform().position(), before), 0.5f);
  EXPECT_EQ(w.bus().state(), FlyingBusFunctions::State::Ground);
}

}  // namespace
}  // namespace rb::test
