#pragma once
// The front end's pictures, drawn in code into UI textures the first time a
// screen asks for them: the dusk-city backdrop, the padlock of locked levels,
// the tick of the settings switches and the coin of the cash box. The shapes
// are white with soft edges (except backdrop and coin), so an Image tints them.

#include <cstdint>
#include <vector>

#include "platform/ui/UiTypes.h"

namespace rb::menu_art {

UiTextureId Backdrop();
UiTextureId Padlock();
UiTextureId Tick();
UiTextureId Coin();

// The game's icon (the desktop launcher's): the yellow bus with its rotor
// over a dusk sky, on a rounded square. RGBA8 rows, top to bottom, size x size.
std::vector<uint8_t> AppIconPixels(int size);

}  // namespace rb::menu_art
