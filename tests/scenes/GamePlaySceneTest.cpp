// The shipped scenes: the build list, boot hand-over, the gameplay scene built
// from data/levels.json in both modes, and a mission refusing a bad file.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "enemies/EnemyCompass.h"
#include "missions/MissionScene.h"
#include "missions/WaterCollider.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/CameraScreenEffect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawListBuilder.h"
#include "platform/ui/UiLayer.h"
#include "scenes/BuildList.h"
#include "scenes/city/CityDistricts.h"
#include "scenes/city/CityParts.h"
#include "scenes/city/GamePlayScene.h"
#include "scenes/city/LevelFile.h"
#include "shop/ShopCatalogue.h"
#include "support/VehicleMissions.h"

namespace rb::test {
namespace {

struct Game {
  Game() { engine.scenes().SetBuildList(MakeBuildList()); }
  void Load(const char* name) { ASSERT_TRUE(engine.scenes().LoadImmediately(engine.scenes().IndexOf(name))); }
  GameObject* Find(std::string_view path) const { return engine.activeScene()->Find(path); }
  // The gameplay scene for a career level; its game manager.
  GameManager* CareerLevel(int level) {
    Prefs::SetInt("SelectedMode", 1);
    Prefs::SetInt("CurrentLevel", level);
    Load("GamePlay");
    return GameManager::instance;
  }
  void Click(std::string_view path) {
    GameObject* go = Find(path);
    ASSERT_NE(go, nullptr) << path;
    Button* b = go->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->IsInteractable()) << path;
    b->Click();
  }
  // Frames until the load in progress has replaced the scene. Part of a load
  // runs on a worker thread, so the bound is wall time, not a frame count.
  void StepUntilSceneChanges() {
    Scene* before = engine.activeScene();
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (engine.activeScene() == before && std::chrono::steady_clock::now() < giveUp) engine.Step(1.0f / 60.0f);
  }
  FreshStores stores;
  Engine engine;
};

LevelFile ShippedLevels() {
  std::string error;
  auto file = LoadLevelFile(DefaultLevelFilePath(), error);
  EXPECT_TRUE(file) << error;
  return file ? *file : LevelFile{};
}

// Points ROTORBUS_SOURCE_DIR at a folder whose data/levels.json holds `text`.
class LevelFileOverride {
 public:
  explicit LevelFileOverride(const std::string& text) {
    const char* old = std::getenv("ROTORBUS_SOURCE_DIR");
    old_ = old ? old : "";
    dir_ = std::filesystem::temp_directory_path() / ("rb-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "data");
    std::ofstream(dir_ / "data" / "levels.json") << text;
    ::setenv("ROTORBUS_SOURCE_DIR", dir_.c_str(), 1);
  }
  ~LevelFileOverride() {
    ::setenv("ROTORBUS_SOURCE_DIR", old_.c_str(), 1);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::string old_;
  std::filesystem::path dir_;
};

TEST(BuildList, StartsAtBootAndNamesEveryScene) {
  auto list = MakeBuildList();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0].name, "Boot");
  std::set<std::string> names;
  for (const auto& s : list) EXPECT_TRUE(names.insert(s.name).second) << "twice: " << s.name;
  for (const char* n : {"MainMenu", "ModeSelection", "LevelSelection", "SuitSelection", "GunSelection", "GamePlay",
                        "EnemyArena", "PhysicsSandbox", "Airfield"})
    EXPECT_EQ(names.count(n), 1u) << n;
}

TEST(BuildList, BootWritesTheDefaultsAndHandsOverToIndexOneAfterSixSeconds) {
  Game g;
  Device::OverrideSystemMemoryMB(2000);
  g.Load("Boot");
  EXPECT_EQ(Prefs::GetInt("FirstRun"), 1);
  EXPECT_EQ(Prefs::GetInt("GraphicsQuality"), 2);
  g.engine.Step(5.9f);
  EXPECT_EQ(g.engine.activeScene()->buildIndex(), 0);
  g.engine.Step(0.2f);
  EXPECT_EQ(g.engine.activeScene()->buildIndex(), 1);
  Device::OverrideSystemMemoryMB(0);
}

TEST(GamePlayScene, FreeModeStartsFromTheStartScreenButton) {
  Game g;
  Prefs::SetInt("SelectedMode", 2);
  g.Load("GamePlay");
  GameManager* gm = GameManager::instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->phase(), MissionPhase::LevelStart);
  EXPECT_EQ(gm->FreeModeStartingPositions.size(), 10u);
  EXPECT_EQ(gm->FreeModeEnemyLocations.size(), 17u);
  EXPECT_GE(gm->Enemies.size(), 14u);
  g.engine.Step(0.5f);
  g.Click("LevelStartScreen/OkayLevelStart");
  g.engine.Step(0.5f);
  EXPECT_EQ(gm->phase(), MissionPhase::Playing);
  EXPECT_FLOAT_EQ(gm->PlayerHealth, 4000.0f);
  EXPECT_FALSE(gm->hasTimeLimit());
  EXPECT_EQ(CountEvents("Start GamePlay Free Mode"), 1);
  EXPECT_EQ(g.engine.activeScene()->FindGameObjectsWithTag("Enemy").size(), 2u);
  EXPECT_TRUE(gm->BusPlayer->activeInHierarchy());
  EXPECT_TRUE(gm->BusPlayer->CompareTag("Player"));
}

