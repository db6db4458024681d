#pragma once
// An on-screen button that holds the virtual button named by buttonName in
// the Screen input source while a finger is on it and it is interactable.
// Click() (a script, the gamepad) holds it for one frame. Its look comes from
// the Graphic it tints, like any selectable. Whoever places it names the
// virtual button; with no name it feeds none (held() still tells).

#include <string>

#include "platform/ui/Selectable.h"

namespace rb {

class VirtualButton : public Selectable {
 public:
  std::string buttonName;

  // The virtual button is being held by this widget now.
  bool held() const { return held_; }
  void Click() override;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e, bool over) override;
  // A thumb that slides off the fire button keeps firing, and looks pressed.
  void OnPointerDrag(const PointerEventData& /*e*/) override {}
  void Update() override;

 protected:
  void OnDisable() override;

 private:
  void Refresh();
  int fingers_ = 0;
  long clickFrame_ = -1;  // frame of the last Click, -1 when none is pending
  bool held_ = false;
};

}  // namespace rb
