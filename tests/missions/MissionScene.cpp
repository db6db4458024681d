/*
 * Builds a small gameplay scene in code and gives tests the handles to start, step and inspect it.
 * The MissionWorld constructor registers BuildMission as the builder of the first scene in the
 * build list; Start then writes the chosen mode and level to the preferences and loads that scene.
 * The builder and the world share one vector of level setups, so a restart rebuilds the same
 * levels. Within a build the order matters: the manager is created first but activated last, once
 * its references are filled in.
 */
#include "MissionScene.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/CameraScreenEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/Layers.h"

namespace rb::test {

// A function-level static, so the prefab outlives every scene and the pointers stored in the
// manager's Enemies list stay valid across reloads.
const Prefab& TestEnemy() {
  static const Prefab prefab{"TestEnemy", [](GameObject& root) { root.SetTag("Enemy"); }};
  return prefab;
}

namespace {

// Makes a child object holding one component. The scene owns both, so the reference is good only
// until that scene is torn down.
template <class T>
T& Widget(Scene& scene, const std::string& name, Transform* parent) {
  return scene.CreateObject(name, parent).AddComponent<T>();
}

// Screens start closed, so one found open in a test was opened by the code being tested.
GameObject& Screen(Scene& scene, const std::string& name, Transform* parent) {
  GameObject& go = scene.CreateObject(name, parent);
  go.SetActive(false);
  return go;
}

}  // namespace

void BuildMission(Scene& scene, const std::vector<LevelSetup>& levels) {
  // The game manager first: it is torn down first, before the triggers that
  // report their deactivation to it.
  GameObject& managerObject = scene.CreateObject("GameManager");
  // Kept inactive while its fields are filled, so it does not wake with half its references empty;
  // the last line of this function switches it on.
  managerObject.SetActive(false);
  GameManager& gm = managerObject.AddComponent<GameManager>();

  GameObject& bus = scene.CreateObject("Bus");
  bus.SetTag("Player");
  bus.SetLayer(layers::kPlayer);  // as the game's vehicles are
  bus.SetActive(false);
  gm.BusPlayer = bus;

  GameObject& levelRoot = scene.CreateObject("Levels");
  gm.Levels = levelRoot;
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelSetup& setup = levels[i];
    // Level names count from 1 but stage names from 0, so the first stage of the first level is
    // "Levels/Level1/Stage0".
    GameObject& level = scene.CreateObject("Level" + std::to_string(i + 1), &levelRoot.transform());
    level.SetActive(false);
    auto& stats = level.AddComponent<LevelStats>();
    stats.TimeToComplete = setup.time;
    stats.PlayerHealth = setup.health;
    stats.RewardCash = setup.reward;
    stats.TotalEnemies = setup.totalEnemies;
    stats.LevelStartingText = setup.text;
    stats.NumberOfEnemies = setup.waves;
    stats.NumberOfCheckpoints = setup.stages;
    GameObject& spawn = scene.CreateObject("Spawn", &level.transform());
    // The quarter turn differs from the default heading, so a bus that took over only the position
    // can be told from one placed fully.
    spawn.transform().SetPositionAndRotation(setup.spawn, Euler(0, 90, 0));
    stats.PlayerSpawnPoint = spawn;
    // The loop runs to the same number as NumberOfCheckpoints, which keeps the list and the count
    // in step. Waves are set separately and may be fewer than the stages; the others are then
    // ended by a checkpoint.
    for (int s = 0; s < setup.stages; ++s) {
      GameObject& stage = scene.CreateObject("Stage" + std::to_string(s), &level.transform());
      stage.SetActive(false);
      stats.Checkpoints.push_back(stage);
    }
  }

  for (int i = 0; i < 10; ++i) {
    GameObject& p = scene.CreateObject("Start" + std::to_string(i));
    // The spacing makes a position reveal its index: Start3 lies at x = 300. The enemy points do
    // the same along z in steps of 50, so EnemyPoint4 lies at z = 200.
    p.transform().SetPosition(Vec3(100.0f * i, 0, 0));
    gm.FreeModeStartingPositions.push_back(p);
  }
  for (int i = 0; i < 17; ++i) {
    GameObject& p = scene.CreateObject("EnemyPoint" + std::to_string(i));
    p.transform().SetPosition(Vec3(0, 0, 50.0f * i));
    gm.FreeModeEnemyLocations.push_back(p);
  }
  // Every slot holds the same template, so tests can count spawned enemies but not tell which slot
  // one came from.
  for (int i = 0; i < 14; ++i) gm.Enemies.push_back(&TestEnemy());

  GameObject& camera = scene.CreateObject("MainCamera");
  auto& effect = camera.AddComponent<CameraScreenEffect>();
  effect.SetEnabled(false);
  auto& animator = camera.AddComponent<Animator>();
  animator.SetEnabled(false);
  gm.CamEffect = effect;
  gm.CamEffectAnimator = animator;
  GameObject& missileCam = scene.CreateObject("MissileCam");
  missileCam.SetActive(false);
  gm.MissileCam = missileCam;

  auto& sfx = scene.CreateObject("SFXPlayer").AddComponent<AudioSource>();
  sfx.playOnAwake = false;
  gm.SFXPlayer = sfx;
  // 441 samples at 44100 per second make 10 ms of silence, enough for a real clip to play.
  gm.ClickSound = std::make_shared<AudioClip>("Click", std::vector<float>(441, 0.0f), 44100);

