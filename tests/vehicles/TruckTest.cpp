// The gun truck on its real prefab (real Bullet ground, the weapon services,
// headless audio and UI): the volley and missile button locks, the fire
// sound gate, the five weapon slots and the held machine-gun button, and
// every weapon of the truck hurting an enemy in front of it, and every button
// of it on a key and a pad control.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/GameControls.h"
#include "enemies/EnemyVehicleHealth.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "scenes/prefabs/BusPrefab.h"
#include "scenes/prefabs/TruckPrefab.h"
#include "support/EnemyTarget.h"
#include "vehicles/GunRingAim.h"
#include "vehicles/TruckGunMode.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace rb::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TruckWorld {
 public:
  explicit TruckWorld(int sfx = 1) {
    Prefs::Install(MakeMemoryPrefStore());
    Prefs::SetInt("SFXPlayerActive", sfx);
    scene = &engine.scenes().LoadImmediately("TruckTest", [&](Scene& s) {
      BuildWeaponServices(s);
      GameObject& ground = s.CreateObject("Ground");
      ground.transform().SetPosition(Vec3(0.0f, -1.0f, 0.0f));
      ground.AddComponent<BoxCollider>().SetSize(Vec3(600.0f, 2.0f, 600.0f));
      truck = &BuildTruckPrefab(s, Vec3(0.0f, 0.2f, 0.0f));
      guns = truck->GetComponent<TruckGunMode>();
    });
    Frames(2);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  void Seconds(float s) { engine.Step(s, kFrame); }
  void Until(float t) {
    while (Time::time() < t) engine.Frame(kFrame);
  }
  Button& fireButton() const { return *guns->FireButton; }
  Button& missileButton() const { return *guns->MissileButton->GetComponent<Button>(); }
  bool dummyShown() const { return guns->MissileDummy->activeSelf(); }
  AudioSource& audio() const { return *guns->AudioPlayer; }
  std::vector<GameObject*> Tagged(const char* tag) const { return scene->FindGameObjectsWithTag(tag); }
  WeaponLauncher& Slot(int i) const { return *guns->WeaponsController->WeaponLists.at(static_cast<size_t>(i)); }
  // The one-shot voices the fire-sound source has started.
  int OneShots() const {
    int n = 0;
    for (const auto& v : audio().voices()) n += v.oneShot ? 1 : 0;
    return n;
  }

  Engine engine;
  Scene* scene = nullptr;
  GameObject* truck = nullptr;
  TruckGunMode* guns = nullptr;
};

struct Volley {
  const char* name;
  void (TruckGunMode::*fire)();
  std::vector<const Ref<GameObject> TruckGunMode::*> points;
};

const std::vector<Volley>& Volleys() {
  static const std::vector<Volley> volleys = {
      {"FireBullets", &TruckGunMode::FireBullets, {&TruckGunMode::GunPointA, &TruckGunMode::GunPointB}},
      {"FireBulletsB",
       &TruckGunMode::FireBulletsB,
       {&TruckGunMode::GunPointA, &TruckGunMode::GunPointB, &TruckGunMode::GunPointC, &TruckGunMode::GunPointD}}};
  return volleys;
}

TEST(Truck, EitherVolleyLocksTheSharedFireButtonForHalfASecondAndLeavesTheMissileButton) {
  for (const Volley& v : Volleys()) {
    TruckWorld w;
    float t0 = Time::time();
    (w.guns->*v.fire)();
    EXPECT_FALSE(w.fireButton().interactable) << v.name;
    EXPECT_TRUE(w.missileButton().enabled()) << v.name;
    EXPECT_TRUE(w.dummyShown()) << v.name;
    // One shell at each gun point, facing the way the point faces.
    std::vector<GameObject*> shells = w.Tagged("TruckRound");
    ASSERT_EQ(shells.size(), v.points.size()) << v.name;
    for (size_t i = 0; i < shells.size(); ++i) {
      const Transform& point = (w.guns->*v.points[i])->transform();
      EXPECT_LT(Distance(shells[i]->transform().position(), point.position()), 1e-3f) << v.name << " " << i;
      EXPECT_GT(Dot(shells[i]->transform().forward(), point.forward()), 0.999f) << v.name << " " << i;
    }
    w.Until(t0 + 0.45f);
    EXPECT_FALSE(w.fireButton().interactable) << v.name;
    w.Until(t0 + 0.52f);
    EXPECT_TRUE(w.fireButton().interactable) << v.name;
  }
}

