/*
 * Assembles the drivable gun truck in code: hull, wheels, weapons, chase camera and touch
 * controls. BuildTruckPrefab makes the root and its body, then adds one TruckGunMode that the
 * later steps share. Weapons fills in its controller, gun points and projectiles, and Controls
 * ties the on-screen buttons to its methods and stores two of them back in it. The projectile
 * functions supply the rounds, which the launchers and TruckGunMode hold by address. PlayerVehicle
 * is added last and gathers references to the camera, canvas, wheel controller and engine sound.
 */
#include "scenes/prefabs/TruckPrefab.h"

#include <vector>

#include "cameras/FollowCamera.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kit/WheeledVehicleController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraScreenEffect.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VirtualJoystick.h"
#include "scenes/Layers.h"
#include "scenes/prefabs/ControlsLayout.h"
#include "scenes/prefabs/PrefabParts.h"
#include "scenes/screens/ScreenBuilder.h"
#include "sounds/GameSounds.h"
#include "vehicles/GunRingAim.h"
#include "vehicles/PlayerVehicle.h"
#include "vehicles/TruckGunMode.h"
#include "weapons/Damage.h"
#include "weapons/Explosion.h"
#include "weapons/ObjectPool.h"
#include "weapons/RayShoot.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace rb {

namespace {

using namespace prefab_parts;

constexpr Vec4 kOlive{0.33f, 0.38f, 0.22f, 1.0f};
constexpr Vec4 kOliveDark{0.24f, 0.28f, 0.16f, 1.0f};
constexpr Vec4 kGlass{0.12f, 0.18f, 0.26f, 1.0f};
constexpr Vec4 kDark{0.18f, 0.18f, 0.2f, 1.0f};
constexpr Vec4 kSteel{0.55f, 0.57f, 0.6f, 1.0f};
constexpr Vec4 kTyre{0.1f, 0.1f, 0.1f, 1.0f};
// Used for both the missiles on the roof rack and the RoofMissile that is fired, so the two match;
// kSteel is shared by their hulls in the same way.
constexpr Vec4 kWarhead{0.85f, 0.2f, 0.12f, 1.0f};

// The radius goes both to DrivenWheels and to the tyre mesh, so changing it here keeps the rolling
// wheel and the drawn one the same size.
constexpr float kWheelRadius = 0.5f;
constexpr float kSuspension = 0.3f;
constexpr float kAxleX = 1.1f, kAxleZ = 1.8f, kWheelTop = 0.95f;

// ---- Projectiles ---------------------------------------------------------

const Prefab& MachineGunRound() {
  // A function-local static is built on the first call and lives until the program ends. That is
  // what lets the launchers keep a bare pointer to it, and both machine gun slots share this one
  // prefab.
  static const Prefab prefab{"TruckMachineGunRound", [](GameObject& root) {
                               Tracer(root, "TruckRound", 150.0f, 7, 0.12f, 2, Vec4(1.0f, 0.85f, 0.3f, 1.0f));
                             }};
  return prefab;
}

const Prefab& ShotgunPellet() {
  static const Prefab prefab{"TruckShotgunPellet", [](GameObject& root) {
                               Tracer(root, "TruckRound", 110.0f, 6, 0.09f, 1, Vec4(1.0f, 0.6f, 0.25f, 1.0f));
                             }};
  return prefab;
}

// The bumper guns' heavy shell, fired in two- and four-gun volleys.
const Prefab& VolleyShell() {
  static const Prefab prefab{"TruckVolleyShell", [](GameObject& root) {
                               Tracer(root, "TruckRound", 130.0f, 18, 0.18f, 2, Vec4(1.0f, 0.95f, 0.7f, 1.0f));
                             }};
  return prefab;
}

// A rocket with a smoke trail; seeking ones turn onto the nearest enemy ahead.
void TruckRocket(GameObject& root, float speed, int damage, bool seeker, const Vec4& color) {
  // Holds what the truck's rockets have in common; the callers differ only in speed, damage,
  // homing and warhead colour. The chaser is the slower and weaker one (3200, 90 damage), the roof
  // missile the faster and stronger (3600, 120 damage).
  RocketSetup r;
  r.tag = "TruckRocket";
  r.hullColor = kSteel;
  r.warheadLength = 0.35f;
  r.warheadAt = 0.7f;
  r.warheadColor = color;
  r.speed = speed;
  r.seeker = seeker;
  r.damage = damage;
  r.blast = &BlastEffect();
  Rocket(root, r);
}

const Prefab& ChaserRocket() {
  static const Prefab prefab{"TruckChaserRocket", [](GameObject& root) {
                               TruckRocket(root, 3200.0f, 90, true, Vec4(0.2f, 0.6f, 1.0f, 1.0f));
                             }};
  return prefab;
}

const Prefab& RoofMissile() {
  static const Prefab prefab{"TruckRoofMissile",
                             [](GameObject& root) { TruckRocket(root, 3600.0f, 120, true, kWarhead); }};
  return prefab;
}

// The prism laser: an instant ray shot drawn as a bright beam for a moment.
const Prefab& PrismBeam() {
  static const Prefab prefab{"TruckPrismBeam", [](GameObject& root) {
                               // The line is added before the RayShoot because the shot is given
                               // this same component as its Trail below.
                               auto& beam = root.AddComponent<LineRenderer>();
                               beam.startWidth = 0.35f;
                               beam.endWidth = 0.12f;
                               beam.startColor = Vec4(0.7f, 0.4f, 1.0f, 1.0f);
                               beam.endColor = Vec4(0.3f, 0.9f, 1.0f, 0.8f);
                               auto& shot = root.AddComponent<RayShoot>();
                               shot.Damage = 35;
                               shot.Range = 400;
                               shot.LifeTime = 0.15f;
                               shot.Explosion = &SparksEffect();
                               shot.Trail = beam;
                               root.AddComponent<ObjectPool>();
                             }};
  return prefab;
}

// One row of the weapon table in Weapons. The seeker flag decides more than homing: it also
// selects the box-shaped barrel, the stronger shake, the HUD and the crosshair. A pellets value
// above 1 selects the thicker barrel and the stronger shake.
struct Slot {
  const char* name;
  Vec3 at;
  const Prefab* round;
  float fireRate;
  int ammo;
  float reload;
  float spread;
  int pellets;
  bool seeker;
  const char* sound;
};

// Builds the truck's weapons under the body and records them in guns, which must already exist on
// the root. Positions are in the body's space, whose origin sits 1.0 above the root. Nothing is
// fired here; the function only places objects and fills in fields.
void Weapons(Scene& scene, GameObject& body, TruckGunMode& guns) {
  // The gun ring on the bed, with the five launchers of the weapon slots.
  GameObject& ring = Part(scene, "GunRing", &body.transform(), mesh::Cylinder(0.75f, 0.25f, 14), kDark,
                          Vec3(0.0f, 1.0f, -1.3f));
  // The rack hangs from the ring and each launcher mount from the rack, so a launcher takes its
  // turn from the ring and its tilt from the rack. Parenting a mount to the body instead would
  // leave it pointing straight ahead.
  GameObject& rack = Child(scene, "Weapons", &ring.transform(), Vec3(0.0f, 0.45f, 0.0f));
  Part(scene, "Mount", &rack.transform(), mesh::Box(Vec3(1.3f, 0.45f, 0.9f)), kOliveDark, Vec3(0.0f));
  // The gunner swings the ring onto the enemy in front and tips the rack to it.
  ring.AddComponent<GunRingAim>().Rack = rack;
  auto& controller = rack.AddComponent<WeaponController>();
  // The table can be a local because the launchers take their values from it during the loop, and
  // the round pointers lead to statics that outlive it.
  const Slot slots[] = {
      {"MachineGunL", {-0.45f, 0.05f, 0.5f}, &MachineGunRound(), 0.06f, 150, 1.5f, 1.0f, 1, false, "MachineGun"},
      {"MachineGunR", {0.45f, 0.05f, 0.5f}, &MachineGunRound(), 0.06f, 150, 1.5f, 1.0f, 1, false, "MachineGun"},
      {"ChaserRocket", {0.0f, 0.45f, 0.2f}, &ChaserRocket(), 0.6f, 4, 3.0f, 0.5f, 1, true, "Rocket"},
      {"ShotGun", {-0.2f, -0.12f, 0.55f}, &ShotgunPellet(), 0.45f, 8, 2.0f, 6.0f, 9, false, "Cannon"},
      {"PrismLaser", {0.2f, -0.12f, 0.55f}, &PrismBeam(), 0.25f, 20, 2.0f, 0.0f, 1, false, "Cannon"},
  };
  for (const Slot& s : slots) {
    GameObject& mount = Child(scene, s.name, &rack.transform(), s.at);
    // The chaser is the only row with seeker set, so the flag doubles as the test for a rocket. A
    // homing weapon that should have a round barrel would need a separate test.
    const bool rocket = s.seeker;
    // Cylinders are turned 90 degrees about X so that their length lies along Z, the truck's
    // forward axis; the box needs no turn. The radius is 0.1 for the shotgun with its 9 pellets
    // and 0.06 for the single-shot guns. The name is compared through std::string because
    // comparing two char pointers would test addresses, not text.
    Part(scene, "Barrel", &mount.transform(),
         rocket ? mesh::Box(Vec3(0.5f, 0.35f, 1.0f)) : mesh::Cylinder(s.pellets > 1 ? 0.1f : 0.06f, 1.1f, 8),
         s.name == std::string("PrismLaser") ? Vec4(0.55f, 0.35f, 0.9f, 1.0f) : kSteel, Vec3(0.0f, 0.0f, 0.1f),
         rocket ? Vec3(0.0f) : Vec3(90.0f, 0.0f, 0.0f),
         s.name == std::string("PrismLaser") ? Vec3(0.3f, 0.15f, 0.5f) : Vec3(0.0f));
    LauncherSound(mount, s.fireRate);
    auto& launcher = mount.AddComponent<WeaponLauncher>();
    launcher.Missile = s.round;
    launcher.FireRate = s.fireRate;
    // Both are set from the one number, so a new truck starts with full magazines.
    launcher.Ammo = launcher.AmmoMax = s.ammo;
    launcher.ReloadTime = s.reload;
    launcher.Spread = s.spread;
    launcher.NumBullet = s.pellets;
    launcher.Seeker = s.seeker;
    launcher.DistanceLock = 180.0f;
    launcher.TimeToLock = 0.5f;
    launcher.Muzzle = &MuzzleFlashEffect();
    launcher.MuzzleLifeTime = 0.08f;
    // Gives 1.2 to the chaser (seeker) and the shotgun (9 pellets), and 0.3 to the machine guns
    // and the laser.
    launcher.ShakeForce = Vec3(0.0f, s.seeker || s.pellets > 1 ? 1.2f : 0.3f, 0.0f);
    launcher.SoundGun = {sounds::Get(s.sound)};
    launcher.ShowHUD = s.seeker;
    launcher.ShowCrosshair = s.seeker;
    // The same tag that BuildTruckPrefab puts on the root and the body, so the truck's own hull is
    // on the ignored list.
    launcher.IgnoreTag = {"Player"};
  }
  guns.WeaponsController = controller;

  // Four bumper guns for the volleys: A and B outboard, C and D inboard.
  const char* points[] = {"GunPointA", "GunPointB", "GunPointC", "GunPointD"};
  // Read in step with points and fields: index 0 is A at -0.95, index 1 is B at 0.95, and C and D
  // sit at -0.45 and 0.45. Reordering one array means reordering all three, or a gun point ends up
  // in the wrong field.
  const float xs[] = {-0.95f, 0.95f, -0.45f, 0.45f};
  Ref<GameObject>* fields[] = {&guns.GunPointA, &guns.GunPointB, &guns.GunPointC, &guns.GunPointD};
  for (int i = 0; i < 4; ++i) {
    // The cast is needed because 'A' + i is an int, which cannot be appended to a string; with it,
    // i = 2 gives "BumperGunC".
    GameObject& gun = Part(scene, std::string("BumperGun") + static_cast<char>('A' + i), &body.transform(),
                           mesh::Cylinder(0.09f, 0.7f, 8), kSteel, Vec3(xs[i], -0.25f, 2.95f), Vec3(90.0f, 0.0f, 0.0f));
    (void)gun;
    // The barrel is 0.7 long and centred at 2.95, so it ends at 3.3. The point at 3.5 starts the
    // shell 0.2 in front of the muzzle, clear of the barrel and bumper.
    GameObject& point = Child(scene, points[i], &body.transform(), Vec3(xs[i], -0.25f, 3.5f));
    *fields[i] = point;
  }
  guns.GunProjectile = &VolleyShell();

  // The roof rack over the cab: two missiles on show, launched in a pair.
  GameObject& roofRack = Part(scene, "MissileRack", &body.transform(), mesh::Box(Vec3(1.8f, 0.12f, 1.2f)), kDark,
                              Vec3(0.0f, 1.65f, 1.3f));
  // Both display missiles hang from this one object, so TruckGunMode can deal with the pair
  // through a single reference.
  GameObject& dummy = Child(scene, "MissileDummy", &roofRack.transform(), Vec3(0.0f, 0.25f, 0.0f));
  for (float x : {-0.6f, 0.6f}) {
    Part(scene, "Missile", &dummy.transform(), mesh::Cylinder(0.16f, 1.3f, 8), kSteel, Vec3(x, 0.0f, 0.0f),
         Vec3(90.0f, 0.0f, 0.0f));
    // The hull is 1.3 long and ends at 0.65; half the 0.35 cone adds 0.175, so a centre at 0.82
    // seats the cone on the hull's end.
    Part(scene, "Warhead", &dummy.transform(), mesh::Cone(0.16f, 0.35f, 8), kWarhead, Vec3(x, 0.0f, 0.82f),
         Vec3(90.0f, 0.0f, 0.0f));
  }
  guns.MissileDummy = dummy;
  // The spawn points are children of the rack, not of the dummy, so hiding or moving the dummy
  // leaves them alone. They share the missiles' x of 0.6 either side and lie ahead of the cone
  // tips, which end near 1.0.
  guns.MissileSpawnPointA = Child(scene, "MissileSpawnPointA", &roofRack.transform(), Vec3(-0.6f, 0.25f, 1.4f));
  guns.MissileSpawnPointB = Child(scene, "MissileSpawnPointB", &roofRack.transform(), Vec3(0.6f, 0.25f, 1.4f));
  guns.MissileProjectile = &RoofMissile();
}

// Gives the plain chassis its look. Panels laid on another part stand slightly proud of it so they
// are not buried: the cab's front face is at 1.3 + 0.95 = 2.25 and the windscreen reaches 2.285,
// while the side windows reach 1.13 against the cab's half width of 1.1. Keep those margins when
// resizing the cab.
void Dress(Scene& scene, Transform* body) {
  // The qualified name is required, since a plain Dress here would find this function instead of
  // the shared helper.
  prefab_parts::Dress(scene, body,
                      {Trim{"Cab", {0, 0.95f, 1.3f}, {2.2f, 1.2f, 1.9f}, kOlive, Vec3(0.0f), 0.14f},
                       Trim{"Windscreen", {0, 1.1f, 2.26f}, {1.9f, 0.65f, 0.05f}, kGlass},
                       Trim{"SideWindowL", {-1.11f, 1.1f, 1.3f}, {0.04f, 0.55f, 1.3f}, kGlass},
                       Trim{"SideWindowR", {1.11f, 1.1f, 1.3f}, {0.04f, 0.55f, 1.3f}, kGlass},
                       Trim{"Hood", {0, 0.45f, 2.45f}, {2.2f, 0.25f, 0.6f}, kOliveDark},
                       Trim{"BedSideL", {-1.08f, 0.6f, -1.3f}, {0.12f, 0.5f, 2.9f}, kOliveDark},
                       Trim{"BedSideR", {1.08f, 0.6f, -1.3f}, {0.12f, 0.5f, 2.9f}, kOliveDark},
                       Trim{"Tailgate", {0, 0.6f, -2.75f}, {2.2f, 0.5f, 0.1f}, kOliveDark},
                       Trim{"Bumper", {0, -0.25f, 2.8f}, {2.4f, 0.3f, 0.25f}, kDark},
                       Trim{"RearBumper", {0, -0.25f, -2.85f}, {2.4f, 0.3f, 0.2f}, kDark},
                       Trim{"RollBar", {0, 1.35f, 0.25f}, {2.1f, 0.12f, 0.12f}, kDark},
                       Trim{"HeadlightL", {-0.8f, 0.35f, 2.76f}, {0.4f, 0.22f, 0.05f}, kHeadlamp, kHeadlampGlow},
                       Trim{"HeadlightR", {0.8f, 0.35f, 2.76f}, {0.4f, 0.22f, 0.05f}, kHeadlamp, kHeadlampGlow},
                       Trim{"TaillightL", {-0.9f, 0.45f, -2.81f}, {0.3f, 0.2f, 0.05f}, kTaillamp, kTaillampGlow},
                       Trim{"TaillightR", {0.9f, 0.45f, -2.81f}, {0.3f, 0.2f, 0.05f}, kTaillamp, kTaillampGlow}});
}

void Wheels(Scene& scene, GameObject& root) {
  DrivenWheels(scene, root, "Tyres", {kAxleX, kAxleZ, kWheelTop, kWheelRadius, kSuspension}, [&](GameObject& tyre) {
    Shape(tyre, mesh::Cylinder(kWheelRadius, 0.4f, 14), kTyre);
    // The hub is 0.44 wide against the tyre's 0.4, so it shows 0.02 on each side instead of being
    // hidden inside.
    Part(scene, "Hub", &tyre.transform(), mesh::Cylinder(kWheelRadius * 0.45f, 0.44f, 8), kSteel, Vec3(0.0f));
  });
}

// Builds the canvas and links it to guns in both directions: the buttons call its methods, and its
// FireButton and MissileButton fields are set here. It returns the canvas so that PlayerVehicle
// can hold it.
GameObject& Controls(Scene& scene, TruckGunMode& guns) {
  using namespace screen;
  namespace layout = controls_layout;
  GameObject& canvas = layout::ControlsCanvas(scene, "TruckControls");
  Transform* c = &canvas.transform();
  GameObject& stick = Group(scene, "DriveJoystick", c, layout::Stick());
  stick.AddComponent<VirtualJoystick>().deadZone = 0.08f;

  // The button callbacks run long after this function has returned, so each copies this pointer.
  // The tap helper may capture by reference because it is only called before the return.
  TruckGunMode* g = &guns;
  // Unlike the tap buttons, this one is given no callback, only the "FireMachineGuns" name to hold
  // down.
  HoldButton(scene, "FireMachineGuns", c, "GUNS", "FireMachineGuns", layout::MainButton(),
             Color(0.85f, 0.18f, 0.12f, 0.85f), 24.0f);
  // The slot number picks the button's place in the shared layout, so each button needs its own; 0
  // to 4 are taken.
  auto tap = [&](const std::string& name, const std::string& caption, int slot, const Color& color,
                 std::function<void()> call) -> Button& {
    return TapButton(scene, name, c, caption, layout::Slot(slot), color, 18.0f, guns, std::move(call));
  };
  guns.FireButton = PressedBy(
      tap("FireBulletsB", "VOLLEY", 0, Color(0.9f, 0.55f, 0.1f, 0.9f), [g] { g->FireBulletsB(); }), "FireVolley");
  // This field takes the button's game object, whereas FireButton takes the button itself, hence
  // the extra gameObject() call.
  guns.MissileButton = PressedBy(tap("FireMissiles", "MISSILES", 1, Color(0.7f, 0.15f, 0.15f, 0.9f),
                                     [g] { g->FireMissiles(); }),
                                 "FireTruckMissiles")
                           .gameObject();
  PressedBy(tap("FireChaserRocket", "CHASER", 2, Color(0.2f, 0.45f, 0.85f, 0.9f), [g] { g->FireChaserRocket(); }),
            "FireChaserRocket");
  PressedBy(tap("FireShotGun", "SHOTGUN", 3, Color(0.55f, 0.4f, 0.2f, 0.9f), [g] { g->FireShotGun(); }), "FireShotGun");
  PressedBy(tap("FirePrismLaser", "LASER", 4, Color(0.55f, 0.3f, 0.85f, 0.9f), [g] { g->FirePrismLaser(); }),
            "FirePrismLaser");
  return canvas;
}

}  // namespace