TEST(GamePlayScene, ScreenButtonsCallTheOperationTheyAreNamedAfter) {
  Game g;
  GameManager* gm = g.CareerLevel(1);
  ASSERT_NE(gm, nullptr);
  g.Click("OkayLevelStart");
  g.Click("Pause");
  EXPECT_EQ(gm->phase(), MissionPhase::Paused);
  g.Click("PauseScreen/Resume");
  EXPECT_EQ(gm->phase(), MissionPhase::Playing);
  gm->LoseMission("Out Of Play");
  EXPECT_EQ(g.Find("LoseScreen/LoseReasonText")->GetComponent<Text>()->text, "Out Of Play");
  g.Click("LoseScreen/RestartLevel");
  EXPECT_EQ(gm->phase(), MissionPhase::Loading);
  g.StepUntilSceneChanges();
  ASSERT_NE(GameManager::instance, nullptr);
  EXPECT_NE(GameManager::instance, gm);
  EXPECT_EQ(g.engine.activeScene()->name(), "GamePlay");

  gm = GameManager::instance;
  g.Click("OkayLevelStart");
  gm->WinSignal();
  g.engine.Step(3.0f);
  EXPECT_EQ(gm->phase(), MissionPhase::Won);
  EXPECT_EQ(g.Find("WinScreen/RewardText")->GetComponent<Text>()->text,
            "+" + std::to_string(ShippedLevels().levels[0].RewardCash));
  EXPECT_EQ(gm->CashText->text, std::to_string(ShippedLevels().levels[0].RewardCash));
  g.Click("WinScreen/NextLevel");
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 2);
  g.StepUntilSceneChanges();
  EXPECT_EQ(GameManager::instance->ActiveLevel->LevelStartingText, ShippedLevels().levels[1].LevelStartingText);
}

