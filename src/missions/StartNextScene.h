#pragma once
// The boot scene's one component: writes the first-run defaults when loaded,
// picks a starting graphics level for the renderer the window found (the
// device memory when there is no window), and after a wait hands over to the
// next scene by build index. A key, a click or a tap hands over at once: the
// defaults are written by then.

#include "platform/core/Component.h"
#include "platform/storage/Device.h"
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
  void Update() override;

  // Graphics level for a memory size in MB: below 1500 is 1, up to 3000 is 2,
  // above 3000 is 3. Exposed so the menus and tests agree on the bands.
  static int QualityForMemory(int memoryMB);
  // Graphics level for the renderer: a software rasteriser gets the lowest
  // (no level keeps 60 frames a second there and the lowest comes nearest;
  // bench_gameplay_window's BM_WindowFrameByQuality measures them), a
  // graphics card the top; Unknown (no window yet) goes by the memory.
  static int QualityFor(GraphicsRenderer renderer, int memoryMB);

 private:
  void QualityManager(Prefs::Transaction& defaults);
  Routine PlayScene();
  void HandOver();
  bool handedOver_ = false;
};

}  // namespace rb
