#pragma once
// Base of the widgets a pointer, a gamepad or a script can click: buttons and
// toggles. Scripts and the autopilot find them by their object's name.
// A selectable tints its target graphic (by default the Graphic on its own
// object) with its state: normal, pressed, focused by the gamepad, disabled.

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiTypes.h"

namespace rb {

class Graphic;

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  // Keys and the gamepad can move the focus here (off for on-screen driving
  // controls and HUD buttons, which a key never means to press).
  bool navigable = true;
  // The control a screen gives the focus to first (else reading order).
  bool firstFocus = false;
  // Whether a click would do anything now: interactable, active and enabled.
  virtual bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // Performs a click as if the player had tapped the widget.
  virtual void Click() = 0;

  // Looks: multiplied into the target graphic's colour.
  Color normalColor = colors::white;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color focusedColor{0.92f, 0.92f, 0.92f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Ref<Graphic> targetGraphic;  // null: the Graphic on this object

  // A finger that pressed it is down and still over it (pressed look); a
  // finger that slides off shows the normal look until it comes back.
  bool pressed() const;
  bool focused() const { return focused_; }
  Color CurrentTint() const;
  Graphic* TintedGraphic() const;

  bool AcceptsPointer() const override { return IsInteractable(); }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e, bool over) override;

  // Event system bookkeeping.
  void SetFocused(bool f) { focused_ = f; }

 protected:
  void OnDisable() override { fingers_.clear(); }

 private:
  struct Finger {
    int id;
    bool over;
  };
  std::vector<Finger> fingers_;
  bool focused_ = false;
};

}  // namespace rb
