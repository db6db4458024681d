#include "menus/EngineSoundGate.h"

#include "missions/SoundSettings.h"

namespace rb {

void EngineSoundGate::Start() {
  if (FirstPass) return;
  // The test is for 0, not "not 1": only a plain "off" silences the engine.
  if (SoundEffectsOff()) transform().GetChild(EngineChild)->gameObject().SetActive(false);
  FirstPass = true;
}

}  // namespace rb
