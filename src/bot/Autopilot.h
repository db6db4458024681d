#pragma once
// The autopilot plays a mission the way a player would, through the input a
// player has: it writes the autopilot layer of the engine's input (the
// "Horizontal" and "Vertical" axes, the fire buttons), taps enemies on the
// screen with a finger of its own and presses UI buttons by the path a
// scripted click takes. It reads the scene to decide (where the bus, the
// checkpoints and the enemies are, which screen is up) and writes nothing
// into the game's state.
//
// Call Tick between frames, after each engine frame: what it writes is
// latched by the next one. It follows scene changes (restart, next level) by
// itself, and does nothing outside the gameplay scene.

#include <string>
#include <vector>

#include "bot/RoutePlanner.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace rb {

class Engine;
class GameManager;
class GameObject;
class CheckpointTrigger;
class Component;
class FlyingBusFunctions;

// What the autopilot has done so far, for the run's summary.
struct AutopilotLog {
  int taps = 0;
  int clicks = 0;         // screen buttons (OK, modes, flight)
  int weaponPresses = 0;  // the rocket and grenade buttons
  int enemiesSeen = 0;    // distinct enemies that were alive in the scene at some point
  int replans = 0;
  int recoveries = 0;         // times it backed out of a wall
  double drivingSeconds = 0;  // game seconds of play
};

class Autopilot {
 public:
  // How long it reads a start screen before pressing OK (unscaled seconds).
  static constexpr float kReadDelay = 0.5f;
  // A human rate of taps.
  static constexpr float kTapInterval = 0.15f;

  explicit Autopilot(Engine& engine);
  ~Autopilot();
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  void Tick();
  // With tracing on, intent() also says why taps found no enemy.
  void SetTracing(bool on) { tracing_ = on; }

  // The win or the lose screen is up.
  bool finished() const { return finished_; }
  const AutopilotLog& log() const { return log_; }
  // A one-line account of what it is doing, for debugging runs.
  const std::string& intent() const;

 private:
  struct Target {
    GameObject* object;
    Component* health;
    Vec3 position;
    bool counted;  // its death counts toward a wave
  };

  // One frame of play, in its steps: follow a change of vehicles, see the
  // targets and the checkpoint, then fly the plane, or tap, fire and go for
  // the checkpoint or the chosen enemy on the ground.
  void Play(GameManager& gm);
  void FollowVehicle(GameObject& vehicle);
  void GoToCheckpoint(GameObject& vehicle, const Vec3& goal, bool stopThere);
  const Target* ChooseTarget(const std::vector<Target>& targets, const Vec3& pos) const;
  void Hunt(GameObject& bus, const Target& chosen);
  void HuntWithGunRing(GameObject& truck, const Target& chosen, float standOff);
  void EscapeCrowding(GameObject& bus, const Target& chosen);
  void Watch(GameObject& bus, const Target& chosen, float standOff, float height);
  // The plane (AutopilotPlane.cpp): takes off, fights, and lands on the
  // stage's checkpoint when there is one.
  void Pilot(GameObject& plane, const std::vector<Target>& targets, const CheckpointTrigger* checkpoint);
  void Attack(GameObject& plane, const Target& target);
  void LandOn(GameObject& plane, const CheckpointTrigger& checkpoint);
  // Steers for `aim` at `altitude` (climbing or sinking no steeper than
  // maxClimb degrees, harder when a wall is ahead) with the throttle lever
  // brought to `throttle`.
  void FlyPlane(GameObject& plane, const Vec3& aim, float altitude, float throttle, float maxClimb);
  // A click on the screen button at `path` (as a script's click is), counted
  // in the log; Press does the same without counting.
  bool Click(const std::string& path);
  bool Press(const std::string& path);
  void LiftFinger();
  void ClearControls();
  void NoteEnemies();
  std::vector<Target> Targets(GameManager& gm, Vec3* goal, bool* goalIsCheckpoint) const;
  // Follows the route to goal; standOff > 0 stops that far short of it. With
  // `then`, the bus arrives facing that point.
  void DriveTowards(GameObject& bus, const Vec3& goal, float arriveSpeed, float standOff, const Vec3* then = nullptr);
  // A spot standOff away from the target, in the open, from which the camera
  // sees it; the nearest such to the bus (the bus's own spot when none is).
  Vec3 Vantage(const Target& target, const Vec3& busPosition, float standOff) const;
  // Whether the camera of a bus standing at spot and facing the target sees it.
  bool SeesFrom(const Vec3& spot, const Target& target) const;
  // Turns the bus where it stands until it faces the target.
  void Face(GameObject& bus, const Vec3& target);
  // Notices a bus that pushes and does not move, and frees it.
  void Unstick(float throttle, float speed, float error);
  // Sets the ground controls, holding back any throttle that would carry the
  // bus into water or off the map: a nose or tail this near the shore and
  // moving towards it stops instead. Ends a reverse that has run out of room.
  void Drive(GameObject& bus, float throttle, float steer);
  bool TapAt(const std::vector<Target>& targets, const Vec3& busPosition);
  void Fire(GameObject& bus, const std::vector<Target>& targets);
  void FireTruck(GameObject& truck, const std::vector<Target>& targets);
  // How far off (on the ground) a target this high is in view for a tap.
  float SightDistance(const Vec3& target) const;
  // The transforming bus's flight, when the bus can fly (null otherwise).
  FlyingBusFunctions* Wings(GameObject& bus) const;
  bool InFlight(GameObject& bus) const;
  // Takes off if need be and closes in on a flyer in the air.
  void Fly(GameObject& bus, const Vec3& target);
  // Comes down on a street and turns back into a bus.
  void Land(GameObject& bus);
  float AvoidWalls(GameObject& bus, float speed) const;

