#include "scenes/BuildList.h"

#include "missions/StartNextScene.h"
#include "scenes/SceneNames.h"

namespace rb {

namespace {

void BuildBoot(Scene& scene) {
  GameObject& boot = scene.CreateObject("Boot");
  auto& start = boot.AddComponent<StartNextScene>();
  start.mNextScene = 1;
  start.mPlaySceneInSeconds = 6.0f;
}

// A screen that is not built yet says honestly which scene it stands for.
SceneDefinition Placeholder(const char* name) {
  return {name, [name](Scene& scene) { scene.CreateObject(std::string("Placeholder ") + name); }};
}

}  // namespace

std::vector<SceneDefinition> MakeBuildList() {
  namespace n = scene_names;
  return {
      {n::kBoot, BuildBoot},
      Placeholder(n::kMainMenu),
      Placeholder(n::kModeSelection),
      Placeholder(n::kLevelSelection),
      Placeholder(n::kSuitSelection),
      Placeholder(n::kGunSelection),
      Placeholder(n::kGamePlay),
  };
}

}  // namespace rb