TEST(GamePlayScene, ObjectsAreNamedAfterTheFieldsThatHoldThem) {
  Game g;
  Prefs::SetInt("SelectedMode", 1);
  Prefs::SetInt("CurrentLevel", 1);
  g.Load("GamePlay");
  GameManager& gm = *GameManager::instance;
  auto object = [](const auto& ref) -> GameObject* { return ref ? &ref->gameObject() : nullptr; };
  const std::pair<const char*, GameObject*> fields[] = {
      {"BusPlayer", gm.BusPlayer.get()},
      {"Levels", gm.Levels.get()},
      {"spawnPoints", gm.spawnPoints.get()},
      {"HealthSlider", object(gm.HealthSlider)},
      {"TimeSlider", object(gm.TimeSlider)},
      {"TimeBar", gm.TimeBar.get()},
      {"LevelNoText", object(gm.LevelNoText)},
      {"StartingDialogText", object(gm.StartingDialogText)},
      {"EnemiesLeftText", object(gm.EnemiesLeftText)},
      {"EnemiesLeftObject", gm.EnemiesLeftObject.get()},
      {"GameplayCashBox", gm.GameplayCashBox.get()},
      {"GameplayCashBoxText", object(gm.GameplayCashBoxText)},
      {"PowerUpWindow", gm.PowerUpWindow.get()},
      {"PowerUpText", object(gm.PowerUpText)},
      {"InformationBox", gm.InformationBox.get()},
      {"InformationText", object(gm.InformationText)},
      {"Fader", gm.Fader.get()},
      {"MissileCam", gm.MissileCam.get()},
      {"LevelStartScreen", gm.LevelStartScreen.get()},
      {"PauseScreen", gm.PauseScreen.get()},
      {"WinScreen", gm.WinScreen.get()},
      {"LoseScreen", gm.LoseScreen.get()},
      {"LoadingDialog", gm.LoadingDialog.get()},
      {"LoadingFiller", object(gm.LoadingFiller)},
      {"LoseReasonText", object(gm.LoseReasonText)},
      {"CashText", object(gm.CashText)},
      {"NextLevel", gm.NextWinButton.get()},  // a button is named after the operation it calls
      {"SFXPlayer", object(gm.SFXPlayer)},
  };
  for (const auto& [name, go] : fields) {
    ASSERT_NE(go, nullptr) << name;
    EXPECT_EQ(go->name(), name);
  }
  EXPECT_EQ(gm.FreeModeStartingPositions[3]->name(), "FreeModeStartingPositions3");
  EXPECT_EQ(gm.activePlayer.get(), gm.BusPlayer.get());
  EXPECT_NE(gm.CamEffect, nullptr);
  EXPECT_NE(gm.CamEffectAnimator, nullptr);
  EXPECT_NE(gm.ClickSound, nullptr);
}

TEST(GamePlayScene, HudPanelsLetTapsThroughToTheWorld) {
  Game g;
  Prefs::SetInt("SelectedMode", 2);
  g.Load("GamePlay");
  GameManager& gm = *GameManager::instance;
  for (GameObject* shown : {&gm.HealthSlider->gameObject(), gm.GameplayCashBox.get(), gm.EnemiesLeftObject.get(),
                            gm.InformationBox.get(), gm.PowerUpWindow.get()})
    for (Graphic* graphic : shown->GetComponentsInChildren<Graphic>(true))
      EXPECT_FALSE(graphic->raycastTarget) << shown->name() << "/" << graphic->name();
  // What the player presses still takes the touch.
  EXPECT_TRUE(g.Find("Canvas/Pause")->GetComponent<Image>()->raycastTarget);
  EXPECT_TRUE(gm.LevelStartScreen->GetComponent<Image>()->raycastTarget);
}

