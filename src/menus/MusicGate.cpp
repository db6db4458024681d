/*
 * Looks at the music setting once, at Awake; a later change does not reach the child from here.
 */
#include "menus/MusicGate.h"

#include "missions/SoundSettings.h"

namespace rb {

void MusicGate::Awake() {
  if (MusicOn()) transform().GetChild(0)->gameObject().SetActive(true);
}

}  // namespace rb
