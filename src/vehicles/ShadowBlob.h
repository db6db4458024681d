#pragma once
// A soft dark blob on the ground under a vehicle, for when the renderer casts
// no shadows (the lowest graphics quality, which a software renderer starts
// at): it sets the vehicle on the road, and under the flying bus or the plane
// it tells how high they are.
//
// On a child of the vehicle that draws a flat blob (a mesh renderer with a
// material of its own). Every frame, after the vehicle has moved, it lies on
// the first surface of GroundLayers below the vehicle (leave the vehicle's own
// layer out), turned with the vehicle's heading; it grows fainter and wider as
// the vehicle rises and is gone at MaxHeight. Hidden while the renderer draws
// real shadows, or when nothing lies below within MaxHeight.

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class MeshRenderer;

class ShadowBlob : public Component {
 public:
  Vec2 Size{3.0f, 9.0f};  // across and along the vehicle, with it on the ground
  float Opacity = 0.7f;   // with the vehicle on the ground
  float MaxHeight = 40.0f;
  int GroundLayers = ~0;

  void Awake() override;
  void LateUpdate() override;

  bool shown() const;
  // Height of the vehicle above the surface the blob lies on (last frame shown).
  float height() const { return height_; }

 private:
  MeshRenderer* renderer_ = nullptr;
  float height_ = 0.0f;
};

}  // namespace rb