  Transform* ui = &scene.CreateObject("Canvas").transform();
  gm.HealthSlider = Widget<Slider>(scene, "HealthSlider", ui);
  GameObject& timeBar = scene.CreateObject("TimeBar", ui);
  gm.TimeBar = timeBar;
  gm.TimeSlider = Widget<Slider>(scene, "TimeSlider", &timeBar.transform());
  Text& levelNo = Widget<Text>(scene, "LevelNoText", ui);
  levelNo.gameObject().SetActive(false);
  // The returned widget is not stored in a manager field, so it can be reached only as a child of
  // LevelNoText.
  Widget<Text>(scene, "Number", &levelNo.transform());
  gm.LevelNoText = levelNo;
  GameObject& enemiesLeft = Screen(scene, "EnemiesLeftObject", ui);
  gm.EnemiesLeftObject = enemiesLeft;
  gm.EnemiesLeftText = Widget<Text>(scene, "EnemiesLeftText", &enemiesLeft.transform());
  GameObject& cashBox = Screen(scene, "GameplayCashBox", ui);
  gm.GameplayCashBox = cashBox;
  gm.GameplayCashBoxText = Widget<Text>(scene, "GameplayCashBoxText", &cashBox.transform());
  GameObject& powerUp = Screen(scene, "PowerUpWindow", ui);
  gm.PowerUpWindow = powerUp;
  gm.PowerUpText = Widget<Text>(scene, "PowerUpText", &powerUp.transform());
  GameObject& info = Screen(scene, "InformationBox", ui);
  gm.InformationBox = info;
  gm.InformationText = Widget<Text>(scene, "InformationText", &info.transform());
  gm.Fader = Screen(scene, "Fader", ui);

  GameObject& start = Screen(scene, "LevelStartScreen", ui);
  gm.LevelStartScreen = start;
  gm.StartingDialogText = Widget<Text>(scene, "StartingDialogText", &start.transform());
  gm.PauseScreen = Screen(scene, "PauseScreen", ui);
  GameObject& win = Screen(scene, "WinScreen", ui);
  gm.WinScreen = win;
  gm.CashText = Widget<Text>(scene, "CashText", &win.transform());
  gm.SaveProblemText = Widget<Text>(scene, "SaveProblemText", &win.transform());
  // Hidden on its own account as well, so opening the win screen does not reveal it.
  gm.SaveProblemText->gameObject().SetActive(false);
  gm.NextWinButton = scene.CreateObject("NextLevel", &win.transform());
  GameObject& lose = Screen(scene, "LoseScreen", ui);
  gm.LoseScreen = lose;
  gm.LoseReasonText = Widget<Text>(scene, "LoseReasonText", &lose.transform());
  GameObject& loading = Screen(scene, "LoadingDialog", ui);
  gm.LoadingDialog = loading;
  gm.LoadingFiller = Widget<Image>(scene, "LoadingFiller", &loading.transform());

  // Must stay last: the manager wakes here and may use any of the references set above.
  managerObject.SetActive(true);
}

std::vector<std::string> Events() {
  std::vector<std::string> out;
  for (const ProgressionEvent& e : Analytics::sink().All()) out.push_back(e.status + " " + e.name);
  return out;
}

int CountEvents(const std::string& entry) {
  int n = 0;
  // Each comparison adds 0 or 1. The match is exact, so the entry must hold both the status and
  // the name, separated by one space.
  for (const std::string& e : Events()) n += e == entry;
  return n;
}

// Members are initialised in the order the header declares them: the empty stores are installed
// first, then the engine is made, then the setups.
MissionWorld::MissionWorld(std::vector<LevelSetup> setups)
    : levels(std::make_shared<std::vector<LevelSetup>>(std::move(setups))) {
  // The builder captures its own shared pointer and not this, and reads through it at each build,
  // so a setup changed through levels takes effect at the next load.
  auto shared = levels;
  engine.scenes().SetBuildList({
      {"GamePlay", [shared](Scene& s) { BuildMission(s, *shared); }},
      {"MainMenu", [](Scene& s) { s.CreateObject("Menu"); }},
  });
}

// Preferences are written before the load, because the manager wakes during it. Index 0 is
// "GamePlay", the first entry of the build list. References into the previous scene must not be
// used afterwards.
GameManager& MissionWorld::Start(int mode, int level) {
  Prefs::SetInt("SelectedMode", mode);
  Prefs::SetInt("CurrentLevel", level);
  engine.scenes().LoadImmediately(0);
  return gm();
}

bool MissionWorld::Shown(std::string_view path) const {
  GameObject* go = Find(path);
  // Needs the whole chain of parents to be active, so a widget that is on inside a closed screen
  // counts as not shown; a path that is not found also gives false.
  return go && go->activeInHierarchy();
}

// Splits off the root's name and leaves the rest to Transform::Find: "Levels/Level1/Stage1"
// becomes the root "Levels" and the path "Level1/Stage1". Without a slash, substr up to npos keeps
// the whole path as the root name.
GameObject* MissionWorld::FindAny(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* root : engine.activeScene()->roots()) {
    if (root->name() != first) continue;
    if (slash == std::string_view::npos) return root;
    // When this root lacks the rest of the path the loop goes on, so a later root of the same name
    // can still match.
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

}  // namespace rb::test
