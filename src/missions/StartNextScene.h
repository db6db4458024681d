#pragma once
// The boot scene's one component: writes the first-run defaults when loaded,
// picks a starting graphics level from the device memory, and after a wait
// hands over to the next scene by build index.

#include "platform/core/Component.h"
#include "platform/storage/Prefs.h"

namespace rb {

class Text;

class StartNextScene : public Component {
 public:
  int mNextScene = 1;
  float mPlaySceneInSeconds = 6.0f;
  // Shown when the first-run defaults could not be stored (optional; hidden
  // while all is well).
  Ref<Text> SaveProblemText;

  void Awake() override;
  void Start() override;

  // Graphics level for a memory size in MB: below 1500 is 1, up to 3000 is 2,
  // above 3000 is 3. Exposed so the menus and tests agree on the bands.
  static int QualityForMemory(int memoryMB);

 private:
  void QualityManager(Prefs::Transaction& defaults);
  Routine PlayScene();
};

}  // namespace rb
