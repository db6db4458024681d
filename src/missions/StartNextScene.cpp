#include "missions/StartNextScene.h"

#include <cstdio>

#include "missions/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Device.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"

namespace rb {

void StartNextScene::Awake() {
  // Any nonzero FirstRun means a previous launch finished the defaults: touch nothing.
  if (Prefs::GetInt(pref::kFirstRun) != 0) return;
  // One transaction: a launch killed half-way, or a disk that refuses it,
  // leaves no default written, and the next launch writes them all.
  Prefs::Transaction defaults;
  defaults.SetInt(pref::kCash, 0);
  defaults.SetInt(pref::kLevelsUnlocked, 1);
  defaults.SetInt(pref::kCurrentLevel, 1);
  defaults.SetInt(Prefs::Key(pref::kBusUnlocked, 1), 1);
  for (int bus = 2; bus <= 5; ++bus) defaults.SetInt(Prefs::Key(pref::kBusUnlocked, bus), 0);
  defaults.SetInt(pref::kCurrentBus, 1);
  defaults.SetInt(pref::kSFXPlayerActive, 1);
  defaults.SetInt(pref::kBGMPlayerActive, 1);
  defaults.SetInt(pref::kSelectedMode, pref::kProgressionMode);
  QualityManager(defaults);
  defaults.SetInt(pref::kFirstRun, 1);  // last, as it always was
  if (defaults.Commit() || !SaveProblemText) return;
  SaveProblemText->SetText("Progress cannot be saved on this device right now");
  SaveProblemText->gameObject().SetActive(true);
}

void StartNextScene::Start() { StartCoroutine(PlayScene()); }

int StartNextScene::QualityForMemory(int memoryMB) {
  if (memoryMB < 1500) return 1;
  // 2500..3000 MB falls between the medium and high bands; such a device starts
  // at medium, since too high a level stutters and the player can raise it.
  if (memoryMB <= 3000) return 2;
  return 3;
}

int StartNextScene::QualityFor(GraphicsRenderer renderer, int memoryMB) {
  switch (renderer) {
    case GraphicsRenderer::Software: return 1;
    case GraphicsRenderer::Hardware: return 3;
    case GraphicsRenderer::Unknown: break;
  }
  return QualityForMemory(memoryMB);
}

void StartNextScene::QualityManager(Prefs::Transaction& defaults) {
  int memory = Device::SystemMemoryMB();
  GraphicsRenderer renderer = Device::graphicsRenderer();
  int quality = QualityFor(renderer, memory);
  defaults.SetInt(pref::kGraphicsQuality, quality);
  const char* found = renderer == GraphicsRenderer::Software   ? "a software renderer"
                      : renderer == GraphicsRenderer::Hardware ? "a graphics card"
                                                               : "no renderer yet";
  log::Info(log::Format("graphics quality %d for %s and %d MB of memory", quality, found, memory));
}

void StartNextScene::Update() {
  // Awake has written the defaults: a player who presses something goes on.
  const Input& input = Engine::Current().input();
  if (!input.pressedControls().empty() || input.GetMouseButtonDown(0)) HandOver();
}

Routine StartNextScene::PlayScene() {
  co_await Wait(mPlaySceneInSeconds);
  HandOver();
}

void StartNextScene::HandOver() {
  if (handedOver_) return;
  handedOver_ = true;
  Engine::Current().scenes().LoadScene(mNextScene);
}

}  // namespace rb
