#pragma once
// The propeller plane: a red-and-white low-wing plane tagged "Player" on its
// own rigid body, flown by PlaneController, with a propeller spun by the fan
// speed the throttle sets, a seeking missile, a chase camera and its
// on-screen controls.
//
// It stands on its wheels (a skid under them) kPlaneRestHeight above the
// ground, and is a mission vehicle (PlayerVehicle "plane").
//
// Built as three root objects: "Plane" (the aircraft, on layer 8 so its own
// ground probe never sees it), "PlaneCameraRig" (its chase camera
// "PlaneCamera", which shakes with the blasts) and "PlaneControls" (the
// flight stick, the "Throttle" slider calling PlaneForward, which the "Lift"
// axis also moves, the held "FireMissile" button and the "LockTarget" button).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace rb {

class PlaneController;
class Text;

// Height of the plane's root above the ground it stands on.
inline constexpr float kPlaneRestHeight = 1.7f;

struct PlaneStart {
  Vec3 position{0.0f};
  float heading = 0.0f;
  float throttle = 0.0f;  // also the slider's value
  float speed = 0.0f;     // along the nose, for a start in flight
};

GameObject& BuildPlanePrefab(Scene& scene, const PlaneStart& start = {});

}  // namespace rb
