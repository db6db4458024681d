/*
 * Activates child 0 at load only when the stored music switch is exactly 1.
 */
#include "menus/BGMCheck.h"

#include "missions/PrefKeys.h"
#include "platform/storage/Prefs.h"

namespace rb {

void BGMCheck::Awake() {
  if (Prefs::GetInt(pref::kBGMPlayerActive) == 1) transform().GetChild(0)->gameObject().SetActive(true);
}

}  // namespace rb