  Engine& engine_;
  Ref<GameManager> manager_;  // the mission the planner was captured for
  Ref<GameObject> vehicle_;   // the vehicle it plays in
  // The plane: when it may press LOCK or fire next, and the landing it flies.
  double nextLockAt_ = 0;
  double extendUntil_ = -1;       // drawing off from a target too close to turn onto
  double stalledSince_ = -1;      // hanging against a wall in the air
  double sinkUntil_ = -1;         // throttle closed to sink off that wall
  double landedShortSince_ = -1;  // down on the ground before the landing checkpoint
  Ref<GameObject> approachFor_;   // the checkpoint the approach below is for
  bool approachSet_ = false;
  bool onFinal_ = false;
  Vec3 approachDir_{0.0f, 0.0f, 1.0f};
  RoutePlanner planner_;
  std::vector<Vec3> route_;
  Vec3 routeGoal_{1e9f};
  double replanAt_ = 0;
  double startSeenAt_ = -1;
  double nextTapAt_ = 0;
  double nextRocketAt_ = 0;
  double nextGrenadeAt_ = 0;
  bool fingerDown_ = false;
  Vec2 fingerAt_{0.0f};
  // Backing out of a wall: until this game time, with this steering.
  double reverseUntil_ = -1;
  float reverseSteer_ = 0;
  float reverseThrottle_ = -1;
  double stuckSince_ = -1;
  double circlingSince_ = -1;  // steering flat out without the nose coming round
  double hangingSince_ = -1;   // landing, but not coming down
  int crowdedEscapes_ = 0;     // pulls away from the hunted car pressed against the bus
  Ref<GameObject> riseOver_;   // the car the bus has taken off to see
  double riseUntil_ = -1;
  float steer_ = 0;
  bool finished_ = false;
  Ref<GameObject> hunted_;  // the enemy being hunted
  Ref<GameObject> huntedBefore_;
  double huntedTappedAt_ = 0;  // last tap on it (or when it was chosen)
  double closeInUntil_ = -1;   // driving right up to it until then
  Ref<GameObject> vantageFor_;
  Ref<GameObject> facing_;  // the flyer the bus has stopped to face
  Vec3 vantage_{0.0f};
  double vantageAt_ = 0;
  double shuntUntil_ = 0;
  bool shuntForward_ = false;
  std::vector<Ref<Component>> seen_;
  AutopilotLog log_;
  std::string intent_;
  std::string tapNote_;
  mutable std::string traced_;
  bool tracing_ = false;  // why the last tap found no enemy, for the trace
};

}  // namespace rb
