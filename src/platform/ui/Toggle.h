#pragma once
// An on/off switch. onValueChanged is raised on every change of isOn, whether
// a tap, a script click or code made it (a settings screen that sets its
// toggles from the stored values at load gets one notification per toggle it
// actually changes). Setting the value it already has raises nothing.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace rb {

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;
  // The check mark: enabled exactly while the toggle is on.
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  // For scene set-up before anything listens: changes without notifying.
  void SetIsOnWithoutNotify(bool on);
  // A tap: flips isOn when interactable.
  void Click() override;

 protected:
  void Awake() override { SyncGraphic(); }

 private:
  void SyncGraphic() const;
  bool isOn_ = false;
};

}  // namespace rb
