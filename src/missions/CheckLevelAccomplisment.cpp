/*
 * Lights marks at load from one stored number, starting with the first child.
 */
#include "missions/CheckLevelAccomplisment.h"

#include "platform/core/GameObject.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"

namespace rb {

void CheckLevelAccomplisment::Awake() {
  Checker = Prefs::GetInt(AccomplishmentChecker);
  if (Checker < 1 || Checker > 3) return;
  Transform& t = transform();
  // An object with fewer children than marks lights those it has, and a child without an Image is
  // skipped.
  for (int i = 0; i < Checker && i < t.childCount(); ++i)
    if (Image* mark = t.GetChild(i)->gameObject().GetComponent<Image>()) mark->SetEnabled(true);
}

}  // namespace rb