TEST(GamePlayScene, EveryShippedLevelStartsAtItsFirstStage) {
  LevelFile file = ShippedLevels();
  ASSERT_GE(file.levels.size(), 3u);
  Game g;
  Prefs::SetInt("SelectedMode", 1);
  for (const LevelDefinition& def : file.levels) {
    Prefs::SetInt("CurrentLevel", def.number);
    g.Load("GamePlay");
    GameManager* gm = GameManager::instance;
    ASSERT_NE(gm, nullptr) << def.number;
    ASSERT_NE(gm->ActiveLevel, nullptr) << def.number;
    // Its start screen, waiting for the player, and the start reported once.
    EXPECT_TRUE(gm->LevelStartScreen->activeInHierarchy()) << def.number;
    EXPECT_EQ(CountEvents("Start Start Level " + std::to_string(def.number)), 1) << def.number;
    EXPECT_EQ(gm->ActiveLevel->LevelStartingText, def.LevelStartingText);
    EXPECT_FLOAT_EQ(gm->TimeSlice, def.TimeToComplete);
    EXPECT_FLOAT_EQ(gm->PlayerHealth, static_cast<float>(def.PlayerHealth));
    EXPECT_EQ(gm->ActiveLevel->NumberOfEnemies, def.NumberOfEnemies());
    EXPECT_EQ(gm->ActiveLevel->NumberOfCheckpoints, def.NumberOfCheckpoints);
    ASSERT_FALSE(gm->ActiveLevel->Checkpoints.empty());
    EXPECT_TRUE(gm->ActiveLevel->Checkpoints[0]->activeInHierarchy());
    for (size_t s = 1; s < gm->ActiveLevel->Checkpoints.size(); ++s)
      EXPECT_FALSE(gm->ActiveLevel->Checkpoints[s]->activeInHierarchy()) << def.number << " stage " << s;
    // The vehicle the level starts in, on its start point (a plane stands on
    // its wheels there, a little higher).
    Vec3 at = gm->activePlayer->transform().position() - def.PlayerSpawnPoint.position;
    EXPECT_NEAR(Length(Vec3(at.x, 0.0f, at.z)), 0.0f, 1e-3f) << def.number;
    EXPECT_NEAR(at.y, 0.0f, 2.0f) << def.number;
  }
}

TEST(GamePlayScene, ABadLevelFileStopsTheMissionWithOneMessage) {
  struct Case {
    std::string text;
    std::string expected;  // part of the message
  };
  std::string shipped;
  {
    std::ifstream in(DefaultLevelFilePath());
    shipped.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const Case& c : {Case{"{ not json", "not valid JSON"},
                        Case{R"({"world": {}, "levels": []})", "world: field \"freeModeStartingPositions\""},
                        Case{shipped.substr(0, shipped.rfind("\"TimeToComplete\"")) + "\"TimeToComplete\": -5 }]}",
                             "field \"TimeToComplete\""}}) {
    LevelFileOverride file(c.text);
    Game g;
    Prefs::SetInt("SelectedMode", 1);
    Prefs::SetInt("CurrentLevel", 1);
    g.Load("GamePlay");
    EXPECT_EQ(GameManager::instance, nullptr);
    GameObject* text = g.Find("Canvas/MissionError/MissionErrorText");
    ASSERT_NE(text, nullptr);
    const std::string& message = text->GetComponent<Text>()->text;
    EXPECT_NE(message.find("levels.json"), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    // The way out still works.
    g.Click("BackToMenu");
    g.StepUntilSceneChanges();
    EXPECT_EQ(g.engine.activeScene()->name(), "MainMenu");
  }
}

TEST(GamePlayScene, TheWinScreenLightsTheMarksTheLevelEarned) {
  // Half the starting health left earns the second mark; the third also
  // needs 40 % of the time limit left, which a win straight after the start has.
  struct Case {
    float healthShare;
    int marks;
  };
  for (const Case& c : {Case{1.0f, 3}, Case{0.3f, 1}}) {
    SCOPED_TRACE(c.healthShare);
    Game g;
    GameManager* gm = g.CareerLevel(2);
    ASSERT_NE(gm, nullptr);
    g.Click("OkayLevelStart");
    g.engine.Step(0.5f);
    gm->PlayerHealth = static_cast<float>(gm->ActiveLevel->PlayerHealth) * c.healthShare;
    // Every stage completed, as its checkpoint or wave would.
    for (int stage = 0; stage < gm->ActiveLevel->NumberOfCheckpoints; ++stage) {
      gm->UpdateCheckpoint();
      g.engine.Step(0.1f);
    }
    g.engine.Step(3.0f);
    ASSERT_EQ(gm->phase(), MissionPhase::Won);
    int lit = 0;
    for (int m = 1; m <= 3; ++m) {
      GameObject* mark = g.Find("WinScreen/Marks/Mark" + std::to_string(m));
      ASSERT_NE(mark, nullptr) << m;
      lit += mark->GetComponent<Image>()->enabled() ? 1 : 0;
    }
    EXPECT_EQ(lit, c.marks);
    EXPECT_EQ(Prefs::GetInt(ShippedLevels().levels[1].AccomplishmentKey), c.marks);
  }
}

// The distance labels the objective marker draws this frame ("240 m").
std::vector<std::string> MarkerLabels(UiLayer& ui) {
  ui.Rebuild();
  std::vector<std::string> out;
  for (const UiDrawnText& t : ui.drawList().texts())
    if (t.text.size() > 2 && t.text.ends_with(" m") && std::isdigit(static_cast<unsigned char>(t.text[0])))
      out.push_back(t.text);
  return out;
}

// Return (or A) right after a screen opens presses its way on: OK, Resume,
// Next, Restart. The pause screen's Controls button stood first in reading
// order and took the focus, so Escape then Return opened the controls help.
TEST(GamePlayScene, EachScreenOfAMissionFocusesItsWayOn) {
  struct Case {
    const char* screen;
    const char* focused;
  };
  for (Case c : {Case{"LevelStartScreen", "OkayLevelStart"}, Case{"PauseScreen", "Resume"},
                 Case{"WinScreen", "NextLevel"}, Case{"LoseScreen", "RestartLevel"}}) {
    SCOPED_TRACE(c.screen);
    Prefs::SetInt("LevelsUnlocked", 2);
    Game g;
    UiLayer ui(g.engine);
    GameManager* gm = g.CareerLevel(1);
    ASSERT_NE(gm, nullptr);
    g.engine.Step(0.2f);
    if (std::string(c.screen) != "LevelStartScreen") g.Click("OkayLevelStart");
    if (std::string(c.screen) == "PauseScreen") g.Click("Pause");
    if (std::string(c.screen) == "WinScreen") gm->WinSignal();
    if (std::string(c.screen) == "LoseScreen") gm->LoseMission("Bus Damaged!");
    g.engine.Step(3.0f);
    Selectable* focus = ui.events().focused();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->gameObject().path(), std::string("Canvas/") + c.screen + "/" + c.focused);
  }
}

