#pragma once
// Drives a traffic car along a road: it heads for its waypoints in turn, turning
// at a limited rate and slowing into sharp corners, and brakes for anything
// solid standing in its lane ahead. It moves its transform every physics step
// (a rigid body on the car should be kinematic and just follows). Switching the
// component off parks the car where it is.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace rb {

class GameObject;

class TrafficVehicleDriver : public Component {
 public:
  std::vector<Vec3> waypoints;      // world points along the road, in driving order
  bool loop = true;                 // after the last point, the first again
  float cruiseSpeed = 9.0f;         // units per second on a straight
  float cornerSpeed = 2.5f;         // units per second through a right-angle turn
  float acceleration = 4.0f;        // units per second squared
  float brakeDeceleration = 10.0f;  // units per second squared when something blocks the lane
  float stopGap = 1.0f;             // distance kept to whatever blocks the lane
  float turnRate = 70.0f;           // degrees per second
  float arriveRadius = 3.5f;        // a waypoint this close counts as reached (wider than the
                                    // tightest turn at cornerSpeed, so it never circles one)
  float lookAhead = 8.0f;           // brakes for solid colliders this far ahead
  float bumperHeight = 0.6f;        // height above the car's origin of that probe
  float bumperOffset = 2.4f;        // distance ahead of the car's origin the probe starts

  // Fills waypoints with the positions of route's children, child 0 first.
  void FollowRoute(const GameObject& route);

  int currentWaypoint() const { return current_; }
  float speed() const { return speed_; }
  // True once a non-looping route has been driven to its end.
  bool finished() const { return finished_; }

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  // Free distance ahead in the lane, up to lookAhead.
  float ClearDistance() const;

  int current_ = 0;
  float speed_ = 0.0f;
  bool finished_ = false;
};

}  // namespace rb
