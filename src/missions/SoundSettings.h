#pragma once
// The main menu's two audio switches as the game reads them: "SFXPlayerActive"
// and "BGMPlayerActive", stored as 1 for on and 0 for off.

namespace rb {

// Sound effects may start: the switch holds exactly 1.
bool SoundEffectsOn();
// Engines fall silent: the switch holds exactly 0. A stored value that is
// neither leaves them running, though no effect starts.
bool SoundEffectsOff();
// Music may play: the switch holds exactly 1.
bool MusicOn();

}  // namespace rb
