#include "platform/ui/VirtualJoystick.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiShapes.h"

namespace rb {

namespace {
// How far the knob travels from the centre, as a fraction of the base radius:
// it stops with its rim on the base's rim.
float Travel(float knobSize) { return std::max(0.05f, 1.0f - Clamp01(knobSize) * 0.5f); }
}  // namespace

void VirtualJoystick::Write(Vec2 v) {
  value_ = v;
  if (!Engine::HasCurrent()) return;
  Input& input = Engine::Current().input();
  if (useHorizontal) input.SetAxis(InputSource::Screen, horizontalAxis, v.x);
  if (useVertical) input.SetAxis(InputSource::Screen, verticalAxis, v.y);
}

void VirtualJoystick::OnPointerDown(const PointerEventData& e) {
  if (dragging()) return;  // a second finger on the stick does not steal it
  finger_ = e.fingerId;
  OnPointerDrag(e);
}

void VirtualJoystick::OnPointerDrag(const PointerEventData& e) {
  if (e.fingerId != finger_) return;
  float radius = std::min(e.screenRect.size.x, e.screenRect.size.y) * 0.5f * Travel(knobSize);
  if (radius <= 0.0f) return;
  Vec2 d = (e.position - e.screenRect.center()) / radius;
  Vec2 v{useHorizontal ? d.x : 0.0f, useVertical ? -d.y : 0.0f};  // screen y points down, the stick's up is +
  float len = glm::length(v);
  if (len > 1.0f) v /= len, len = 1.0f;
  float dz = Clamp(deadZone, 0.0f, 0.99f);
  if (len <= dz)
    v = Vec2(0.0f);
  else if (dz > 0.0f)
    v *= (len - dz) / (1.0f - dz) / len;
  Write(v);
}

void VirtualJoystick::OnPointerUp(const PointerEventData& e, bool) {
  if (e.fingerId != finger_) return;
  finger_ = kNoFinger;
  Write(Vec2(0.0f));
}

void VirtualJoystick::OnDisable() {
  if (finger_ != kNoFinger || value_ != Vec2(0.0f)) Write(Vec2(0.0f));
  finger_ = kNoFinger;
}

void VirtualJoystick::Populate(UiDrawList& list, const CanvasMapping& mapping, const Rect& rect,
                               const Color& tint) const {
  float d = std::min(rect.size.x, rect.size.y);
  Rect base = Rect::FromCenter(rect.center(), {d, d});
  ui::AddMappedRect(list, mapping, base, {{0, 0}, {1, 1}}, color * tint, kCircleTexture);
  float travel = d * 0.5f * Travel(knobSize);
  Vec2 at = rect.center() + Vec2(value_.x, -value_.y) * travel;
  float k = d * Clamp01(knobSize);
  ui::AddMappedRect(list, mapping, Rect::FromCenter(at, {k, k}), {{0, 0}, {1, 1}}, knobColor * tint, kCircleTexture);
}

}  // namespace rb