GameObject& BuildTruckPrefab(Scene& scene, const Vec3& position, float heading) {
  GameObject& root = scene.CreateObject("GunTruck");
  root.SetTag("Player");
  // Only the yaw comes from the caller, in degrees; the truck always starts level.
  root.transform().SetPositionAndRotation(position, Euler(0.0f, heading, 0.0f));
  // Heavier than the bus (2000) and quicker on the road: an armoured truck
  // that shoulders cars aside. It has no wings.
  auto& rb = root.AddComponent<Rigidbody>();
  rb.SetMass(3200.0f);
  rb.SetDrag(0.05f);
  rb.SetAngularDrag(0.5f);
  // Lies below the collider's centre at 1.35, which makes the tall truck harder to tip over in
  // turns.
  rb.SetCenterOfMass(Vec3(0.0f, 0.8f, 0.0f));
  auto& box = root.AddComponent<BoxCollider>();
  // As wide and long as the chassis. With its centre at 1.35 the box spans 0.55 to 2.15 above the
  // root, so its underside stays clear of the root's own level.
  box.SetSize(Vec3(2.3f, 1.6f, 5.6f));
  box.SetCenter(Vec3(0.0f, 1.35f, 0.0f));

  GameObject& body = Child(scene, "Body", &root.transform(), Vec3(0.0f, 1.0f, 0.0f));
  body.SetTag("Player");
  Part(scene, "Chassis", &body.transform(), mesh::BeveledBox(Vec3(2.3f, 0.55f, 5.6f), 0.12f), kOlive,
       Vec3(0.0f, 0.05f, 0.0f));
  Dress(scene, &body.transform());
  Wheels(scene, root);

  // Has to exist before Weapons and Controls run, since both write into it.
  auto& guns = root.AddComponent<TruckGunMode>();
  Weapons(scene, body, guns);
  auto& fire = root.AddComponent<AudioSource>();
  // Keeps the source silent when the truck appears; it is there for TruckGunMode to play.
  fire.playOnAwake = false;
  fire.volume = 0.8f;
  VehicleSound(fire);
  guns.AudioPlayer = fire;
  guns.FireSound = sounds::Get("Cannon");
  GameObject& hum = prefab_parts::EngineHum(scene, &root.transform());
  prefab_parts::DamageSmokeAndFire(scene, root, Vec3(0.0f, 2.0f, 1.9f));
  prefab_parts::BlobShadow(scene, root, Vec2(3.4f, 7.4f));

  auto& drive = root.AddComponent<WheeledVehicleController>();
  drive.maxSpeed = 28.0f;
  drive.acceleration = 11.0f;
  drive.brakeDeceleration = 20.0f;
  drive.maxSteerAngle = 30.0f;
  drive.highSpeedSteerAngle = 12.0f;

  // The offset is turned by the heading so the camera starts behind the truck whichever way it
  // faces: heading 0 gives (0, 4, -11) from the position, and heading 180 gives (0, 4, 11).
  ChaseCameraParts camera = ChaseCamera(scene, "TruckCamera", root,
                                        position + Euler(0.0f, heading, 0.0f) * Vec3(0.0f, 4.0f, -11.0f), 11.0f, 4.5f);

  layers::PutOnLayer(root, layers::kPlayer);
  auto& vehicle = root.AddComponent<PlayerVehicle>();
  vehicle.kind = PlayerVehicle::Kind::Truck;
  vehicle.Camera = camera.rig->gameObject();
  // Called after Weapons, so guns already has its launchers and projectiles when the buttons are
  // tied to it.
  vehicle.Controls = Controls(scene, guns);
  vehicle.InputReaders = {Ref<Component>(guns)};
  vehicle.Wheels = drive;
  vehicle.EngineSounds = {hum};
  // The effect and its animator come back as pointers and are dereferenced unchecked, so
  // ChaseCamera must have created both.
  vehicle.ScreenEffect = *camera.parts.effect;
  vehicle.ScreenEffectAnimator = *camera.parts.effectAnimator;
  return root;
}

}  // namespace rb
