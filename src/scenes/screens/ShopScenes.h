#pragma once
// Builders of the two shop screens. "SuitSelection": the hero on a pedestal
// trying on six suits, with a new move every few seconds. "GunSelection": the
// nine bus variants on a turntable in a showroom. Both share one layout
// (ShopUi.h): title
// and back button at the top, cash box top right, arrows at the sides, the
// item's name below the preview, and either the forward button or the price
// and buy button at the bottom. Widgets are named after the fields and
// operations they stand for ("UnlockButton", "OnBuyYes", "Right"), preview
// objects "Bus1" ... "Bus9" and "Hero".

#include "platform/core/Scene.h"

namespace rb {

void BuildSuitSelection(Scene& scene);
void BuildGunSelection(Scene& scene);

}  // namespace rb
