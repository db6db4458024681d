/*
 * Moves a car along a list of points by writing its transform directly. Each physics step picks
 * the current point, turns the heading, settles a speed and then writes position and rotation
 * together. The route index, the finished flag and the speed carry over from step to step; the
 * heading is read back from the transform.
 */
#include "platform/kit/TrafficVehicleDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace rb {

void TrafficVehicleDriver::FollowRoute(const GameObject& route) {
  waypoints.clear();
  const Transform& t = route.transform();
  for (int i = 0; i < t.childCount(); ++i) waypoints.push_back(t.GetChild(i)->position());
  current_ = 0;
  finished_ = false;
}

void TrafficVehicleDriver::OnDisable() { speed_ = 0.0f; }

float TrafficVehicleDriver::ClearDistance() const {
  const Transform& t = transform();
  Vec3 flatForward = Normalized(Vec3(t.forward().x, 0.0f, t.forward().z));
  Vec3 origin = t.position() + vec3::up * bumperHeight + flatForward * bumperOffset;
  RaycastHit hit;
  // A miss returns exactly lookAhead, which FixedUpdate's clear < lookAhead test takes as an open
  // lane.
  if (!Physics::Raycast(origin, flatForward, lookAhead, Physics::kDefaultRaycastLayers, hit)) return lookAhead;
  return hit.distance;
}

void TrafficVehicleDriver::FixedUpdate() {
  if (waypoints.empty() || finished_) return;
  const float dt = Time::fixedDeltaTime();
  Transform& t = transform();
  Vec3 position = t.position();

  Vec3 goal = waypoints[static_cast<size_t>(current_)];
  Vec3 toGoal(goal.x - position.x, 0.0f, goal.z - position.z);
  if (Length(toGoal) < arriveRadius) {
    ++current_;
    if (current_ >= static_cast<int>(waypoints.size())) {
      if (!loop) {
        finished_ = true;
        speed_ = 0.0f;
        return;
      }
      current_ = 0;
    }
    goal = waypoints[static_cast<size_t>(current_)];
    toGoal = Vec3(goal.x - position.x, 0.0f, goal.z - position.z);
  }

  // Turn toward the waypoint about the vertical only: traffic keeps its wheels on the road.
  float heading = t.eulerAngles().y;
  // Heading 0 is +Z, so x comes first: a goal straight along +X gives 90.
  float wanted = std::atan2(toGoal.x, toGoal.z) * kRad2Deg;
  float error = DeltaAngle(heading, wanted);
  heading += Clamp(error, -turnRate * dt, turnRate * dt);

  // Slow for the corner still to take, and stop for whatever blocks the lane.
  float bend = Clamp01(std::abs(error) / 90.0f);
  // Uses the error from before this step's turn: 45 degrees gives bend 0.5, so 5.75 with the
  // default speeds.
  float target = Lerp(cruiseSpeed, cornerSpeed, bend);
  speed_ = MoveTowards(speed_, target, acceleration * dt);
  // Never faster than it can still stop from before the obstacle ahead.
  float clear = ClearDistance();
  if (clear < lookAhead) {
    // From v² = 2ad: 3 units clear with the default gap and braking allow about 6.3. Inside
    // stopGap the max keeps the root real and the speed drops to 0.
    float stoppable = std::sqrt(2.0f * brakeDeceleration * std::max(0.0f, clear - stopGap));
    speed_ = std::min(speed_, stoppable);
  }

  Quat rotation = Euler(0.0f, heading, 0.0f);
  t.SetPositionAndRotation(position + rotation * vec3::forward * (speed_ * dt), rotation);
}

}  // namespace rb
