#include "vehicles/TransformationAudioDisabler.h"

#include "missions/PrefKeys.h"
#include "platform/storage/Prefs.h"

namespace rb {

void TransformationAudioDisabler::OnEnable() {
  if (GameObject* music = BGM.get()) music->SetActive(false);
}

void TransformationAudioDisabler::OnDisable() {
  if (GameObject* music = BGM.get())
    if (Prefs::GetInt(pref::kBGMPlayerActive) == 1) music->SetActive(true);
}

}  // namespace rb
