/*
 * Switches highlight images on by index or off all together. EnableGlow leaves the others as they
 * are, so moving the highlight needs DisableAllGlows first.
 */
#include "menus/SelectionGlows.h"

#include "platform/ui/Image.h"

namespace rb {

void EnableGlow(const std::vector<Ref<Image>>& glows, int index) {
  if (index < 0 || index >= static_cast<int>(glows.size())) return;
  glows[static_cast<size_t>(index)]->SetEnabled(true);
}

void DisableAllGlows(const std::vector<Ref<Image>>& glows) {
  for (const Ref<Image>& glow : glows) glow->SetEnabled(false);
}

}  // namespace rb
