/*
 * Lists the game's scenes as pairs of a name and a build function, and holds the builder of the
 * splash scene. BuildBoot lays out a backdrop with labels, then adds the StartNextScene component
 * that moves on to the next scene. The two halves are tied by position: that component stores a
 * list index, so the order of the first entries matters.
 */
#include "scenes/BuildList.h"

#include "missions/StartNextScene.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneNames.h"
#include "scenes/city/GamePlayScene.h"
#include "scenes/grounds/Airfield.h"
#include "scenes/grounds/EnemyArena.h"
#include "scenes/grounds/PhysicsSandbox.h"
#include "scenes/screens/MenuScenes.h"
#include "scenes/screens/ScreenBuilder.h"
#include "scenes/screens/ShopScenes.h"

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

  Text& problem = Label(scene, "SaveProblemText", &backdrop.transform(), "", {kCenter, {0, 140}, {1000, 40}}, 26.0f,
                        Color(1.0f, 0.45f, 0.4f, 1.0f));
  // Starts inactive with empty text, so the splash shows nothing here; StartNextScene gets a
  // reference to it below.
  problem.gameObject().SetActive(false);

  GameObject& boot = scene.CreateObject("Boot");
  auto& start = boot.AddComponent<StartNextScene>();
  start.SaveProblemText = problem;
  start.mNextScene = 1;
  start.mPlaySceneInSeconds = 6.0f;
}

}  // namespace

std::vector<SceneDefinition> MakeBuildList() {
  namespace n = scene_names;
  std::vector<SceneDefinition> list = {{n::kBoot, BuildBoot}};
  // Has to stay the second entry: BuildBoot stores 1 in mNextScene, and an entry inserted above
  // would become index 1 in its place.
  list.push_back({n::kMainMenu, BuildMainMenu});
  list.push_back({n::kModeSelection, BuildModeSelection});
  list.push_back({n::kLevelSelection, BuildLevelSelection});
  list.push_back({n::kSuitSelection, BuildSuitSelection});
  list.push_back({n::kGunSelection, BuildGunSelection});
  list.push_back({n::kGamePlay, BuildGamePlay});
  list.push_back({n::kPhysicsSandbox, BuildPhysicsSandbox});
  list.push_back({n::kEnemyArena, BuildEnemyArena});
  list.push_back({kAirfieldScene, BuildAirfield});
  return list;
}

}  // namespace rb
