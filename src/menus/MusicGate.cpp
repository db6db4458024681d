#include "menus/MusicGate.h"

#include "missions/PrefKeys.h"
#include "platform/storage/Prefs.h"

namespace rb {

void MusicGate::Awake() {
  if (Prefs::GetInt(pref::kBGMPlayerActive) == 1) transform().GetChild(0)->gameObject().SetActive(true);
}

}  // namespace rb
