#include "scenes/city/GamePlayScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "controls/GameControls.h"
#include "enemies/EnemyCompass.h"
#include "menus/IgnoreListenerVolume.h"
#include "missions/DropOffPassengers.h"
#include "missions/GameManager.h"
#include "missions/LevelStats.h"
#include "missions/MissileCamTrigger.h"
#include "missions/MissionPause.h"
#include "missions/ObjectiveMarker.h"
#include "missions/PassengerCount.h"
#include "missions/PickUpItem.h"
#include "missions/PickUpPassengers.h"
#include "missions/PrefKeys.h"
#include "missions/TransformationPrompt.h"
#include "missions/UserMessages.h"
#include "platform/app/AppExtensions.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Layers.h"
#include "scenes/SceneNames.h"
#include "scenes/city/City.h"
#include "scenes/city/MissionVehicles.h"
#include "scenes/city/PassengerStops.h"
#include "scenes/prefabs/BusPrefab.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "scenes/prefabs/EnemyTemplates.h"
#include "scenes/prefabs/PrefabParts.h"
#include "scenes/screens/GamePlayScreens.h"
#include "scenes/screens/MissionHud.h"
#include "scenes/screens/ScreenBuilder.h"
#include "sounds/GameSounds.h"
#include "vehicles/DropOffPlane.h"
#include "vehicles/RotatePickUp.h"
#include "vehicles/VehiclesSwitcher.h"

