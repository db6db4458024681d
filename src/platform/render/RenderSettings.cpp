/*
 * Holds the process-wide settings and maps a quality level to look, shadows, render scale and
 * samples. A level leaves forcedLook alone, so a forced look still wins in effectiveLook().
 */
#include "platform/render/RenderSettings.h"

namespace rb {

RenderSettings& RenderSettings::current() {
  static RenderSettings settings;
  return settings;
}

void RenderSettings::ApplyQualityLevel(int level) {
  switch (Clamp(level, 1, 3)) {
    case 1:
      look = ShadingLook::Plain;
      // shadowMapSize keeps its previous value here.
      shadows = false;
      renderScale = 0.6f;
      msaaSamples = 0;
      break;
    case 2:
      look = ShadingLook::Detailed;
      shadows = true;
      shadowMapSize = 1024;
      renderScale = 0.85f;
      msaaSamples = 0;
      break;
    default:
      look = ShadingLook::Detailed;
      shadows = true;
      shadowMapSize = 2048;
      renderScale = 1.0f;
      msaaSamples = 4;
      break;
  }
}

}  // namespace rb