// The start screen's line of controls fits its two lines above the OK
// button for every vehicle, with keys and with a pad: the truck's six weapons
// once ran onto a third line, under the button.
TEST(GamePlayScene, TheStartScreensControlsLineFitsItsBoxForEveryVehicle) {
  struct Case {
    int level;
    bool pad;
  };
  for (Case c : {Case{1, false}, Case{21, false}, Case{21, true}, Case{31, false}, Case{31, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.pad ? " with a pad" : " with keys"));
    Game g;
    if (c.pad) {
      g.engine.input().NotePress(InputControl::Pad(PadButton::A));
      g.engine.Step(1.0f / 60.0f);
    }
    ASSERT_NE(g.CareerLevel(c.level), nullptr);
    GameObject* hint = g.Find("LevelStartScreen/ControlsHint");
    ASSERT_NE(hint, nullptr);
    const Text& text = *hint->GetComponent<Text>();
    const Vec2 box = hint->GetComponent<RectTransform>()->sizeDelta;
    const Font& font = Font::Default();
    size_t lines = font.WrapLines(text.text, text.fontSize, box.x).size();
    EXPECT_LE(lines * font.LineHeight(text.fontSize), box.y) << lines << " lines: " << text.text;
  }
}

TEST(GamePlayScene, AMarkerPointsTheWayToEachCheckpointWhileItIsTheStage) {
  // Level 2: a pick-up checkpoint, a wave, a drop-off checkpoint.
  LevelFile file = ShippedLevels();
  const LevelDefinition& def = file.levels[1];
  Game g;
  UiLayer ui(g.engine);
  GameManager* gm = g.CareerLevel(2);
  ASSERT_NE(gm, nullptr);
  g.engine.Step(0.2f);
  EXPECT_TRUE(MarkerLabels(ui).empty()) << "not over the start screen";

  g.Click("OkayLevelStart");
  g.engine.Step(0.5f);
  Vec3 bus = gm->BusPlayer->transform().position(), goal = def.stages[0].volume.position;
  int metres = static_cast<int>(std::lround(std::hypot(goal.x - bus.x, goal.z - bus.z)));
  std::vector<std::string> labels = MarkerLabels(ui);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0], std::to_string(metres) + " m");

  // Into the checkpoint: the wave that follows comes down the road ahead,
  // in view under its lock marks, so nothing points anywhere.
  // (Stopped there: the passengers get on.)
  gm->BusPlayer->transform().SetPosition(goal - Vec3(0.0f, 2.0f, 0.0f));
  for (int i = 0; i < 60 * 10 && gm->ActiveLevel->currentCheckpoint() == 0; ++i) g.engine.Step(1.0f / 60.0f);
  g.engine.Step(0.5f);
  ASSERT_EQ(gm->ActiveLevel->currentCheckpoint(), 1);
  EXPECT_TRUE(MarkerLabels(ui).empty()) << "the wave is in view";
}

