#include "shop/SuitSelection.h"

#include "missions/PrefKeys.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "shop/ShopItemStats.h"

namespace rb {

void SuitSelection::Awake() {
  AudioListener::SetVolume(1.0f);
  ShowCash();
  // The suit worn goes on the hero if the player owns it (bought, or one
  // the shop gives); otherwise the everyday suit, stored as the one worn.
  worn_ = Prefs::GetInt(pref::kCurrentSuit);
  const bool owned = worn_ >= 1 && worn_ <= kSuits &&
                     (StatsOf(worn_).IsUnlocked || Prefs::GetInt(Prefs::Key(pref::kSuitUnlocked, worn_)) == 1);
  if (!owned || worn_ == 1) {
    worn_ = 1;
    Prefs::SetInt(pref::kCurrentSuit, 1);
  }
  HeroAnimator = Ref<Animator>(Renderer->transform().parent()->gameObject().GetComponent<Animator>());
}

// After every Awake, so the stats have read what is owned.
void SuitSelection::Start() {
  if (worn_ > 1) {
    ShowItem(1, worn_);
    CurrentIndex = worn_;
    ShowLockState(worn_);
  }
  InvokeRepeating(&SuitSelection::PlayAnimations, 1.0f, 3.0f);
}

void SuitSelection::ShowItem(int from, int to) {
  SuitNames[static_cast<size_t>(from - 1)]->SetActive(false);
  SuitNames[static_cast<size_t>(to - 1)]->SetActive(true);
  Renderer->SetMaterial(SuitMaterials[static_cast<size_t>(to - 1)]);
}

void SuitSelection::PlayAnimations() {
  ++AnimationCallIndex;
  if (AnimationCallIndex == kPreviewMoves) AnimationCallIndex = 0;
  HeroAnimator->SetTrigger(AnimatorCalls[static_cast<size_t>(AnimationCallIndex)]);
}

void SuitSelection::OnForward() {
  Prefs::SetInt(pref::kCurrentSuit, CurrentIndex);
  PlayClickSound();
  StartCoroutine(Loading("GunSelection"));
}

void SuitSelection::Back() {
  PlayClickSound();
  StartCoroutine(Loading("MainMenu"));
}

void SuitSelection::PlayClickSound() { AudioPlayer->PlayOneShot(ClickSound); }

}  // namespace rb
