#include "missions/TimedDeactivate.h"

#include "platform/core/GameObject.h"

namespace rb {

void TimedDeactivate::OnEnable() { Invoke(&TimedDeactivate::Deactivate, TimedDeactive); }

void TimedDeactivate::Deactivate() { gameObject().SetActive(false); }

}  // namespace rb
