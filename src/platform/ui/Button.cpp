/*
 * Logs an accepted click under its object's path before running the handlers.
 */
#include "platform/ui/Button.h"

#include "platform/ui/UiRecord.h"

namespace rb {

void Button::Click() {
  if (!IsInteractable()) return;
  UiRecord::Get().Add(UiRecordEntry::Kind::Click, gameObject().path());
  onClick.Invoke();
}

}  // namespace rb
