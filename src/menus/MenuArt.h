#pragma once
// The front end's pictures, drawn in code into UI textures the first time a
// screen asks for them: the dusk-city backdrop, the padlock of locked levels,
// the tick of the settings switches and the coin of the cash box. The shapes
// are white with soft edges (except backdrop and coin), so an Image tints them.

#include "platform/ui/UiTypes.h"

namespace rb::menu_art {

UiTextureId Backdrop();
UiTextureId Padlock();
UiTextureId Tick();
UiTextureId Coin();

}  // namespace rb::menu_art
