/*
 * Polls the cancel input each frame and turns a press into at most one click, walking the button
 * list in order.
 */
#include "menus/CancelButtons.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace rb {

void CancelButtons::Update() {
  if (!Engine::Current().input().GetButtonDown(CancelInput)) return;
  if (LoadingDialog && LoadingDialog->activeInHierarchy()) return;
  for (const Ref<Button>& button : Buttons) {
    if (button && button->IsInteractable()) {
      button->Click();
      return;
    }
  }
}

}  // namespace rb
