#include "menus/ModalDialog.h"

#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

namespace rb {

namespace {
bool Inside(const Transform& t, const Transform& root) {
  for (const Transform* p = &t; p; p = p->parent())
    if (p == &root) return true;
  return false;
}
}  // namespace

void ModalDialog::OnEnable() {
  // The focus's own memory of what a dialog covered skips controls that stop
  // being interactable, which is what this does to them: keep it here.
  EventSystem* events = EventSystem::Current();
  Selectable* focused = events ? events->focused() : nullptr;
  focusBefore_ = focused && !Inside(focused->transform(), transform()) ? Ref<Selectable>(*focused) : Ref<Selectable>();
  for (Selectable* s : scene().FindObjectsOfType<Selectable>(true)) {
    if (!s->interactable || Inside(s->transform(), transform())) continue;
    s->interactable = false;
    blocked_.emplace_back(s);
  }
}

void ModalDialog::OnDisable() {
  for (const Ref<Selectable>& s : blocked_)
    if (s) s->interactable = true;
  blocked_.clear();
  EventSystem* events = EventSystem::Current();
  if (Selectable* back = focusBefore_.get(); events && back && back->IsInteractable()) events->SetFocus(back);
  focusBefore_ = {};
}

}  // namespace rb
