#include "platform/ui/VirtualButton.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiRecord.h"

namespace rb {

void VirtualButton::Refresh() {
  bool want = (fingers_ > 0 && IsInteractable()) || clickFrame_ >= 0;
  if (want == held_) return;
  held_ = want;
  if (!buttonName.empty() && Engine::HasCurrent())
    Engine::Current().input().SetButton(InputSource::Screen, buttonName, held_);
}

void VirtualButton::Click() {
  if (!IsInteractable()) return;
  UiRecord::Get().Add(UiRecordEntry::Kind::Click, gameObject().path());
  clickFrame_ = Engine::HasCurrent() ? Engine::Current().clock().frameCount : 0;
  Refresh();
}

void VirtualButton::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  ++fingers_;
  Refresh();
}

void VirtualButton::OnPointerUp(const PointerEventData& e, bool) {
  // Lifting a finger is not a click here: the hold was the whole action.
  Selectable::OnPointerUp(e, false);
  if (fingers_ > 0) --fingers_;
  Refresh();
}

void VirtualButton::Update() {
  // A click holds through the frame after it, so every reader sees it once.
  if (clickFrame_ >= 0 && Engine::Current().clock().frameCount > clickFrame_) clickFrame_ = -1;
  // interactable can change under a held finger (a fire button resting after
  // a volley): the hold follows it.
  Refresh();
}

void VirtualButton::OnDisable() {
  Selectable::OnDisable();
  fingers_ = 0;
  clickFrame_ = -1;
  Refresh();
}

}  // namespace rb
