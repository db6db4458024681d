#include "missions/TimedDeactivate.h"

#include "platform/core/GameObject.h"

namespace rb {

void TimedDeactivate::OnEnable() {
  // A window closed early and shown again gets its full time: the call left
  // over from the earlier showing must not close it.
  CancelInvoke(&TimedDeactivate::Deactivate);
  Invoke(&TimedDeactivate::Deactivate, DeactivateDelay);
}

void TimedDeactivate::Deactivate() { gameObject().SetActive(false); }

}  // namespace rb
