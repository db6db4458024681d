#pragma once
// The suit screen: six suits tried on an animated hero, bought with cash.
// The hero opens in the suit the player wears ("CurrentSuit", when it is one
// the player owns); with none stored, or one not owned, the screen starts
// with suit 1 and stores "CurrentSuit" 1. Going forward stores the suit on
// show and opens the vehicle screen; back returns to the main menu and leaves
// the suit worn as it was. The hero plays a new preview move every 3 s. Its
// clicks always sound, whatever the sound-effects setting.

#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "shop/ShopScreen.h"

namespace rb {

class Animator;
class SkinnedMeshRenderer;

class SuitSelection : public ShopScreen {
 public:
  static constexpr int kSuits = 6;
  // How many preview triggers the hero cycles through.
  static constexpr int kPreviewMoves = 6;

  SuitSelection() : ShopScreen(kSuits, "SuitUnlocked") {}

  std::vector<MaterialPtr> SuitMaterials;  // element 0 is suit 1
  std::vector<Ref<GameObject>> SuitNames;  // only the shown suit's label is active
  Ref<SkinnedMeshRenderer> Renderer;       // the hero's body
  std::vector<std::string> AnimatorCalls;  // the preview triggers

  void Awake() override;
  void Start() override;

  void OnForward() override;
  void Back() override;
  void PlayClickSound() override;
  void PlayAnimations();

  Animator* heroAnimator() const { return HeroAnimator.get(); }
  int animationCallIndex() const { return AnimationCallIndex; }

 protected:
  void ShowItem(int from, int to) override;

 private:
  Ref<Animator> HeroAnimator;
  int AnimationCallIndex = 0;
  int worn_ = 1;  // the suit worn when the screen opened
};

}  // namespace rb