TEST(Truck, OneReinstatementUnlocksTheFireButtonWhicheverVolleyLockedIt) {
  TruckWorld w;
  float t0 = Time::time();
  w.guns->FireBullets();
  w.Until(t0 + 0.3f);
  w.guns->FireBulletsB();  // a second lock while the first is pending
  w.Until(t0 + 0.52f);
  // The first reinstatement is never cancelled: the button is free again
  // although the later volley was only 0.2 s ago.
  EXPECT_TRUE(w.fireButton().interactable);
  w.Until(t0 + 0.9f);
  EXPECT_TRUE(w.fireButton().interactable);
}

TEST(Truck, MissilePairLocksOnlyTheMissileButtonAndHidesTheMountedMissiles) {
  TruckWorld w;
  float t0 = Time::time();
  w.guns->FireMissiles();
  EXPECT_FALSE(w.missileButton().enabled());
  EXPECT_FALSE(w.dummyShown());
  EXPECT_TRUE(w.fireButton().interactable);
  std::vector<GameObject*> missiles = w.Tagged("TruckRocket");
  ASSERT_EQ(missiles.size(), 2u);
  EXPECT_LT(Distance(missiles[0]->transform().position(), w.guns->MissileSpawnPointA->transform().position()), 1e-3f);
  EXPECT_LT(Distance(missiles[1]->transform().position(), w.guns->MissileSpawnPointB->transform().position()), 1e-3f);
  // The bullet volleys, in turn, leave the missile lock alone.
  w.guns->FireBulletsB();
  w.guns->ReInstateGuns();
  EXPECT_FALSE(w.missileButton().enabled());
  w.Until(t0 + 0.45f);
  EXPECT_FALSE(w.missileButton().enabled());
  w.Until(t0 + 0.52f);
  EXPECT_TRUE(w.missileButton().enabled());
  EXPECT_TRUE(w.dummyShown());
}

TEST(Truck, VolleysAndMissilesSoundOnlyWithSoundEffectsOnEachAtItsOwnPitch) {
  for (int sfx : {0, 1}) {
    TruckWorld w(sfx);
    w.audio().pitch = 1.0f;
    std::vector<float> pitches;
    int spawned = 0;
    for (auto fire : {&TruckGunMode::FireBullets, &TruckGunMode::FireBulletsB, &TruckGunMode::FireMissiles}) {
      (w.guns->*fire)();
      pitches.push_back(w.audio().pitch);
      spawned = static_cast<int>(w.Tagged("TruckRound").size() + w.Tagged("TruckRocket").size());
    }
    // Fired either way: 2 + 4 shells and 2 missiles.
    EXPECT_EQ(spawned, 8) << "sfx " << sfx;
    if (sfx == 0) {
      EXPECT_EQ(w.OneShots(), 0);
      for (float p : pitches) EXPECT_FLOAT_EQ(p, 1.0f);
    } else {
      EXPECT_EQ(w.OneShots(), 3);
      for (float p : pitches) {
        EXPECT_GE(p, 0.8f);
        EXPECT_LE(p, 1.2f);
      }
      EXPECT_FALSE(pitches[0] == pitches[1] && pitches[1] == pitches[2]);
    }
  }
}

TEST(Truck, SlotLaunchesLeaveTheFireSoundToTheirLaunchers) {
  TruckWorld w(1);
  w.Seconds(0.5f);
  w.guns->FireShotGun();
  w.guns->FirePrismLaser();
  w.guns->FireChaserRocket();
  w.guns->FireMachineGuns();
  EXPECT_EQ(w.OneShots(), 0);
}

