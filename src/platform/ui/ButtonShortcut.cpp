/*
 * Polls the named button each frame and clicks the Selectable on the same object, leaving IsOnTop
 * until last because it lays out the canvases.
 */
#include "platform/ui/ButtonShortcut.h"

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

namespace rb {

void ButtonShortcut::Update() {
  if (buttonName.empty() || !Engine::Current().input().GetButtonDown(buttonName)) return;
  Selectable* target = GetComponent<Selectable>();
  if (!target || !target->IsInteractable()) return;
  EventSystem* events = EventSystem::Current();
  if (events && !events->IsOnTop(*target)) return;
  target->Click();
}

}  // namespace rb