TEST(GamePlayScene, WithNoEnemyInViewAnArrowPointsToTheNearestOneOfTheWave) {
  // Level 1 starts facing up the road its wave comes down.
  Game g;
  UiLayer ui(g.engine);
  GameManager* gm = g.CareerLevel(1);
  ASSERT_NE(gm, nullptr);
  g.Click("OkayLevelStart");
  g.engine.Step(0.5f);
  EXPECT_TRUE(MarkerLabels(ui).empty()) << "the wave is in view, under its lock marks";

  // Turned round, the wave is behind the bus.
  Transform& bus = gm->BusPlayer->transform();
  bus.SetPositionAndRotation(bus.position(), Euler(0.0f, 180.0f, 0.0f));
  g.engine.Step(0.5f);
  float nearest = 1e9f;
  for (Transform* child : gm->ActiveLevel->Checkpoints[0]->transform().children()) {
    if (!child->gameObject().CompareTag("Enemy")) continue;
    Vec3 at = child->position(), here = bus.position();
    nearest = std::min(nearest, std::hypot(at.x - here.x, at.z - here.z));
  }
  std::vector<std::string> labels = MarkerLabels(ui);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0], std::to_string(static_cast<int>(std::lround(nearest))) + " m");
}

TEST(GamePlayScene, FreeModeHasNoCheckpointMarker) {
  Game g;
  UiLayer ui(g.engine);
  Prefs::SetInt("SelectedMode", 2);
  g.Load("GamePlay");
  g.Click("OkayLevelStart");
  g.engine.Step(0.5f);
  ASSERT_EQ(GameManager::instance->phase(), MissionPhase::Playing);
  // Only the enemy arrow may draw a distance in free mode.
  GameManager::instance->GetComponent<EnemyCompass>()->SetEnabled(false);
  EXPECT_TRUE(MarkerLabels(ui).empty());
}

// Where a graphic of the object at path falls in the frame's drawing order:
// under the interface pass (the crosshair, labels, radar) or over it.
bool DrawnOverTheMarks(Game& g, std::string_view path) {
  UiFrameLayout layout;
  LayOutCanvases(*g.engine.activeScene(), UiView{}, layout);
  const GameObject* object = g.Find(path);
  for (size_t i = 0; i < layout.graphics.size(); ++i)
    if (&layout.graphics[i].graphic->gameObject() == object) return i >= layout.underInterface;
  ADD_FAILURE() << path << " is not drawn";
  return false;
}

