/*
 * Builds a small live mission in which tests can spawn enemies, step time and watch the results.
 * The constructor stores the chosen mode, loads a scene with the bus, patrol points and floor,
 * lets the caller add objects, and sets up the navigation mesh last so that it covers them all. It
 * then starts the level so that the world runs. SpawnLog stands in for a projectile or effect:
 * building a copy adds an entry, and the copy's Awake fills in its pose.
 */
#include "EnemyTestWorld.h"

#include <cmath>

#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Prefs.h"

namespace rb::test {

SpawnLog::SpawnLog(std::string name) {
  prefab.name = std::move(name);
  prefab.build = [this](GameObject& root) {
    // The pose is set after the build: read it once the copy is placed.
    spawns.push_back({Time::time(), Vec3(0.0f), kIdentity});
    // The entry is remembered by index, because later spawns can make the vector reallocate and
    // would leave a pointer dangling.
    size_t index = spawns.size() - 1;
    struct Placed : Component {
      SpawnLog* log = nullptr;
      size_t index = 0;
      void Awake() override {
        log->spawns[index].position = transform().position();
        log->spawns[index].rotation = transform().rotation();
      }
    };
    // Awake must run later than this call, as log is still null until the next line sets it.
    auto& placed = root.AddComponent<Placed>();
    placed.log = this;
    placed.index = index;
  };
}

// Compares each spawn with the first of the latest group, so spawns must be in time order. Times
// 1.0, 1.0 and 1.5 give groups of 2 and 1; an empty log gives no groups.
std::vector<std::vector<SpawnLog::Spawn>> SpawnLog::Volleys() const {
  std::vector<std::vector<Spawn>> out;
  for (const Spawn& s : spawns) {
    if (out.empty() || std::abs(out.back().front().time - s.time) > 1e-4f) out.emplace_back();
    out.back().push_back(s);
  }
  return out;
}

EnemyWorld::EnemyWorld(EnemyWorldOptions options) {
  Prefs::SetInt("SelectedMode", options.mode);
  Prefs::SetInt("CurrentLevel", 1);
  LevelSetup level;
  // Health and time are large enough that hits and long runs do not end the mission in the middle
  // of a test.
  level.health = 100000;
  level.time = 10000.0f;
  level.totalEnemies = 3;
  level.waves = {3};
  level.spawn = Vec3(0.0f, 0.0f, -60.0f);
  engine.scenes().LoadImmediately("EnemyTest", [&](Scene& s) {
    BuildMission(s, {level});
    GameManager* gm = s.FindObjectOfType<GameManager>(true);
    GameObject& bus = *gm->BusPlayer;
    auto& body = bus.AddComponent<Rigidbody>();
    body.SetMass(2000.0f);
    body.SetConstraints(kFreezeRotation);
    auto& hull = bus.AddComponent<BoxCollider>();
    hull.SetSize(Vec3(2.6f, 3.2f, 8.0f));
    hull.SetCenter(Vec3(0.0f, 1.7f, 0.0f));

    GameObject& patrol = s.CreateObject("spawnPoints");
    for (size_t i = 0; i < options.patrolPoints.size(); ++i)
      s.CreateObject("Point" + std::to_string(i), &patrol.transform()).transform().SetPosition(options.patrolPoints[i]);
    gm->spawnPoints = patrol;

    GameObject& floor = s.CreateObject("Floor");
    auto& ground = floor.AddComponent<BoxCollider>();
    ground.SetSize(Vec3(400.0f, 2.0f, 400.0f));
    // A box 2 high centred at -1 has its top at y = 0, level with the navigation plane.
    ground.SetCenter(Vec3(0.0f, -1.0f, 0.0f));
    auto& source = floor.AddComponent<NavMeshSource>();
    source.shape = NavMeshSource::Shape::Plane;
    source.size = Vec3(400.0f, 0.0f, 400.0f);
    if (options.more) options.more(s);
    NavMeshSettings nav;
    nav.cellSize = 0.5f;
    nav.cellHeight = 0.25f;
    nav.agentRadius = 1.0f;
    Navigation::AddBuildSteps(s, nav);
  });
  gm().OkayLevelStart();  // past the level start screen: the world runs
}

EnemyWorld::~EnemyWorld() { engine.scenes().UnloadAll(); }

void EnemyWorld::MovePlayer(const Vec3& position) {
  player().transform().SetPosition(position);
  // Without this the bus would carry its old speed on from the new place.
  if (auto* body = player().GetComponent<Rigidbody>()) body->SetVelocity(Vec3(0.0f));
}

GameObject& EnemyWorld::Spawn(const Prefab& prefab, const Vec3& at, float heading) {
  return Instantiate(prefab, at, Euler(0.0f, heading, 0.0f));
}

// The condition is tested before each frame of 1/60 s and once more at the end, so one that
// already holds costs no step and one met by the last step still counts.
bool EnemyWorld::StepUntil(const std::function<bool()>& done, float seconds) {
  for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
    if (done()) return true;
    engine.Step(1.0f / 60.0f);
  }
  return done();
}

float FlatDistance(const Vec3& a, const Vec3& b) { return Distance(Vec3(a.x, 0.0f, a.z), Vec3(b.x, 0.0f, b.z)); }

}  // namespace rb::test
