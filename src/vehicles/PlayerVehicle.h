#pragma once
// On the root of each vehicle a mission can give the player (the transforming
// bus, the gun truck, the plane): what changes hands when the player takes
// the vehicle or leaves it.
//
// Taken (TakeControl), the vehicle's objects carry the tag "Player", so the
// enemies, their shots and the mission's triggers and hazards see it; its
// chase camera and on-screen controls are up, the components that read the
// player's input run, its wheels answer the stick and its engine sounds.
// Parked (Park), its objects carry "ParkedVehicle" instead, its camera and
// controls are down, its input readers are off, its wheels coast and brake
// and its engine falls silent: it stands where the player left it. A plane
// left in the air flies away straight and level, and is gone a while later.

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rb {

class Animator;
class CameraScreenEffect;
class WheeledVehicleController;

class PlayerVehicle : public Component {
 public:
  enum class Kind { Bus, Truck, Plane };

  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kParkedTag = "ParkedVehicle";
  // A plane left in the air is removed this long after.
  static constexpr float kFlyAwaySeconds = 12.0f;

  Kind kind = Kind::Bus;
  Ref<GameObject> Camera;    // the chase camera (tagged "MainCamera") or its rig
  Ref<GameObject> Controls;  // the vehicle's on-screen controls
  // Components that act on the player's input (fire buttons, taps, flight).
  // Parking switches them off; taking the vehicle back restores each one as
  // it was, so a transformation's own switching survives a stay in the car park.
  std::vector<Ref<Component>> InputReaders;
  Ref<WheeledVehicleController> Wheels;
  std::vector<Ref<GameObject>> EngineSounds;
  // The camera's screen effect, which the game manager plays at the start
  // and the win of the mission on the vehicle in use.
  Ref<CameraScreenEffect> ScreenEffect;
  Ref<Animator> ScreenEffectAnimator;

  void TakeControl();
  void Park();
  bool driven() const { return driven_; }

  // "bus", "truck", "plane": the names the level file and the status line use.
  static const char* KindName(Kind kind);
  static std::optional<Kind> ParseKind(std::string_view name);
  // The reason on the lose screen when this vehicle's health runs out.
  static const char* DamagedReason(Kind kind);

 private:
  void Retag(const char* from, const char* to);
  void FlyAway();
  void Remove();

  bool driven_ = false;
  std::vector<std::pair<Ref<Component>, bool>> parkedStates_;
  std::optional<bool> wheelsHadControl_;
};

}  // namespace rb
