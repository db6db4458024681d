#pragma once
// The picture-in-picture missile camera: it rides behind the player's rocket
// in flight (the newest one launched: the bus's, the truck's or the plane's)
// from the launch until the rocket strikes or burns out, and holds on the
// spot a moment longer to show the blast. With no rocket in flight the
// picture is off. The mission turns the whole camera on and off
// (MissileCamTrigger, through the game manager's MissileCam).
//
// The picture fills View, a rectangle the HUD lays out with its other
// pieces, so it keeps clear of them at any screen size; while it shows, the
// interface pass draws a frame and a caption round it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "weapons/MoverMissile.h"

namespace rb {

class Camera;
class RectTransform;

class MissileCamera : public Component {
 public:
  float Behind = 7.0f;       // units behind the rocket
  float Above = 1.8f;        // and above it
  float HoldSeconds = 1.0f;  // on the blast after the rocket is gone
  Ref<RectTransform> View;   // where on the HUD the picture goes

  void OnEnable() override;
  void LateUpdate() override;
  void OnInterface(Painter& painter) override;

  // The rocket it follows, or null.
  MoverMissile* following() const { return rocket_.get(); }
  bool showing() const;

 private:
  MoverMissile* Newest() const;
  void FitToView(Camera& camera) const;
  Ref<MoverMissile> rocket_;
  float lastSeen_ = -1e9f;
};

}  // namespace rb