TEST(Truck, EachFireOperationLaunchesItsOwnSlot) {
  struct Case {
    const char* name;
    void (TruckGunMode::*fire)();
    std::vector<int> slots;  // slots that spend a round
  } cases[] = {{"FireMachineGuns", &TruckGunMode::FireMachineGuns, {0, 1}},
               {"FireChaserRocket", &TruckGunMode::FireChaserRocket, {2}},
               {"FireShotGun", &TruckGunMode::FireShotGun, {3}},
               {"FirePrismLaser", &TruckGunMode::FirePrismLaser, {4}}};
  for (const Case& c : cases) {
    TruckWorld w;
    w.Seconds(1.5f);  // past every launcher's first fire-rate wait
    ASSERT_EQ(w.guns->WeaponsController->WeaponLists.size(), 5u);
    std::vector<int> before;
    for (int i = 0; i < 5; ++i) before.push_back(w.Slot(i).Ammo);
    (w.guns->*c.fire)();
    for (int i = 0; i < 5; ++i) {
      bool fired = std::find(c.slots.begin(), c.slots.end(), i) != c.slots.end();
      EXPECT_EQ(w.Slot(i).Ammo, before[static_cast<size_t>(i)] - (fired ? 1 : 0)) << c.name << " slot " << i;
    }
  }
}

TEST(Truck, HeldMachineGunButtonFiresSlots0And1AtTheirLaunchersRate) {
  TruckWorld w;
  w.Seconds(0.5f);
  int a = w.Slot(0).Ammo, b = w.Slot(1).Ammo;
  w.engine.input().SetButton(InputSource::Script, "FireMachineGuns", true);
  w.Seconds(1.0f);
  w.engine.input().SetButton(InputSource::Script, "FireMachineGuns", false);
  // Asked every frame (60 times), fired at most once per 2 x 0.06 s.
  for (int spent : {a - w.Slot(0).Ammo, b - w.Slot(1).Ammo}) {
    EXPECT_GE(spent, 6);
    EXPECT_LE(spent, 9);
  }
  for (int i = 2; i < 5; ++i) EXPECT_EQ(w.Slot(i).Ammo, w.Slot(i).AmmoMax) << i;
}

// Every on-screen button of the truck is pressed by an action of the truck,
// which has a key and a pad control by default; the press fires its weapon.
TEST(Truck, EveryButtonHasAKeyAndAPadControlThatFireIt) {
  TruckWorld w;
  w.Seconds(1.5f);  // past every launcher's first fire-rate wait
  GameObject* canvas = w.scene->Find("TruckControls");
  ASSERT_NE(canvas, nullptr);
  int buttons = 0;
  for (Button* button : canvas->GetComponentsInChildren<Button>()) {
    ++buttons;
    auto* shortcut = button->GetComponent<ButtonShortcut>();
    ASSERT_NE(shortcut, nullptr) << button->gameObject().name() << " has no key";
    const controls::Action* action = nullptr;
    for (const controls::Action& a : controls::Actions())
      if ((a.vehicles & controls::kTruck) && shortcut->buttonName == a.input) action = &a;
    ASSERT_NE(action, nullptr) << shortcut->buttonName << " is no action of the truck";
    EXPECT_FALSE(controls::Default(*action, controls::Slot::Key).none()) << action->id;
    EXPECT_FALSE(controls::Default(*action, controls::Slot::Pad).none()) << action->id;
  }
  EXPECT_EQ(buttons, 5) << "volley, missiles, chaser, shotgun, laser";

  struct Case {
    const char* input;
    int slot;
  };
  for (const Case& c : {Case{"FireChaserRocket", 2}, Case{"FireShotGun", 3}, Case{"FirePrismLaser", 4}}) {
    int before = w.Slot(c.slot).Ammo;
    w.engine.input().SetButton(InputSource::Script, c.input, true);
    w.Frames(2);
    w.engine.input().SetButton(InputSource::Script, c.input, false);
    w.Frames(2);
    EXPECT_EQ(w.Slot(c.slot).Ammo, before - 1) << c.input;
  }
}

TEST(Truck, ShotgunSpreadsItsPellets) {
  TruckWorld w;
  w.Seconds(0.5f);
  w.guns->FireShotGun();
  std::vector<GameObject*> pellets = w.Tagged("TruckRound");
  ASSERT_EQ(pellets.size(), 9u);
  const Vec3 ahead = w.Slot(3).transform().forward();
  float widest = 0.0f;
  for (GameObject* p : pellets) {
    float off = Angle(p->transform().forward(), ahead);
    EXPECT_LT(off, 10.0f);
    widest = std::max(widest, off);
  }
  EXPECT_GT(widest, 1.0f);
  // They leave the muzzle together and pass through one another.
  w.Frames(3);
  EXPECT_EQ(w.Tagged("TruckRound").size(), 9u);
}

