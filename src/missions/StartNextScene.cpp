#include "missions/StartNextScene.h"

#include <cstdio>

#include "missions/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/storage/Device.h"
#include "platform/storage/Prefs.h"

namespace rb {

void StartNextScene::Awake() {
  // Any nonzero FirstRun means a previous launch finished the defaults: touch nothing.
  if (Prefs::GetInt(pref::kFirstRun) != 0) return;
  Prefs::SetInt(pref::kCash, 0);
  Prefs::SetInt(pref::kLevelsUnlocked, 1);
  Prefs::SetInt(pref::kCurrentLevel, 1);
  Prefs::SetInt(Prefs::Key(pref::kBusUnlocked, 1), 1);
  for (int bus = 2; bus <= 5; ++bus) Prefs::SetInt(Prefs::Key(pref::kBusUnlocked, bus), 0);
  Prefs::SetInt(pref::kCurrentBus, 1);
  Prefs::SetInt(pref::kSFXPlayerActive, 1);
  Prefs::SetInt(pref::kBGMPlayerActive, 1);
  Prefs::SetInt(pref::kSelectedMode, pref::kProgressionMode);
  QualityManager();
  // Written last, so a launch killed half-way writes the defaults again next time.
  Prefs::SetInt(pref::kFirstRun, 1);
}

void StartNextScene::Start() { StartCoroutine(PlayScene()); }

int StartNextScene::QualityForMemory(int memoryMB) {
  if (memoryMB < 1500) return 1;
  // 2500..3000 MB falls between the medium and high bands; such a device starts
  // at medium, since too high a level stutters and the player can raise it.
  if (memoryMB <= 3000) return 2;
  return 3;
}

void StartNextScene::QualityManager() {
  int memory = Device::SystemMemoryMB();
  int quality = QualityForMemory(memory);
  Prefs::SetInt(pref::kGraphicsQuality, quality);
  std::fprintf(stderr, "graphics quality %d for %d MB of memory\n", quality, memory);
}

Routine StartNextScene::PlayScene() {
  co_await Wait(mPlaySceneInSeconds);
  Engine::Current().scenes().LoadScene(mNextScene);
}

}  // namespace rb
