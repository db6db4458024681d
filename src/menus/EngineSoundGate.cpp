#include "menus/EngineSoundGate.h"

#include "missions/PrefKeys.h"
#include "platform/storage/Prefs.h"

namespace rb {

void EngineSoundGate::Start() {
  if (FirstPass) return;
  // The test is for 0, not "not 1": only a plain "off" silences the engine.
  if (Prefs::GetInt(pref::kSFXPlayerActive) == 0) transform().GetChild(kEngineChild)->gameObject().SetActive(false);
  FirstPass = true;
}

}  // namespace rb
