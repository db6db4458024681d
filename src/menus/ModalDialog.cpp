#include "menus/ModalDialog.h"

#include "platform/core/Scene.h"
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
}

}  // namespace rb
