#pragma once
// A row of highlight images, one per choice, of which the settings panels
// light the chosen one. Indexes outside the row light nothing: a stored choice
// that was never made (0) or that no longer exists leaves the row dark.

#include <vector>

#include "platform/core/Ref.h"

namespace rb {

class Image;

void EnableGlow(const std::vector<Ref<Image>>& glows, int index);
void DisableAllGlows(const std::vector<Ref<Image>>& glows);

}  // namespace rb
