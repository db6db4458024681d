/*
 * Keeps a number within a range, moves it by finger position and draws it as a bar. A pointer
 * position becomes a fraction of the screen rectangle, then a value, which SetValue cleans, stores
 * and announces. Drawing goes the other way, from value to fraction to fill length.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/ui/UiRecord.h"
#include "platform/ui/UiShapes.h"

namespace rb {

float Slider::Sanitize(float v) const {
  // The bounds may come reversed, so they are sorted before clamping. NaN becomes the lower bound,
  // since comparisons with it cannot clamp it.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::value() const { return Sanitize(value_); }

void Slider::SetValue(float v) {
  // Compares with the value as the current range shows it: if 8 is stored and maxValue has dropped
  // to 5, setting 5 stores it but notifies nobody.
  float before = value();
  value_ = Sanitize(v);
  if (value_ == before) return;
  UiRecord::Get().Add(UiRecordEntry::Kind::SliderChanged, gameObject().path(), value_);
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Sanitize(v); }

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  return std::abs(span) < 1e-9f ? 0.0f : Clamp01((value() - minValue) / span);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

void Slider::OnPointerDrag(const PointerEventData& e) {
  const Rect& r = e.screenRect;
  float t = 0.0f;
  switch (direction) {
    // The 1e-3 floor avoids dividing by zero for a rectangle without width; SetNormalizedValue
    // clamps fractions beyond 0 to 1.
    case SliderDirection::LeftToRight: t = (e.position.x - r.min.x) / std::max(r.size.x, 1e-3f); break;
    case SliderDirection::RightToLeft: t = (r.max().x - e.position.x) / std::max(r.size.x, 1e-3f); break;
    case SliderDirection::BottomToTop: t = (r.max().y - e.position.y) / std::max(r.size.y, 1e-3f); break;
    case SliderDirection::TopToBottom: t = (e.position.y - r.min.y) / std::max(r.size.y, 1e-3f); break;
  }
  SetNormalizedValue(t);
}

void Slider::Populate(UiDrawList& list, const CanvasMapping& mapping, const Rect& rect, const Color& tint) const {
  Color look = (interactable ? colors::white : Color(0.8f, 0.8f, 0.8f, 1.0f)) * tint;
  auto shape = [&](const Rect& r, const Color& c) {
    if (cornerRadius > 0.0f) {
      std::vector<Vec2>& outline = ui::ShapeScratch();
      ui::RoundedRectOutline(r, cornerRadius, outline);
      ui::AddMappedPolygon(list, mapping, outline, r, {{0, 0}, {1, 1}}, c, kWhiteTexture);
    } else {
      ui::AddMappedRect(list, mapping, r, {{0, 0}, {1, 1}}, c, kWhiteTexture);
    }
  };
  shape(rect, color * look);
  float t = normalizedValue();
  Rect fill = rect;
  Vec2 handleAt;
  switch (direction) {
    case SliderDirection::LeftToRight:
      fill.size.x *= t;
      handleAt = {fill.max().x, rect.center().y};
      break;
    case SliderDirection::RightToLeft:
      fill.size.x *= t;
      // The right edge stays put: at t = 0.25 a bar from 0 to 200 fills 150 to 200, with the
      // handle at 150.
      fill.min.x = rect.max().x - fill.size.x;
      handleAt = {fill.min.x, rect.center().y};
      break;
    case SliderDirection::BottomToTop:
      fill.size.y *= t;
      fill.min.y = rect.max().y - fill.size.y;
      handleAt = {rect.center().x, fill.min.y};
      break;
    case SliderDirection::TopToBottom:
      fill.size.y *= t;
      handleAt = {rect.center().x, fill.max().y};
      break;
  }
  if (t > 0.0f) shape(fill, fillColor * look);
  if (showHandle) {
    float d = std::min(rect.size.x, rect.size.y) * 1.6f;
    ui::AddMappedRect(list, mapping, Rect::FromCenter(handleAt, {d, d}), {{0, 0}, {1, 1}}, handleColor * look,
                      kCircleTexture);
  }
}

}  // namespace rb
