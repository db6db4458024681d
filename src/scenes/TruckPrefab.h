#pragma once
// The gun truck: an olive pickup with a gun ring on its bed, tagged "Player",
// that drives on four wheels through the kit's wheeled-vehicle controller
// ("Vertical", "Horizontal"). TruckGunMode arms it: a weapons rack with five
// launchers (machine guns left and right, a homing chaser rocket, a spreading
// shotgun and a prism laser that is a ray shot), four bumper guns for the
// volleys and a roof rack of two missiles.
//
// Built as three root objects: "GunTruck" (the vehicle), "TruckCamera" (its
// chase camera) and "TruckControls" (its on-screen canvas: drive stick, the
// held "FireMachineGuns" button, and buttons named after the operation they
// call: "FireBulletsB" (the volley button, TruckGunMode's FireButton),
// "FireMissiles", "FireChaserRocket", "FireShotGun", "FirePrismLaser").
//
// The prefab_parts helpers are shared by the aircraft prefabs.

#include <string>

#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/ui/UiTypes.h"

namespace rb {

class Button;
class Image;

GameObject& BuildTruckPrefab(Scene& scene, const Vec3& position, float heading = 0.0f);

namespace prefab_parts {

GameObject& Child(Scene& scene, const std::string& name, Transform* parent, const Vec3& at = Vec3(0.0f),
                  const Vec3& euler = Vec3(0.0f));
// A child with a mesh in one flat colour (and an optional glow).
GameObject& Part(Scene& scene, const std::string& name, Transform* parent, MeshPtr mesh, const Vec4& color,
                 const Vec3& at, const Vec3& euler = Vec3(0.0f), const Vec3& glow = Vec3(0.0f));
// A one-off burst of sparks on a pooled effect object.
void Burst(GameObject& root, const Vec4& color, float size, int count, float speed, float life);
// A blast that pushes, shakes the camera and booms (the hurt is the carrier's).
const Prefab& BlastEffect();
const Prefab& SparksEffect();
const Prefab& MuzzleFlashEffect();
// A round button with a caption on a controls canvas.
Image& RoundButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption,
                   Vec2 anchor, Vec2 position, float size, const Color& color);
// The same with a push Button calling `call` while `owner` lives.
Button& TapButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption, Vec2 anchor,
                  Vec2 position, float size, const Color& color, Object& owner, std::function<void()> call);
// The same holding a named virtual button while pressed.
GameObject& HoldButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption,
                       const std::string& buttonName, Vec2 anchor, Vec2 position, float size, const Color& color);

}  // namespace prefab_parts
}  // namespace rb
