/*
 * Each query reads its stored switch afresh; a key never written reads 0, which counts as off.
 */
#include "missions/SoundSettings.h"

#include "missions/PrefKeys.h"
#include "platform/storage/Prefs.h"

namespace rb {

bool SoundEffectsOn() { return Prefs::GetInt(pref::kSFXPlayerActive) == 1; }
bool SoundEffectsOff() { return Prefs::GetInt(pref::kSFXPlayerActive) == 0; }
bool MusicOn() { return Prefs::GetInt(pref::kBGMPlayerActive) == 1; }

}  // namespace rb
