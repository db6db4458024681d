#include "scenes/BuildList.h"

#include "missions/StartNextScene.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneNames.h"
#include "scenes/ScreenBuilder.h"
#include "scenes/Airfield.h"
#include "scenes/ShopScenes.h"

// Scenes other folders build plug in here as their builders land (the
// ROTORBUS_HAVE_* switches come from this folder's CMakeLists.txt). The menu
// screens come from MenuScenes.h (BuildMainMenu, BuildModeSelection,
// BuildLevelSelection), the physics test ground from PhysicsSandbox.h
// (BuildPhysicsSandbox) and the enemy test ground from EnemyArena.h
// (BuildEnemyArena); until they exist the menus show placeholders.
#if ROTORBUS_HAVE_MENU_SCENES
#include "scenes/MenuScenes.h"
#endif
#if ROTORBUS_HAVE_PHYSICS_SANDBOX
#include "scenes/PhysicsSandbox.h"
#endif
#if ROTORBUS_HAVE_ENEMY_ARENA
#include "scenes/EnemyArena.h"
#endif

namespace rb {

namespace {

void BuildBoot(Scene& scene) {
  using namespace screen;
  GameObject& canvas = CanvasRoot(scene, "Canvas");
  Image& backdrop = FullScreenPanel(scene, "Splash", &canvas.transform(), Color(0.06f, 0.08f, 0.14f, 1.0f));
  Label(scene, "Title", &backdrop.transform(), "ROTORBUS", {kCenter, {0, -30}, {900, 120}}, 96.0f,
        Color(1.0f, 0.78f, 0.12f, 1.0f));
  Label(scene, "Subtitle", &backdrop.transform(), "drive it, fly it, save the city", {kCenter, {0, 60}, {900, 50}},
        30.0f);

  GameObject& boot = scene.CreateObject("Boot");
  auto& start = boot.AddComponent<StartNextScene>();
  start.mNextScene = 1;
  start.mPlaySceneInSeconds = 6.0f;
}

}  // namespace

// A scene that is not built yet says honestly which scene it stands for.
SceneDefinition PlaceholderScene(const char* name) {
  return {name, [name](Scene& scene) {
            using namespace screen;
            GameObject& canvas = CanvasRoot(scene, "Canvas");
            Image& backdrop =
                FullScreenPanel(scene, "Placeholder", &canvas.transform(), Color(0.1f, 0.1f, 0.12f, 1.0f));
            Label(scene, "SceneName", &backdrop.transform(), name, {kCenter, {0, -40}, {1000, 90}}, 64.0f,
                  Color(1.0f, 0.78f, 0.12f, 1.0f));
            Label(scene, "PlaceholderText", &backdrop.transform(),
                  std::string("The \"") + name + "\" screen is not built yet.", {kCenter, {0, 50}, {1000, 50}}, 30.0f);
            // A way out, so a player who lands here is not stuck.
            if (std::string_view(name) != scene_names::kMainMenu)
              MakeButton(scene, "BackToMenu", &backdrop.transform(), "Menu", {kCenter, {0, 170}, {240, 80}},
                         backdrop.gameObject(),
                         [] { Engine::Current().scenes().LoadSceneAsync(scene_names::kMainMenu); });
          }};
}


std::vector<SceneDefinition> MakeBuildList() {
  namespace n = scene_names;
  std::vector<SceneDefinition> list = {{n::kBoot, BuildBoot}};
#if ROTORBUS_HAVE_MENU_SCENES
  list.push_back({n::kMainMenu, BuildMainMenu});
  list.push_back({n::kModeSelection, BuildModeSelection});
  list.push_back({n::kLevelSelection, BuildLevelSelection});
#else
  list.push_back(PlaceholderScene(n::kMainMenu));
  list.push_back(PlaceholderScene(n::kModeSelection));
  list.push_back(PlaceholderScene(n::kLevelSelection));
#endif
  list.push_back({n::kSuitSelection, BuildSuitSelection});
  list.push_back({n::kGunSelection, BuildGunSelection});
  list.push_back({n::kGamePlay, BuildGamePlay});
#if ROTORBUS_HAVE_PHYSICS_SANDBOX
  list.push_back({n::kPhysicsSandbox, BuildPhysicsSandbox});
#endif
#if ROTORBUS_HAVE_ENEMY_ARENA
  list.push_back({n::kEnemyArena, BuildEnemyArena});
#endif
  list.push_back({kAirfieldScene, BuildAirfield});
  return list;
}

}  // namespace rb
