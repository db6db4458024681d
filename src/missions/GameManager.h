#pragma once
// Runs one mission in the gameplay scene: health, timer, the level start, pause,
// win, lose and loading screens, the reward and unlock, free-mode enemies, and
// the small services mission triggers call (fader, information box, power-up
// message, missile camera, camera screen effect). Exactly one lives in
// "GamePlay"; it publishes itself in `instance`.

#include <memory>
#include <string>
#include <vector>

#include "missions/PrefKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Math.h"
#include "platform/storage/Prefs.h"

namespace rb {

class LevelStats;
class Slider;
class Text;
class Image;
class Animator;
class AudioSource;
class CameraScreenEffect;

// What the mission is doing, read from the screen that is up (the game
// manager keeps no separate state variable, so this cannot drift from it).
enum class MissionPhase { None, LevelStart, Playing, Paused, Won, Lost, Loading };
const char* MissionPhaseName(MissionPhase phase);

// The last hit the player took, for the HUD and the camera. `count` goes up
// by one with every hit, so a reader that remembers it sees each hit once.
struct PlayerHit {
  int count = 0;
  float damage = 0.0f;
  float time = 0.0f;     // game clock at the hit
  bool located = false;  // whether `point` is known
  Vec3 point{0.0f};      // where it struck (world)
};

class GameManager : public Component {
 public:
  static GameManager* instance;

  // Scene references.
  Ref<GameObject> BusPlayer;  // the vehicle the mission starts in
  Ref<GameObject> activePlayer;
  Ref<GameObject> Levels;  // child N-1 carries the LevelStats of level N
  Ref<GameObject> spawnPoints;
  std::vector<Ref<GameObject>> FreeModeStartingPositions;  // at least 10
  std::vector<const Prefab*> Enemies;                      // at least 14
  std::vector<Ref<GameObject>> FreeModeEnemyLocations;     // at least 17
  Ref<Slider> HealthSlider;
  Ref<Slider> TimeSlider;
  Ref<GameObject> TimeBar;
  Ref<Text> LevelNoText;  // its object is shown in progression; child 0's text shows N
  Ref<Text> StartingDialogText;
  Ref<Text> EnemiesLeftText;
  Ref<GameObject> EnemiesLeftObject;
  Ref<GameObject> GameplayCashBox;
  Ref<Text> GameplayCashBoxText;
  Ref<GameObject> PowerUpWindow;
  Ref<Text> PowerUpText;
  Ref<GameObject> InformationBox;
  Ref<Text> InformationText;
  Ref<GameObject> Fader;
  Ref<GameObject> MissileCam;
  Ref<CameraScreenEffect> CamEffect;
  Ref<Animator> CamEffectAnimator;
  Ref<GameObject> LevelStartScreen;
  Ref<GameObject> PauseScreen;
  Ref<GameObject> WinScreen;
  Ref<GameObject> LoseScreen;
  Ref<GameObject> LoadingDialog;
  Ref<Image> LoadingFiller;
  Ref<Text> LoseReasonText;
  Ref<Text> CashText;
  Ref<Text> RewardText;  // win screen: the reward just paid, "+1000" (optional)
  // Win screen: says so when the win could not be saved (optional; hidden
  // while all is well).
  Ref<Text> SaveProblemText;
  Ref<GameObject> NextWinButton;
  Ref<AudioSource> SFXPlayer;
  AudioClipPtr ClickSound;
  // The last level the game has: its win screen offers no next level. The
  // scene lowers it while the level file defines fewer than all 50.
  int LastLevel = pref::kLastLevel;

  // Mission state.
  LevelStats* ActiveLevel = nullptr;  // null in free mode
  float PlayerHealth = 0.0f;
  float MaxPlayerHealth = 0.0f;  // the mission's starting health: full on the health bar
  float TimeSlice = 0.0f;
  bool TimeStart = false;
  int PlayerCash = 0;
  int TotalEnemies = 0;
  int EnemyKillCount = 0;
  int RandomPlayerLocation = 0;
  int RandomEnemy = 0;
  int RandomEnemyLocation = 0;
  // True once the mission is decided (lost, or its last stage done): walking
  // robots stand down, and neither a second loss nor a loss after the win
  // signal can change the outcome. The scene gives it false.
  bool gameOver = false;
  std::shared_ptr<AsyncLoad> asyncLevelLoad;
  bool IsLoading = false;
  // Enemies destroyed in this mission (both modes), for the HUD and the run status.
  int MissionKills = 0;
  std::string LoseReason;
  // False once a win could not be stored (a full disk): nothing of it was.
  bool ProgressSaved = true;
  // The lose screen's reason when the health runs out: that of the vehicle
  // the player is in.
  std::string PlayerDamagedReason = "Bus Damaged!";

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  bool progressionMode() const;
  // No screen is up and no load runs: the mission is being played.
  bool playing() const;

  // For the HUD, the run status line and tests.
  MissionPhase phase() const;
  // The reason shown on the lose screen, empty while the mission is not lost.
  const std::string& loseReason() const { return LoseReason; }
  // Free mode has no time limit; progression mode counts TimeSlice down.
  bool hasTimeLimit() const { return progressionMode(); }
  // Cash the HUD shows: the free-mode cash box, else the stored "Cash".
  int shownCash() const;

  // Health left as a share of the start, 0 to 1 (1 before a mission starts).
  float healthFraction() const;
  const PlayerHit& lastHit() const { return lastHit_; }

  // Called by other components. A projectile passes where it struck, so the
  // HUD can show the hit's direction.
  void ReducePlayerHealth(float Damage);
  void ReducePlayerHealth(float Damage, const Vec3& struckAt);
  void LoseMission(std::string Message);
  void UpdateEnemyCountText();
  void UpdateFreeModeKillCount();
  void UpdateCheckpoint();
  void WinSignal();
  void InitiateLevelEnemies();
  void ActivateFader();
  void ActivateInformationBox(std::string Message);
  void EnableMissileCam();
  void DisableMissileCam();
  void HealthIncrease();
  void TimeIncrease();
  void CheckForRespawnEnemies();
  // The player has changed vehicles: enemies, hazards and the HUD follow
  // `vehicle` from now on, and running out of health loses with `damagedReason`.
  // Health, time and kills carry over.
  void SetActivePlayer(GameObject& vehicle, std::string damagedReason);

  // UI buttons.
  void OkayLevelStart();
  void Pause();
  void Resume();
  void NextLevel();
  void RestartLevel();
  void BackToMenu();

  // Scheduled by WinSignal.
  void WinLevel();

 private:
  void StartGame();
  void ActivateLevelStartScreen();
  void CheckTimer();
  void CheckForDeath();
  void CheckWinButtonAvailability();
  void CheckLevelUnlock(Prefs::Transaction& win);
  void NextLevelIterator();
  void PlayClickSound();
  void ActivatePowerUpMessage(std::string ThisPowerUpText);
  void DisableFader();
  void InstantiateRandomEnemies();
  void PlayCamEffect(bool Condition);
  void StopCamEffect();
  Routine Loading(std::string LevelName);

  PlayerHit lastHit_;
};

}  // namespace rb
