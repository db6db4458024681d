/*
 * Tracks which fingers hold a widget and turns that, together with focus and interactable state,
 * into one tint. A release over the widget becomes a Click.
 */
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

bool Selectable::pressed() const {
  for (const Finger& f : fingers_)
    if (f.over) return true;
  return false;
}

void Selectable::OnPointerDown(const PointerEventData& e) {
  // A press with an id already held replaces its entry, so each finger is listed once.
  std::erase_if(fingers_, [&](const Finger& f) { return f.id == e.fingerId; });
  fingers_.push_back({e.fingerId, true});
}

void Selectable::OnPointerDrag(const PointerEventData& e) {
  for (Finger& f : fingers_)
    if (f.id == e.fingerId) f.over = e.screenRect.Contains(e.position);
}

void Selectable::OnPointerUp(const PointerEventData& e, bool over) {
  std::erase_if(fingers_, [&](const Finger& f) { return f.id == e.fingerId; });
  if (over && IsInteractable()) Click();
}

}  // namespace rb