namespace rb {

namespace {

void Place(GameObject& object, const Pose& pose) {
  object.transform().SetPositionAndRotation(pose.position, Euler(pose.rotation));
}

GameObject& Point(Scene& scene, const std::string& name, Transform* parent, const Pose& pose) {
  GameObject& go = scene.CreateObject(name, parent);
  Place(go, pose);
  return go;
}

GameObject& CheckpointObject(Scene& scene, const StageDefinition& stage, Transform* parent) {
  GameObject& go = scene.CreateObject(stage.trigger, parent);
  go.transform().SetPosition(stage.volume.position);
  if (stage.trigger == "PickUpPassengers")
    BuildPassengerStop(scene, go.AddComponent<PickUpPassengers>(), stage, parent);
  else if (stage.trigger == "DropOffPassengers")
    BuildPassengerStop(scene, go.AddComponent<DropOffPassengers>(), stage, parent);
  else if (stage.trigger == "DropOffPlane")
    go.AddComponent<DropOffPlane>();
  else {
    auto& change = go.AddComponent<VehiclesSwitcher>();
    change.Vehicle = PlayerVehicle::ParseKind(stage.vehicle);
    // The spot stays with the stage: the trigger goes once it has fired.
    if (stage.vehicleAt)
      change.VehicleAt = Point(scene, "VehicleAt", parent, VehiclePose(stage.vehicle, *stage.vehicleAt));
  }
  prefab_parts::TriggerBox(go, stage.volume.size);
  layers::PutOnLayer(go, layers::kMissionZone, false);
  // A glowing marker the player drives into.
  auto& marker = go.AddComponent<MeshRenderer>(meshes::Cylinder(stage.volume.size.x * 0.5f, 0.3f, 24),
                                               MakeMaterial(Vec4(0.2f, 1.0f, 0.4f, 0.6f)));
  marker.castShadows = false;
  if (auto m = marker.sharedMaterial()) {
    m->transparent = true;
    m->emissive = Vec3(0.1f, 0.6f, 0.2f);
  }
  return go;
}

// A glowing crate floating above the road; it goes when the bus touches it.
void BuildPickup(Scene& scene, const PickupDefinition& def, Transform* stage) {
  GameObject& pickup = scene.CreateObject("PickUpItem", stage);
  pickup.transform().SetPosition(def.position);
  pickup.AddComponent<PickUpItem>().Type = def.type;
  prefab_parts::TriggerBox(pickup, Vec3(3.0f));
  layers::PutOnLayer(pickup, layers::kMissionZone, false);
  auto material = MakeMaterial(Vec4(0.3f, 0.9f, 1.0f, 1.0f));
  material->emissive = Vec3(0.15f, 0.5f, 0.6f);
  pickup.AddComponent<MeshRenderer>(meshes::Box(Vec3(1.2f)), material);
  pickup.AddComponent<RotatePickUp>();  // it turns slowly, to catch the eye
}

void BuildPrompt(Scene& scene, Transform* stage) {
  GameObject& prompt = screen::CanvasRoot(scene, "TransformationPrompt");
  prompt.transform().SetParent(stage, false);
  Image& card = screen::Panel(scene, "Card", &prompt.transform(), {screen::kTop, {0, 140}, {620, 84}});
  screen::Label(scene, "PromptText", &card.transform(), "Transform the bus and take to the air!",
                {screen::kCenter, {0, 0}, {600, 80}}, 30.0f);
  prompt.AddComponent<TransformationPrompt>();
}

void BuildLevel(Scene& scene, const LevelDefinition& def, Transform* levels) {
  GameObject& level = scene.CreateObject("Level" + std::to_string(def.number), levels);
  level.SetActive(false);
  auto& stats = level.AddComponent<LevelStats>();
  stats.TimeToComplete = def.TimeToComplete;
  stats.PlayerHealth = def.PlayerHealth;
  stats.RewardCash = def.RewardCash;
  stats.TotalEnemies = def.TotalEnemies;
  // The texts name the player's own keys, or the pad's controls after pad play.
  const bool pad = Engine::Current().input().lastUsed() == InputKind::Gamepad;
  stats.LevelStartingText = controls::FillControlNames(def.LevelStartingText, pad);
  stats.AccomplishmentKey = def.AccomplishmentKey;
  stats.NumberOfCheckpoints = def.NumberOfCheckpoints;
  stats.NumberOfEnemies = def.NumberOfEnemies();
  stats.PlayerSpawnPoint = Point(scene, "PlayerSpawnPoint", &level.transform(),
                                 VehiclePose(def.vehicle, def.PlayerSpawnPoint));
  for (size_t s = 0; s < def.stages.size(); ++s) {
    const StageDefinition& stageDef = def.stages[s];
    GameObject& stage = scene.CreateObject("Stage" + std::to_string(s), &level.transform());
    stage.SetActive(false);
    stats.Checkpoints.push_back(stage);
    if (!stageDef.startMessage.empty() || !stageDef.endMessage.empty()) {
      auto& messages = stage.AddComponent<UserMessages>();
      messages.EnableMessageService = !stageDef.startMessage.empty();
      messages.EnableMessage = controls::FillControlNames(stageDef.startMessage, pad);
      messages.DisableMessageService = !stageDef.endMessage.empty();
      messages.DisableMessage = controls::FillControlNames(stageDef.endMessage, pad);
    }
    if (stageDef.kind == StageKind::Wave) {
      for (const EnemySpawn& e : stageDef.enemies) {
        // The level file only lets through names that have a template.
        GameObject& enemy = Instantiate(*EnemyTemplate(e.kind), e.pose.position, Euler(e.pose.rotation),
                                        &stage.transform());
        // An enemy placed up in the air (a drone, a flying car set high) keeps
        // its height while it chases: its agent walks the street below, and
        // without the offset it would stand too far above the street to join
        // the navigation mesh and would hang where it was placed.
        if (auto* agent = enemy.GetComponent<NavMeshAgent>(); agent && e.pose.position.y > kStreetLevel + 1.0f)
          agent->baseOffset += e.pose.position.y - kStreetLevel;
      }
    } else {
      CheckpointObject(scene, stageDef, &stage.transform());
    }
    if (stageDef.transformationPrompt) BuildPrompt(scene, &stage.transform());
    if (stageDef.missileCamera) stage.AddComponent<MissileCamTrigger>();
    for (const PickupDefinition& p : stageDef.pickups) BuildPickup(scene, p, &stage.transform());
  }
}

std::vector<Ref<GameObject>> Points(Scene& scene, const std::string& name, const std::vector<Pose>& poses) {
  GameObject& parent = scene.CreateObject(name);
  std::vector<Ref<GameObject>> out;
  for (size_t i = 0; i < poses.size(); ++i)
    out.emplace_back(Point(scene, name + std::to_string(i), &parent.transform(), poses[i]));
  return out;
}

}  // namespace

std::string MissionStartProblem(const LevelFile& file, int selectedMode, int currentLevel) {
  if (selectedMode != pref::kProgressionMode) return {};
  int count = static_cast<int>(file.levels.size());
  if (currentLevel >= 1 && currentLevel <= count) return {};
  return file.path + ": level " + std::to_string(currentLevel) + ": not defined (the file defines levels 1 to " +
         std::to_string(count) + ")";
}

void BuildGamePlayFrom(Scene& scene, const LevelFile& file) {
  int mode = Prefs::GetInt(pref::kSelectedMode), levelNumber = Prefs::GetInt(pref::kCurrentLevel);
  std::string problem = MissionStartProblem(file, mode, levelNumber);
  if (!problem.empty()) {
    BuildMissionError(scene, problem);
    return;
  }
  // The career level being played; null in free mode.
  const LevelDefinition* level = mode == pref::kProgressionMode ? &file.levels[static_cast<size_t>(levelNumber - 1)]
                                                                : nullptr;

  // The game manager first: it is torn down first, so the triggers and
  // messages that report their deactivation find no mission to change.
  GameObject& managerObject = scene.CreateObject("GameManager");
  managerObject.SetActive(false);
  GameManager& gm = managerObject.AddComponent<GameManager>();
  MissionPause& pauseKeys = managerObject.AddComponent<MissionPause>();
  managerObject.AddComponent<ObjectiveMarker>();
  managerObject.AddComponent<PassengerCount>();
  managerObject.AddComponent<EnemyCompass>();
  // The mission screens' own clicks: heard while those screens hold the
  // listener volume at 0.
  GameObject& clicks = scene.CreateObject("SFXPlayer", &managerObject.transform());
  auto& sfx = clicks.AddComponent<AudioSource>();
  sfx.playOnAwake = false;
  sfx.group = AudioGroup::Interface;
  clicks.AddComponent<IgnoreListenerVolume>();
  gm.SFXPlayer = sfx;
  gm.ClickSound = sounds::Get("Click");

  BuildCity(scene, file.world);
  BuildWeaponServices(scene);
  BuildMissionVehicles(scene, gm, level);

  GameObject& levels = scene.CreateObject("Levels");
  gm.Levels = levels;
  gm.LastLevel = std::min(pref::kLastLevel, static_cast<int>(file.levels.size()));
  for (const LevelDefinition& def : file.levels) BuildLevel(scene, def, &levels.transform());

  GameObject& patrol = scene.CreateObject("spawnPoints");
  for (size_t i = 0; i < file.world.patrolPoints.size(); ++i)
    Point(scene, "Waypoint" + std::to_string(i), &patrol.transform(), file.world.patrolPoints[i]);
  gm.spawnPoints = patrol;
  gm.FreeModeStartingPositions = Points(scene, "FreeModeStartingPositions", file.world.freeModeStartingPositions);
  gm.FreeModeEnemyLocations = Points(scene, "FreeModeEnemyLocations", file.world.freeModeEnemyLocations);
  // Free mode draws its enemies from the variants (every kind but the walking
  // robot, in a few strengths; more than its 14 draws).
  gm.Enemies = FreeModeEnemyVariants();
  // Where the bus may start in this load: the level's start point, or any of
  // free mode's.
  std::vector<Vec3> starts;
  if (level)
    starts.push_back(level->PlayerSpawnPoint.position);
  else
    for (const Pose& p : file.world.freeModeStartingPositions) starts.push_back(p.position);
  BuildTraffic(scene, file.world, starts);

  pauseKeys.ControlsHelp = BuildMissionScreens(scene, gm, level);
  if (GameObject* hud = scene.Find("Canvas")) {
    BuildMissionHud(scene, gm, hud->transform(), WaterPieces(file.world));
    PlaceMissileCamView(scene, gm, hud->transform());
  }

  // The enemies' ground, kept for the process, so a restart does not build it
  // again. A window builds it on a worker while the loading dialog is drawn;
  // a scripted or replayed run (fixed frame time) waits for it in one frame,
  // so the mission starts at the same frame on any machine.
  Navigation::AddBuildSteps(scene, prefab_parts::EnemyNavMeshSettings());
  scene.SetFixedFrameLoad(true);

  managerObject.SetActive(true);
}

void BuildMissionError(Scene& scene, const std::string& message) {
  log::Error("the mission cannot start: " + message);
  // No one sees this screen in a headless run: it ends as a bad data file does.
  EndHeadlessRun(2);
  using namespace screen;
  GameObject& canvas = CanvasRoot(scene, "Canvas");
  Image& backdrop = FullScreenPanel(scene, "MissionError", &canvas.transform(), Color(0.06f, 0.07f, 0.1f, 1.0f));
  Label(scene, "Title", &backdrop.transform(), "This mission cannot start", {kCenter, {0, -140}, {1000, 60}}, 44.0f,
        Color(1.0f, 0.82f, 0.25f, 1.0f));
  // The screen has room for a few lines; the whole message went to stderr.
  constexpr size_t kShown = 300;
  std::string shown = message.size() > kShown ? message.substr(0, kShown) + "..." : message;
  Text& reason = Label(scene, "MissionErrorText", &backdrop.transform(), shown, {kCenter, {0, -20}, {1100, 160}},
                       26.0f);
  reason.wrap = true;
  GameObject& owner = backdrop.gameObject();
  MakeButton(scene, "BackToMenu", &backdrop.transform(), "Menu", {kCenter, {0, 150}, {240, 80}}, owner,
             [] { Engine::Current().scenes().LoadSceneAsync(scene_names::kMainMenu); });
}

void BuildGamePlay(Scene& scene) {
  std::string error;
  std::optional<LevelFile> file = LoadLevelFile(LevelFilePath(), error);
  if (!file) {
    BuildMissionError(scene, error);
    return;
  }
  BuildGamePlayFrom(scene, *file);
}

}  // namespace rb