TEST(GamePlayScene, TheHandOverFadeAndTheScreensCoverTheMarksOfPlayAndTheHudDoesNot) {
  Game g;
  GameManager* gm = g.CareerLevel(1);
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(DrawnOverTheMarks(g, "LevelStartScreen"));
  g.Click("OkayLevelStart");
  g.engine.Step(0.5f);
  EXPECT_FALSE(DrawnOverTheMarks(g, "Canvas/HealthSlider"));
  // A checkpoint's or a vehicle switch's fade: black over the crosshair too.
  gm->ActivateFader();
  g.engine.Step(1.0f);
  EXPECT_TRUE(DrawnOverTheMarks(g, "Canvas/Fader"));
  gm->Pause();
  EXPECT_TRUE(DrawnOverTheMarks(g, "PauseScreen"));
}

// Every place the level file puts the bus, a checkpoint, an enemy or a
// pickup lies on open ground of the shipped city: not inside a building, a
// tree, a railing or a barrier, and not in the water.
TEST(GamePlayScene, EveryPlaceTheLevelsNameIsOnOpenGround) {
  // The shipped career and the test missions that play on its city.
  std::vector<LevelFile> files = {ShippedLevels()};
  std::string error;
  auto tests = LoadLevelFile(VehicleMissionsFile(), error);
  ASSERT_TRUE(tests) << error;
  files.push_back(*tests);
  Game g;
  Prefs::SetInt("SelectedMode", 2);
  g.Load("GamePlay");
  ASSERT_NE(GameManager::instance, nullptr);
  std::vector<std::pair<Vec3, Vec3>> water;  // centre and size of each piece
  for (WaterCollider* w : g.engine.activeScene()->FindObjectsOfType<WaterCollider>())
    water.emplace_back(w->transform().position(), w->GetComponent<BoxCollider>()->size());
  ASSERT_FALSE(water.empty());

  std::vector<std::pair<std::string, Vec3>> places;
  for (const LevelFile& file : files)
    for (const LevelDefinition& def : file.levels) {
      std::string level = file.path + " level " + std::to_string(def.number);
      places.emplace_back(level + " start", def.PlayerSpawnPoint.position);
      for (size_t i = 0; i < def.stages.size(); ++i) {
        const StageDefinition& stage = def.stages[i];
        std::string at = level + " stage " + std::to_string(i);
        if (stage.kind == StageKind::Trigger) places.emplace_back(at + " " + stage.trigger, stage.volume.position);
        for (const EnemySpawn& e : stage.enemies) places.emplace_back(at + " " + e.kind, e.pose.position);
        for (const PickupDefinition& p : stage.pickups) places.emplace_back(at + " pickup", p.position);
        if (stage.vehicleAt) places.emplace_back(at + " waiting " + stage.vehicle, stage.vehicleAt->position);
      }
    }
  const WorldDefinition& world = files.front().world;
  for (const auto* list : {&world.freeModeStartingPositions, &world.freeModeEnemyLocations, &world.patrolPoints})
    for (const Pose& p : *list) places.emplace_back("a world point", p.position);

  for (const auto& [what, p] : places) {
    SCOPED_TRACE(testing::Message() << what << " at (" << p.x << ", " << p.z << ")");
    for (Collider* c : Physics::OverlapSphere(Vec3(p.x, 1.5f, p.z), 1.0f))
      if (c->gameObject().path().starts_with("City/")) ADD_FAILURE() << "inside " << c->gameObject().path();
    for (const auto& [centre, size] : water)
      EXPECT_FALSE(std::abs(p.x - centre.x) < size.x * 0.5f && std::abs(p.z - centre.z) < size.z * 0.5f)
          << "in the water";
  }
}

