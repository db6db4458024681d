#pragma once
// An on-screen swipe area: while a finger drags across it, it writes its
// named axis ("Mouse X", the camera's turn axis) into the Screen input source
// as the finger's speed, so a swipe turns the camera the same amount at any
// frame rate. Usually invisible (colour alpha 0) and placed under the other
// controls, so it only gets the fingers that land on empty screen.

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace rb {

class VirtualTouchpad : public Graphic, public PointerHandler {
 public:
  VirtualTouchpad() { color = colors::clear; }

  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis;  // empty: not written
  // Finger speed, in canvas units per second, that reads as an axis of 1.
  float fullAxisSpeed = 1280.0f;

  bool dragging() const { return finger_ != kNoFinger; }
  Vec2 value() const { return value_; }

  bool AcceptsPointer() const override { return isActiveAndEnabled(); }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e, bool over) override;
  void Update() override;

  void Populate(UiDrawList& list, const CanvasMapping& mapping, const Rect& rect, const Color& tint) const override;

 protected:
  void OnDisable() override;

 private:
  static constexpr int kNoFinger = -1000;
  void Write(Vec2 v);
  int finger_ = kNoFinger;
  Vec2 last_{0.0f};
  Vec2 moved_{0.0f};  // screen pixels moved since the last Update
  float pixelsPerUnit_ = 1.0f;
  Vec2 value_{0.0f};
};

}  // namespace rb
