/*
 * Builds the yard, the player's bus, the enemies, a set of identical levels and the HUD, and wires
 * them all into one game manager. That manager is created first but stays inactive while its
 * fields are filled, and is switched on as the last step. If the stored preferences name a level
 * that does not exist, nothing of this is built and a message takes its place. Enemies are counted
 * while they are placed, and the count then goes into the levels, so the levels have to be built
 * after them.
 */
#include "scenes/grounds/EnemyArena.h"

#include <cstdio>
#include <string>

#include "enemies/EnemyContext.h"
#include "missions/GameManager.h"
#include "missions/LevelStats.h"
#include "missions/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/kit/TrafficVehicleDriver.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/city/CityLooks.h"
#include "scenes/prefabs/BusPrefab.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "scenes/prefabs/PrefabParts.h"
#include "scenes/screens/MissionHud.h"

namespace rb {

namespace {

constexpr float kHalf = arena::kSize * 0.5f;
const Vec3 kPlayerStart(0.0f, 0.0f, -90.0f);

// The arena's mission: long enough to try everything, and never complete.
constexpr float kArenaTime = 900.0f;
constexpr int kArenaHealth = 3000;
// The kill target of the single wave in each level. The arena places eight counted enemies, so the
// target stays far out of reach.
constexpr int kUnreachableWave = 1000000;

// Presses the level start screen's OK at once: the arena is for trying the
// enemies, not for reading a mission briefing.
class ArenaAutoStart : public Component {
 public:
  // Does nothing when there is no manager or the game is already over.
  void Start() override {
    if (GameManager* gm = GameManager::instance; gm && !gm->gameOver) gm->OkayLevelStart();
  }
};

// A static block: drawn, solid, and cut out of the navigation mesh.
GameObject& Block(Scene& scene, Transform* parent, const std::string& name, Vec3 position, Vec3 size, Vec4 color,
                  float heading = 0.0f) {
  // The position given is the middle of the block's foot, so the centre is lifted by half the
  // height: a 3 high crate is centred at y 1.5. Mesh, collider and navigation cut-out all take the
  // same size; if they differed, enemies would path through walls or shy away from empty ground.
  GameObject& go = scene.CreateObject(name, parent);
  go.transform().SetPositionAndRotation(position + Vec3(0.0f, size.y * 0.5f, 0.0f), Euler(0.0f, heading, 0.0f));
  go.AddComponent<MeshRenderer>(meshes::Box(size), MakeMaterial(color));
  prefab_parts::SolidBox(go, size);
  prefab_parts::KeepOffNavMesh(go, size);
  return go;
}

void BuildGround(Scene& scene) {
  GameObject& root = scene.CreateObject("Arena");
  GameObject& ground = scene.CreateObject("Ground", &root.transform());
  // A concrete yard in slabs of 3.75 m.
  ground.AddComponent<MeshRenderer>(meshes::Plane(Vec2(arena::kSize), 12),
                                    city_looks::PavingMaterial(Vec2(arena::kSize / 30.0f)));
  // Centred at -1 with a thickness of 2, so the solid ground's top lies at y 0, the height the
  // blocks stand on.
  prefab_parts::SolidBox(ground, Vec3(arena::kSize, 2.0f, arena::kSize), Vec3(0.0f, -1.0f, 0.0f));
  auto& floor = ground.AddComponent<NavMeshSource>();
  floor.shape = NavMeshSource::Shape::Plane;
  floor.size = Vec3(arena::kSize, 0.0f, arena::kSize);

  Transform* t = &root.transform();
  const Vec4 wall(0.55f, 0.52f, 0.48f, 1.0f), crate(0.55f, 0.35f, 0.18f, 1.0f), steel(0.3f, 0.38f, 0.5f, 1.0f);
  // Perimeter.
  Block(scene, t, "WallNorth", Vec3(0, 0, kHalf - 1), Vec3(arena::kSize, 4, 2), wall);
  // The walls are 2 thick and centred 1 inside the edge, so they fill 118 to 120 and stay on the
  // ground. The east and west walls are 4 shorter, running from -118 to 118, and meet the other
  // two without overlapping at the corners.
  Block(scene, t, "WallSouth", Vec3(0, 0, -kHalf + 1), Vec3(arena::kSize, 4, 2), wall);
  Block(scene, t, "WallEast", Vec3(kHalf - 1, 0, 0), Vec3(2, 4, arena::kSize - 4), wall);
  Block(scene, t, "WallWest", Vec3(-kHalf + 1, 0, 0), Vec3(2, 4, arena::kSize - 4), wall);
  // A long wall between the player's start and the enemies: chasers go round it.
  Block(scene, t, "Barrier", Vec3(0, 0, -45), Vec3(70, 5, 2), wall);
  // The barrier ends at x 35 and the wing fills 35 to 37, so they join without a gap. The wings
  // reach from z -46 to -30, which makes a pocket open towards the enemies: a chaser that enters
  // it has to come back out to get round.
  Block(scene, t, "BarrierWingL", Vec3(-36, 0, -38), Vec3(2, 5, 16), wall);
  Block(scene, t, "BarrierWingR", Vec3(36, 0, -38), Vec3(2, 5, 16), wall);
  // Containers and crates.
  Block(scene, t, "ContainerA", Vec3(-45, 0, 10), Vec3(6, 5, 14), steel, 20.0f);
  Block(scene, t, "ContainerB", Vec3(45, 0, 25), Vec3(6, 5, 14), Vec4(0.6f, 0.2f, 0.15f, 1), -35.0f);
  Block(scene, t, "ContainerC", Vec3(10, 0, 50), Vec3(14, 5, 6), steel, 10.0f);
  // The crates stand 30 apart from x -75 to 75, alternating between z -10 and z 2, each turned 15
  // degrees further than the one before.
  for (int i = 0; i < 6; ++i) {
    float x = -75.0f + 30.0f * static_cast<float>(i);
    Block(scene, t, "Crate" + std::to_string(i), Vec3(x, 0, -10.0f + 12.0f * static_cast<float>(i % 2)), Vec3(3, 3, 3),
          crate, 15.0f * static_cast<float>(i));
  }
  // Pillars.
  for (int i = 0; i < 4; ++i) {
    // Angles of 45, 135, 225 and 315 degrees, measured from +z towards +x, give a square around
    // (0, 15). The first pillar lands at about (17.7, 32.7).
    float a = static_cast<float>(i) * 90.0f + 45.0f;
    Vec3 at(std::sin(a * kDeg2Rad) * 25.0f, 0.0f, 15.0f + std::cos(a * kDeg2Rad) * 25.0f);
    Block(scene, t, "Pillar" + std::to_string(i), at, Vec3(2.5f, 8, 2.5f), wall);
  }

  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles(Vec3(50.0f, -30.0f, 0.0f));
  sun.AddComponent<Light>();
}

// The health bar, the enemies-left count and the lose screen.
void BuildHud(Scene& scene, GameManager& gm) {
  // BuildEnemyArena finds this object again by its name to add the mission HUD to it, so the two
  // names must stay the same.
  GameObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  canvasObject.AddComponent<RectTransform>().Stretch();
  Transform* canvas = &canvasObject.transform();

  GameObject& health = scene.CreateObject("HealthSlider", canvas);
  health.AddComponent<RectTransform>().Place(Vec2(0.0f, 0.0f), Vec2(30.0f, 30.0f), Vec2(360.0f, 28.0f));
  auto& bar = health.AddComponent<Slider>();
  // The bar only displays health; the player must not be able to drag it.
  bar.interactable = false;
  bar.fillColor = Color(0.25f, 0.85f, 0.35f, 1.0f);
  gm.HealthSlider = bar;

  GameObject& left = scene.CreateObject("EnemiesLeftObject", canvas);
  left.AddComponent<RectTransform>().Place(Vec2(1.0f, 0.0f), Vec2(-30.0f, 30.0f), Vec2(300.0f, 40.0f));
  // Starts hidden. The manager is handed direct references to this panel and its number, so it has
  // no need to search for inactive objects.
  left.SetActive(false);
  left.AddComponent<Image>().color = Color(0.08f, 0.1f, 0.16f, 0.8f);
  gm.EnemiesLeftObject = left;
  GameObject& caption = scene.CreateObject("EnemiesLeftCaption", &left.transform());
  caption.AddComponent<RectTransform>().Place(Vec2(0.0f, 0.5f), Vec2(14.0f, 0.0f), Vec2(200.0f, 36.0f));
  Text& captionText = caption.AddComponent<Text>();
  captionText.SetText("Enemies left");
  captionText.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
  captionText.alignment = TextAlignment::MiddleLeft;
  GameObject& leftText = scene.CreateObject("EnemiesLeftText", &left.transform());
  leftText.AddComponent<RectTransform>().Place(Vec2(1.0f, 0.5f), Vec2(-14.0f, 0.0f), Vec2(80.0f, 36.0f));
  Text& count = leftText.AddComponent<Text>();
  count.color = Color(1.0f, 0.82f, 0.25f, 1.0f);
  count.fontSize = 30.0f;
  count.alignment = TextAlignment::MiddleRight;
  gm.EnemiesLeftText = count;

  GameObject& lose = scene.CreateObject("LoseScreen", canvas);
  lose.AddComponent<RectTransform>().Stretch();
  // The dimming screen covers the whole canvas and starts hidden, together with the reason text
  // beneath it.
  lose.SetActive(false);
  lose.AddComponent<Image>().color = Color(0.0f, 0.0f, 0.0f, 0.55f);
  gm.LoseScreen = lose;
  GameObject& reason = scene.CreateObject("LoseReasonText", &lose.transform());
  reason.AddComponent<RectTransform>().Place(Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(900.0f, 80.0f));
  Text& reasonText = reason.AddComponent<Text>();
  reasonText.fontSize = 48.0f;
  reasonText.color = Color(1.0f, 0.3f, 0.2f, 1.0f);
  reasonText.alignment = TextAlignment::MiddleCenter;
  gm.LoseReasonText = reasonText;
}

void BuildLevels(Scene& scene, GameManager& gm, GameObject& start, int countedEnemies) {
  GameObject& levels = scene.CreateObject("Levels");
  gm.Levels = levels;
  // Every level number plays the arena, whichever one the preferences hold.
  for (int n = 1; n <= pref::kLastLevel; ++n) {
    // The numbers run from 1 to the last level inclusive, the same range StartProblem accepts, so
    // a level that passes the check has an object here.
    GameObject& level = scene.CreateObject("Level" + std::to_string(n), &levels.transform());
    level.SetActive(false);
    auto& stats = level.AddComponent<LevelStats>();
    stats.TimeToComplete = kArenaTime;
    stats.PlayerHealth = kArenaHealth;
    stats.RewardCash = 0;
    stats.LevelStartingText = "Enemy arena";
    stats.TotalEnemies = countedEnemies;
    stats.NumberOfEnemies = {kUnreachableWave};
    // One checkpoint, matching the single entry in NumberOfEnemies and the single stage pushed
    // below; the three have to change together.
    stats.NumberOfCheckpoints = 1;
    stats.PlayerSpawnPoint = start;
    GameObject& stage = scene.CreateObject("Stage", &level.transform());
    stage.SetActive(false);
    stats.Checkpoints.push_back(stage);
  }
}

// Spaces the points evenly, starting at +z of the centre. Ten points give steps of 36 degrees;
// with radius 12 around (0, 0, -80) the first is at (0, 0, -68). A count of zero returns an empty
// list.
std::vector<Ref<GameObject>> Ring(Scene& scene, const std::string& name, int count, float radius, Vec3 centre) {
  GameObject& group = scene.CreateObject(name);
  std::vector<Ref<GameObject>> out;
  for (int i = 0; i < count; ++i) {
    float a = 360.0f * static_cast<float>(i) / static_cast<float>(count);
    GameObject& p = scene.CreateObject(name + std::to_string(i), &group.transform());
    Vec3 at = centre + Vec3(std::sin(a * kDeg2Rad) * radius, 0.0f, std::cos(a * kDeg2Rad) * radius);
    // Facing the middle of the arena.
    Vec3 inward(-at.x, 0.0f, -at.z);
    // A point within 0.01 of the origin has no usable direction to the middle, and normalizing it
    // would divide by almost nothing, so it keeps the identity rotation.
    p.transform().SetPositionAndRotation(at,
                                         LengthSquared(inward) > 1e-4f ? LookRotation(Normalized(inward)) : kIdentity);
    out.emplace_back(p);
  }
  return out;
}

// The game manager plays the stored level; in progression mode it needs one
// that exists. Without it the arena says so instead of starting a mission with
// no health and a hidden player.
std::string StartProblem() {
  // An empty string means there is no problem. Outside progression mode the stored level is not
  // looked at, so any value will do there.
  if (Prefs::GetInt(pref::kSelectedMode) != pref::kProgressionMode) return {};
  int level = Prefs::GetInt(pref::kCurrentLevel);
  if (level >= 1 && level <= pref::kLastLevel) return {};
  return "the arena in progression mode needs a level from 1 to " + std::to_string(pref::kLastLevel) +
         " (\"CurrentLevel\" is " + std::to_string(level) + "): choose one with --level N, or use --mode free";
}

// Stands in for the entire arena: the message goes to the log and onto a canvas of its own, and no
// manager, enemies or player are created.
void BuildStartProblem(Scene& scene, const std::string& message) {
  log::Error("EnemyArena cannot start: " + message);
  GameObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  canvasObject.AddComponent<RectTransform>().Stretch();
  GameObject& label = scene.CreateObject("ArenaErrorText", &canvasObject.transform());
  label.AddComponent<RectTransform>().Place(Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(1100.0f, 200.0f));
  Text& text = label.AddComponent<Text>();
  text.fontSize = 28.0f;
  text.wrap = true;
  text.alignment = TextAlignment::MiddleCenter;
  text.SetText("The enemy arena cannot start: " + message);
}

}  // namespace

void BuildEnemyArena(Scene& scene) {
  if (std::string problem = StartProblem(); !problem.empty()) return BuildStartProblem(scene, problem);

  // The game manager first: it wakes first, so the enemies find the player.
  GameObject& managerObject = scene.CreateObject(std::string(arena::kGameManager));
  // Held inactive so that its components do not start before the bus, levels, spawn points and HUD
  // they refer to are in place. The last line of this function switches it on.
  managerObject.SetActive(false);
  GameManager& gm = managerObject.AddComponent<GameManager>();
  managerObject.AddComponent<ArenaAutoStart>();

  BuildGround(scene);
  // The player drives the game's own bus, with its guns, gunner, cameras and
  // controls, hidden until the game manager places it at the start.
  BuildWeaponServices(scene);
  gm.BusPlayer = BuildBusPrefab(scene, gm);
  GameObject& start = scene.CreateObject("PlayerStart");
  // Each level uses this object as its spawn point, and the enemies below are turned towards the
  // same position.
  start.transform().SetPosition(kPlayerStart);

  // Patrol points of the walking robots, more than 30 units apart.
  GameObject& patrol = scene.CreateObject(std::string(arena::kPatrolPoints));
  // The closest pair is the first two, about 61 apart. The walking robot is placed on the first
  // point, so moving that one means moving the robot too.
  const Vec3 points[] = {{60, 0, -70}, {95, 0, -20}, {60, 0, 40}, {95, 0, 95}, {20, 0, 95}};
  for (size_t i = 0; i < std::size(points); ++i) {
    GameObject& p = scene.CreateObject("Waypoint" + std::to_string(i), &patrol.transform());
    p.transform().SetPosition(points[i]);
  }
  gm.spawnPoints = patrol;
  gm.FreeModeStartingPositions = Ring(scene, "FreeModeStartingPositions", 10, 12.0f, kPlayerStart + Vec3(0, 0, 10));
  // A radius of 100 around the origin keeps these places inside the walls, whose inner faces are
  // at 118.
  gm.FreeModeEnemyLocations = Ring(scene, "FreeModeEnemyLocations", 17, 100.0f, Vec3(0.0f));
  gm.Enemies = FreeModeEnemyVariants();

  // One of every enemy, facing the player's start.
  GameObject& enemies = scene.CreateObject(std::string(arena::kEnemies));
  struct Placed {
    EnemyKind kind;
    Vec3 at;
  };
  const Placed placed[] = {
      {EnemyKind::EnemyCar, {-40, 0, 40}},     {EnemyKind::FlyingCar, {40, 0, 65}},
      {EnemyKind::GunPost, {-70, 0, -50}},     {EnemyKind::GroundRobot, {20, 0, 80}},
      {EnemyKind::FlyingEnemy, {-20, 0, 95}},  {EnemyKind::MuscleCar, {75, 0, 5}},
      {EnemyKind::WalkingRobot, {60, 0, -70}}, {EnemyKind::GunTower, {85, 0, 80}},
      {EnemyKind::ShootingCar, {-85, 0, 85}},
  };
  // Ends at 8: nine enemies are placed and the walking robot is left out. The traffic car and the
  // prisoner are added after the loop and do not enter the count. Too high a number would leave
  // the levels expecting kills that cannot be scored.
  int counted = 0;
  for (const Placed& p : placed) {
    // Only the horizontal direction is used, so the enemies do not tilt. None may stand exactly on
    // the player's start, where the direction would be zero.
    Quat facing = LookRotation(Normalized(Vec3(kPlayerStart.x - p.at.x, 0.0f, kPlayerStart.z - p.at.z)));
    Instantiate(EnemyPrefab(p.kind), p.at, facing, &enemies.transform());
    // Walking robots' deaths are not counted as kills.
    if (p.kind != EnemyKind::WalkingRobot) ++counted;
  }

  // With heading 0 the car already faces its first waypoint, straight along +z. The last waypoint
  // is its starting corner, which closes the loop, and at 105 the route keeps 13 clear of the
  // walls.
  GameObject& traffic = Instantiate(TrafficCarPrefab(), Vec3(-105, 0, -105), Euler(0, 0, 0), &enemies.transform());
  if (auto* driver = traffic.GetComponent<TrafficVehicleDriver>())
    driver->waypoints = {Vec3(-105, 0, 105), Vec3(105, 0, 105), Vec3(105, 0, -105), Vec3(-105, 0, -105)};
  Instantiate(PrisonerPrefab(), Vec3(-100, 0, -100), Euler(0, 45, 0));

  BuildLevels(scene, gm, start, counted);
  BuildHud(scene, gm);
  if (GameObject* hud = scene.Find("Canvas")) BuildMissionHud(scene, gm, hud->transform(), {});

  Navigation::AddBuildSteps(scene, prefab_parts::EnemyNavMeshSettings());

  managerObject.SetActive(true);
}

}  // namespace rb
