#pragma once
// An on-screen stick. While a finger drags it, it writes its two named axes
// (-1 to 1, up and right positive) into the Screen input source; when the
// finger lifts, or the joystick is switched off, both go back to 0. It draws
// a round base and a knob that follows the finger.

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace rb {

class VirtualJoystick : public Graphic, public PointerHandler {
 public:
  VirtualJoystick() { color = Color(1.0f, 1.0f, 1.0f, 0.25f); }

  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  bool useHorizontal = true;
  bool useVertical = true;
  float deadZone = 0.0f;   // fraction of the travel that still reads 0
  float knobSize = 0.45f;  // knob diameter as a fraction of the base
  Color knobColor{1.0f, 1.0f, 1.0f, 0.7f};

  Vec2 value() const { return value_; }
  bool dragging() const { return finger_ != kNoFinger; }

  bool AcceptsPointer() const override { return isActiveAndEnabled(); }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e, bool over) override;

  void Populate(UiDrawList& list, const CanvasMapping& mapping, const Rect& rect, const Color& tint) const override;

 protected:
  void OnDisable() override;

 private:
  static constexpr int kNoFinger = -1000;
  void Write(Vec2 v);
  Vec2 value_{0.0f};
  int finger_ = kNoFinger;
};

}  // namespace rb