// The gunner swings the ring onto the enemy in front and tips the rack to
// it; with the enemy gone behind, the ring comes back to straight ahead.
TEST(Truck, TheGunRingFollowsTheEnemyInFront) {
  TruckWorld w;
  EnemyVehicleHealth& car = MakeEnemyWall(*w.scene, Vec3(-12.0f, 1.0f, 30.0f), Vec3(2.0f));
  w.Seconds(1.0f);
  auto* ring = w.truck->GetComponentInChildren<GunRingAim>();
  ASSERT_EQ(ring->target(), &car.gameObject());
  WeaponLauncher& gun = w.Slot(0);
  Vec3 to = Normalized(Vec3(-12.0f, 1.0f, 30.0f) - gun.transform().position());
  EXPECT_GT(Dot(gun.transform().forward(), to), std::cos(3.0f * kDeg2Rad)) << "the guns point at it";
  car.transform().SetPosition(Vec3(0.0f, 1.0f, -30.0f));
  w.Seconds(1.5f);
  EXPECT_EQ(ring->target(), nullptr);
  EXPECT_NEAR(ring->transform().localEulerAngles().y, 0.0f, 0.5f);
}

// A wide enemy in front of the truck with health to spare.
EnemyVehicleHealth& EnemyWall(TruckWorld& w, Vec3 at) { return MakeEnemyWall(*w.scene, at, Vec3(16.0f, 12.0f, 2.0f)); }

TEST(Truck, EveryWeaponHurtsAnEnemyAhead) {
  struct Case {
    const char* weapon;
    std::function<void(TruckWorld&)> fire;
    Vec3 enemyAt;
    float atLeast;
  };
  const Vec3 ahead(0.0f, 5.0f, 35.0f);
  // Off to one side: only a seeking rocket turns onto it.
  const Vec3 aside(14.0f, 4.0f, 40.0f);
  for (const Case& c : {Case{"machine guns",
                             [](TruckWorld& w) {
                               w.engine.input().SetButton(InputSource::Script, "FireMachineGuns", true);
                               w.Seconds(0.5f);
                               w.engine.input().SetButton(InputSource::Script, "FireMachineGuns", false);
                             },
                             ahead, 20.0f},
                        Case{"two-gun volley", [](TruckWorld& w) { w.guns->FireBullets(); }, ahead, 30.0f},
                        Case{"four-gun volley", [](TruckWorld& w) { w.guns->FireBulletsB(); }, ahead, 60.0f},
                        Case{"shotgun", [](TruckWorld& w) { w.guns->FireShotGun(); }, ahead, 20.0f},
                        Case{"prism laser", [](TruckWorld& w) { w.guns->FirePrismLaser(); }, ahead, 35.0f},
                        Case{"missile pair", [](TruckWorld& w) { w.guns->FireMissiles(); }, aside, 120.0f},
                        Case{"chaser rocket", [](TruckWorld& w) { w.guns->FireChaserRocket(); }, aside, 90.0f}}) {
    TruckWorld w;
    EnemyVehicleHealth& enemy = EnemyWall(w, c.enemyAt);
    Ref<EnemyVehicleHealth> alive(enemy);
    w.Seconds(1.0f);
    c.fire(w);
    w.Seconds(3.0f);
    ASSERT_TRUE(alive) << c.weapon;
    EXPECT_LE(enemy.EnemyHealth, 100000.0f - c.atLeast) << c.weapon;
  }
}

TEST(Truck, DrivesOnItsWheels) {
  TruckWorld w;
  w.Seconds(0.5f);
  Vec3 start = w.truck->transform().position();
  w.engine.input().SetAxis(InputSource::Script, "Vertical", 1.0f);
  w.Seconds(3.0f);
  Vec3 moved = w.truck->transform().position() - start;
  EXPECT_GT(moved.z, 15.0f);
  EXPECT_LT(std::abs(moved.x), 2.0f);
  EXPECT_GT(Dot(w.truck->transform().up(), vec3::up), 0.95f);
}

}  // namespace
}  // namespace rb::test
