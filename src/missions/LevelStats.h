#pragma once
// One level of the progression mode: its numbers (time, health, reward, start
// point, mission text, enemy count) and its stages. Stages are activated one
// after the other; each is completed by destroying a wave (kills counted here)
// or by a checkpoint trigger through GameManager::UpdateCheckpoint. After the
// last stage the level tells the game manager that it is won.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace rb {

class LevelStats : public Component {
 public:
  std::vector<Ref<GameObject>> Checkpoints;  // stages in play order
  int NumberOfCheckpoints = 0;
  std::vector<int> NumberOfEnemies;  // kill target of each wave, in wave order
  Ref<GameObject> PlayerSpawnPoint;
  float TimeToComplete = 0.0f;
  int PlayerHealth = 0;
  int RewardCash = 0;
  std::string LevelStartingText;
  int TotalEnemies = 0;
  // Preference key that keeps the best accomplishment marks won on this level.
  std::string AccomplishmentKey;

  // Activates the current stage (again; an active stage stays as it is).
  void StartCheckpoint();
  // Completes the current stage: the next one starts, or after the last the level is won.
  void UpdateCheckpoint();
  // Counts one destroyed enemy toward the current wave.
  void UpdateKillCount();

  int currentCheckpoint() const { return CurrentCheckpoint; }
  // The stage in play; null once the level is won.
  GameObject* currentStage() const;
  int enemyKillCount() const { return EnemyKillCountIterator; }
  int currentWave() const { return CurrentEnemyArrayIterator; }
  // The accomplishment marks (1 to 3) the health and time left earned when
  // the last stage was done; 0 before. The game manager stores them with the
  // reward, in the win's one transaction.
  int earnedMarks() const { return EarnedMarks; }

 private:
  void CheckEnemyWave();
  void SendWinSignal();

  int CurrentCheckpoint = 0;
  int EnemyKillCountIterator = 0;
  int CurrentEnemyArrayIterator = 0;
  int EarnedMarks = 0;
};

}  // namespace rb
