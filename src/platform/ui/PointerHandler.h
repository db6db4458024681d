#pragma once
// What a widget implements to follow a finger (or the mouse) that pressed on
// it: the event system sends the press, every move while the finger stays down
// (even outside the widget) and the release. Each finger is its own stream, so
// one finger can hold a joystick while another holds a fire button.

#include "platform/ui/UiTypes.h"

namespace rb {

struct PointerEventData {
  int fingerId = 0;
  Vec2 position{0.0f};  // screen pixels
  Rect screenRect;      // the widget's rectangle in screen pixels this frame
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Whether a press would be taken now (interactable, active and enabled).
  virtual bool AcceptsPointer() const = 0;
  virtual void OnPointerDown(const PointerEventData& /*e*/) {}
  virtual void OnPointerDrag(const PointerEventData& /*e*/) {}
  // over: the finger lifted over the widget it pressed (a click for buttons).
  // Also sent with over = false when the widget stops accepting the finger.
  virtual void OnPointerUp(const PointerEventData& /*e*/, bool /*over*/) {}
};

}  // namespace rb
