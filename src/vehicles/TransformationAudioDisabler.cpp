/*
 * Switches the music object off when this component is enabled; on disable the music setting
 * decides whether it comes back.
 */
#include "vehicles/TransformationAudioDisabler.h"

#include "missions/SoundSettings.h"

namespace rb {

void TransformationAudioDisabler::OnEnable() {
  if (GameObject* music = BGM.get()) music->SetActive(false);
}

void TransformationAudioDisabler::OnDisable() {
  if (GameObject* music = BGM.get())
    if (MusicOn()) music->SetActive(true);
}

}  // namespace rb
