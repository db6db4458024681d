#pragma once
// The cargo plane: a grey four-engined high-wing freighter with a T-tail,
// three retractable gear legs (an animator with the flags "GearUp" and
// "GearDown") and a rear ramp door that the legacy clip "RampDoorsOpen"
// lowers, driven by CargoPlaneController. A static showpiece with solid colliders:
// vehicles drive round it, not through it.
//
// Built as "CargoPlane"; BuildCargoPlaneCamera adds "CargoPlaneCamera" (a
// camera on the ramp side, tagged "MainCamera"). Objects the clips move:
// "CargoPlane/Fuselage/Ramp" and "CargoPlane/Gear/NoseGear", ".../MainGearL",
// ".../MainGearR".

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Scene.h"

namespace rb {

// Seconds the ramp takes to open and the gear to fold.
inline constexpr float kRampTravel = 2.5f;
inline constexpr float kGearTravel = 2.0f;
// Ramp angles about its hinge: raised shut, and lowered to the ground.
inline constexpr float kRampClosedAngle = 80.0f;
inline constexpr float kRampOpenAngle = -27.0f;

// The ramp clip: "Ramp" from closed to open over kRampTravel, held at the end.
AnimationClipPtr RampDoorsOpenClip();
// The gear's states: "Down" (at rest, extended), "Retract" and "Extend",
// switched by the flags "GearUp" and "GearDown".
AnimatorControllerPtr CargoGearController();

GameObject& BuildCargoPlanePrefab(Scene& scene, const Vec3& position, float heading, bool demo = true);
GameObject& BuildCargoPlaneCamera(Scene& scene, GameObject& cargoPlane);

}  // namespace rb
