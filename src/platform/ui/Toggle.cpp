/*
 * Holds an on/off state, mirrors it onto a graphic, and records and announces real changes.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/UiRecord.h"

namespace rb {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  // State and graphic are updated before listeners run, so a handler that reads isOn sees the new
  // value.
  SyncGraphic();
  UiRecord::Get().Add(UiRecordEntry::Kind::ToggleChanged, gameObject().path(), on ? 1.0f : 0.0f);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  SyncGraphic();
}

void Toggle::Click() {
  if (!IsInteractable()) return;
  UiRecord::Get().Add(UiRecordEntry::Kind::Click, gameObject().path());
  SetIsOn(!isOn_);
}

void Toggle::SyncGraphic() const {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace rb