// The districts stand in their squares of the street grid: nothing solid of
// theirs reaches into the roads around them, and something of each stands.
TEST(GamePlayScene, EveryDistrictKeepsToItsSquare) {
  Game g;
  Prefs::SetInt("SelectedMode", 2);
  g.Load("GamePlay");
  for (const CityDistrict& d : CityDistricts()) {
    SCOPED_TRACE(d.name);
    GameObject* root = g.Find("City/" + d.name);
    ASSERT_NE(root, nullptr);
    int solids = 0;
    for (Collider* c : root->GetComponentsInChildren<Collider>()) {
      if (c->isTrigger()) continue;
      ++solids;
      Vec3 lo, hi;
      c->GetWorldBounds(lo, hi);
      for (int axis : {0, 2}) {
        EXPECT_GE(lo[axis], d.centre[axis] - kBlockSize * 0.5f - 0.01f) << c->gameObject().path();
        EXPECT_LE(hi[axis], d.centre[axis] + kBlockSize * 0.5f + 0.01f) << c->gameObject().path();
      }
    }
    EXPECT_GT(solids, 0);
  }
}

// Winning the last level of the file hides Next and opens every level; the
// one before it still leads on. The shipped file ends at level 50; a shorter
// one ends where it ends.
TEST(GamePlayScene, TheLastLevelOfTheFileOffersNoNextLevel) {
  std::string shipped;
  {
    std::ifstream in(DefaultLevelFilePath());
    shipped.assign(std::istreambuf_iterator<char>(in), {});
  }
  nlohmann::json three = nlohmann::json::parse(shipped);
  three["levels"].erase(three["levels"].begin() + 3, three["levels"].end());
  struct Case {
    std::string text;
    int last;
  };
  for (const Case& c : {Case{shipped, 50}, Case{three.dump(), 3}}) {
    for (int level : {c.last - 1, c.last}) {
      SCOPED_TRACE("level " + std::to_string(level) + " of " + std::to_string(c.last));
      LevelFileOverride file(c.text);
      Game g;
      Prefs::SetInt("LevelsUnlocked", level);
      GameManager* gm = g.CareerLevel(level);
      ASSERT_NE(gm, nullptr);
      g.Click("OkayLevelStart");
      gm->WinSignal();
      g.engine.Step(3.0f);
      ASSERT_EQ(gm->phase(), MissionPhase::Won);
      EXPECT_EQ(g.Find("WinScreen/NextLevel") != nullptr, level < c.last);
      EXPECT_NE(g.Find("WinScreen/RestartLevel"), nullptr);
      EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), level + 1);
    }
  }
}

TEST(GamePlayScene, TheGunnerWearsTheSuitChosenInTheShop) {
  // suit 0: never chosen; 7: a damaged value. Both keep the everyday suit.
  for (int suit : {0, 1, 3, 6, 7}) {
    SCOPED_TRACE("CurrentSuit " + std::to_string(suit));
    Game g;
    Prefs::SetInt("CurrentSuit", suit);
    ASSERT_NE(g.CareerLevel(1), nullptr);
    const int worn = suit >= 1 && suit <= shop::kSuits ? suit : 1;
    for (const char* part : {"BusPlayer/Body/Gunner/Torso", "BusPlayer/Body/Gunner/Helmet"}) {
      GameObject* go = g.Find(part);
      ASSERT_NE(go, nullptr) << part;
      EXPECT_EQ(go->GetComponent<MeshRenderer>()->sharedMaterial()->color, shop::SuitInfo(worn).color) << part;
    }
  }
}

TEST(GamePlayScene, ALevelTheFileDoesNotDefineIsRefused) {
  Game g;
  Prefs::SetInt("SelectedMode", 1);
  const std::string past = std::to_string(ShippedLevels().levels.size() + 1);
  Prefs::SetInt("CurrentLevel", std::stoi(past));
  g.Load("GamePlay");
  EXPECT_EQ(GameManager::instance, nullptr);
  const std::string& message = g.Find("Canvas/MissionError/MissionErrorText")->GetComponent<Text>()->text;
  EXPECT_NE(message.find("level " + past), std::string::npos) << message;
}

}  // namespace
}  // namespace rb::test
