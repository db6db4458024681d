#pragma once
// The gun truck: an olive pickup with a gun ring on its bed, tagged "Player",
// that drives on four wheels through the kit's wheeled-vehicle controller
// ("Vertical", "Horizontal"). TruckGunMode arms it: a weapons rack with five
// launchers (machine guns left and right, a homing chaser rocket, a spreading
// shotgun and a prism laser that is a ray shot) on a gun ring that swings to
// the enemy in front (GunRingAim), four bumper guns for the volleys and a
// roof rack of two missiles.
//
// It is a mission vehicle (PlayerVehicle "truck"): heavier and quicker on
// the road than the bus, and it cannot fly.
//
// Built as three root objects: "GunTruck" (the vehicle), "TruckCameraRig"
// (its chase camera "TruckCamera", which shakes with the weapons' blasts) and
// "TruckControls" (its on-screen canvas: drive stick, the
// held "FireMachineGuns" button, and buttons named after the operation they
// call: "FireBulletsB" (the volley button, TruckGunMode's FireButton),
// "FireMissiles", "FireChaserRocket", "FireShotGun", "FirePrismLaser"). Each
// of those is also pressed by a virtual button of the player's controls
// ("FireVolley", "FireTruckMissiles", and the last three by their own names).

#include "platform/core/Scene.h"

namespace rb {

GameObject& BuildTruckPrefab(Scene& scene, const Vec3& position, float heading = 0.0f);

}  // namespace rb
