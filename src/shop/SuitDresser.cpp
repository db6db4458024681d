#include "shop/SuitDresser.h"

#include "missions/PrefKeys.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "shop/ShopCatalogue.h"

namespace rb {

void SuitDresser::Awake() {
  CurrentSuit = Prefs::GetInt(pref::kCurrentSuit);
  if (CurrentSuit < 1 || CurrentSuit > shop::kSuits) return;
  // One material for the whole figure, so its parts still draw as one batch.
  MaterialPtr suit = shop::SuitMaterial(CurrentSuit);
  for (const Ref<MeshRenderer>& part : Parts)
    if (MeshRenderer* r = part.get()) r->SetMaterial(suit);
}

}  // namespace rb
