#include "platform/ui/Selectable.h"

#include "platform/ui/Graphic.h"

namespace rb {

Color Selectable::CurrentTint() const {
  if (!IsInteractable()) return disabledColor;
  if (pressed()) return pressedColor;
  if (focused_) return focusedColor;
  return normalColor;
}

Graphic* Selectable::TintedGraphic() const {
  if (targetGraphic) return targetGraphic.get();
  return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData&) { ++pressCount_; }

void Selectable::OnPointerUp(const PointerEventData&, bool over) {
  if (pressCount_ > 0) --pressCount_;
  if (over && IsInteractable()) Click();
}

}  // namespace rb
