/*
 * Turns the stored bus number into one of nine material lists and applies it once, on waking.
 */
#include "shop/PreferenceColorChanger.h"

#include "missions/PrefKeys.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"

namespace rb {

PreferenceColorChanger::PreferenceColorChanger(const MaterialLists& lists)
    : Mat1(lists[0]),
      Mat2(lists[1]),
      Mat3(lists[2]),
      Mat4(lists[3]),
      Mat5(lists[4]),
      Mat6(lists[5]),
      Mat7(lists[6]),
      Mat8(lists[7]),
      Mat9(lists[8]) {}

void PreferenceColorChanger::Awake() {
  CurrentSkin = Prefs::GetInt(pref::kCurrentBus);
  bodyRenderer = Ref<MeshRenderer>(gameObject().GetComponent<MeshRenderer>());
  // Pointers avoid copying nine vectors just to pick one.
  const std::vector<MaterialPtr>* lists[kVariants] = {&Mat1, &Mat2, &Mat3, &Mat4, &Mat5, &Mat6, &Mat7, &Mat8, &Mat9};
  // Number 3 picks element 2, which is Mat3; 0 or 10 returns here and leaves the renderer's
  // materials alone.
  if (CurrentSkin < 1 || CurrentSkin > kVariants) return;
  bodyRenderer->SetMaterials(*lists[CurrentSkin - 1]);
}

}  // namespace rb
