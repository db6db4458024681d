#pragma once
// The mode screen: the player picks level progression (then the level screen)
// or free mode (straight into a mission). The choice goes to "SelectedMode".
// This screen makes no click and its loading dialog shows no progress.

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneManager.h"

namespace rb {

class ModeSelection : public Component {
 public:
  Ref<GameObject> LoadingDialog;
  std::shared_ptr<AsyncLoad> asyncLevelLoad;

  void Awake() override;

  // i: 1 level progression, 2 free mode.
  void SelectMode(int i);
  void Next();
  void BackFromModes();

  Routine Loading(std::string LevelName);

  bool isLoading() const { return IsLoading; }

 private:
  bool IsLoading = false;
};

}  // namespace rb
