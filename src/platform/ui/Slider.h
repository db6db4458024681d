#pragma once
// A bar between minValue and maxValue (health, time left, volume). It draws
// its own background (color), fill and optional handle. The value is always
// kept inside the range: set the range first, then the value. A finger
// pressing or dragging on an interactable slider moves the value.

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace rb {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Graphic, public PointerHandler {
 public:
  Slider() { color = Color(0.15f, 0.15f, 0.15f, 0.8f); }

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  Color fillColor{0.2f, 0.8f, 0.3f, 1.0f};
  Color handleColor = colors::white;
  bool showHandle = false;
  float cornerRadius = 0.0f;
  UiEvent<float> onValueChanged;

  // The value clamped into the current range (also after the range moved).
  float value() const;
  // Clamps (and rounds with wholeNumbers); notifies when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0 at minValue, 1 at maxValue (0 for an empty range).
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  bool AcceptsPointer() const override { return interactable && isActiveAndEnabled(); }
  void OnPointerDown(const PointerEventData& e) override { OnPointerDrag(e); }
  void OnPointerDrag(const PointerEventData& e) override;

  void Populate(UiDrawList& list, const CanvasMapping& mapping, const Rect& rect, const Color& tint) const override;

 private:
  float Sanitize(float v) const;
  float value_ = 0.0f;
};

}  // namespace rb
