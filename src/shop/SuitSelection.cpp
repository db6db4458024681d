#include "shop/SuitSelection.h"

#include "missions/PrefKeys.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"

namespace rb {

void SuitSelection::Awake() {
  AudioListener::SetVolume(1.0f);
  ShowCash();
  Prefs::SetInt(pref::kCurrentSuit, 1);
  HeroAnimator = Ref<Animator>(Renderer->transform().parent()->gameObject().GetComponent<Animator>());
}

void SuitSelection::Start() { InvokeRepeating(&SuitSelection::PlayAnimations, 1.0f, 3.0f); }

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
