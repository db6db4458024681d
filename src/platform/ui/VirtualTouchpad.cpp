#include "platform/ui/VirtualTouchpad.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiShapes.h"

namespace rb {

void VirtualTouchpad::Write(Vec2 v) {
  value_ = v;
  if (!Engine::HasCurrent()) return;
  Input& input = Engine::Current().input();
  if (!horizontalAxis.empty()) input.SetAxis(InputSource::Screen, horizontalAxis, v.x);
  if (!verticalAxis.empty()) input.SetAxis(InputSource::Screen, verticalAxis, v.y);
}

void VirtualTouchpad::OnPointerDown(const PointerEventData& e) {
  if (dragging()) return;  // one finger steers; others are ignored
  finger_ = e.fingerId;
  last_ = e.position;
  moved_ = Vec2(0.0f);
  // Speeds are measured in canvas units so a swipe means the same on any screen.
  pixelsPerUnit_ = 1.0f;
  if (Canvas* c = GetComponentInParent<Canvas>(); c && Engine::HasCurrent())
    pixelsPerUnit_ = c->ScaleFactor(Engine::Current().input().screenSize());
}

void VirtualTouchpad::OnPointerDrag(const PointerEventData& e) {
  if (e.fingerId != finger_) return;
  moved_ += e.position - last_;
  last_ = e.position;
}

void VirtualTouchpad::OnPointerUp(const PointerEventData& e, bool) {
  if (e.fingerId != finger_) return;
  finger_ = kNoFinger;
  moved_ = Vec2(0.0f);
  Write(Vec2(0.0f));
}

void VirtualTouchpad::Update() {
  // Pointer events of this frame arrived before the Updates; whatever moved
  // since the last Update becomes this frame's speed, 0 when the finger rests.
  float dt = Engine::Current().clock().unscaledDeltaTime;
  Vec2 v{0.0f};
  if (dragging() && dt > 0.0f && fullAxisSpeed > 0.0f) {
    v = moved_ / std::max(pixelsPerUnit_, 1e-3f) / dt / fullAxisSpeed;
    v.y = -v.y;  // up the screen is positive
  }
  moved_ = Vec2(0.0f);
  if (v != value_) Write(v);
}

void VirtualTouchpad::OnDisable() {
  finger_ = kNoFinger;
  moved_ = Vec2(0.0f);
  if (value_ != Vec2(0.0f)) Write(Vec2(0.0f));
}

void VirtualTouchpad::Populate(UiDrawList& list, const CanvasMapping& mapping, const Rect& rect,
                               const Color& tint) const {
  Color c = color * tint;
  if (c.a > 0.0f) ui::AddMappedRect(list, mapping, rect, {{0, 0}, {1, 1}}, c, kWhiteTexture);
}

}  // namespace rb
