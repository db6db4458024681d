#include "missions/LevelStats.h"

#include "missions/GameManager.h"
#include "missions/LevelAccomplishment.h"

namespace rb {

namespace {
GameObject* StageAt(const std::vector<Ref<GameObject>>& stages, int index) {
  if (index < 0 || index >= static_cast<int>(stages.size())) return nullptr;
  return stages[static_cast<size_t>(index)].get();
}
}  // namespace

GameObject* LevelStats::currentStage() const { return StageAt(Checkpoints, CurrentCheckpoint); }

void LevelStats::StartCheckpoint() {
  if (GameObject* stage = StageAt(Checkpoints, CurrentCheckpoint)) stage->SetActive(true);
}

void LevelStats::UpdateCheckpoint() {
  // Once won, a late trigger or kill has no stage left to complete.
  if (CurrentCheckpoint >= NumberOfCheckpoints) return;
  if (GameObject* stage = StageAt(Checkpoints, CurrentCheckpoint)) stage->SetActive(false);
  ++CurrentCheckpoint;
  if (CurrentCheckpoint < NumberOfCheckpoints) {
    if (GameObject* next = StageAt(Checkpoints, CurrentCheckpoint)) next->SetActive(true);
  } else {
    SendWinSignal();
  }
}

void LevelStats::UpdateKillCount() {
  ++EnemyKillCountIterator;
  CheckEnemyWave();
}

void LevelStats::CheckEnemyWave() {
  // Kills after the last wave complete nothing.
  if (CurrentEnemyArrayIterator >= static_cast<int>(NumberOfEnemies.size())) return;
  if (EnemyKillCountIterator >= NumberOfEnemies[static_cast<size_t>(CurrentEnemyArrayIterator)]) {
    EnemyKillCountIterator = 0;
    ++CurrentEnemyArrayIterator;
    UpdateCheckpoint();
  }
}

void LevelStats::SendWinSignal() {
  GameManager* manager = GameManager::instance;
  if (!manager) return;
  // A mission already lost (or won) cannot earn marks with this late stage.
  // The marks are judged now, on the health and time the last stage left.
  if (!manager->gameOver)
    EarnedMarks = AccomplishmentMarks(manager->PlayerHealth, static_cast<float>(PlayerHealth), manager->TimeSlice,
                                      TimeToComplete);
  manager->WinSignal();
}

}  // namespace rb
