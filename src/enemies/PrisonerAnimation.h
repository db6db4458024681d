#pragma once
// A captive character: at its scene's start it shows one of five moods, drawn
// at random, through a trigger on its animator.

#include <array>
#include <string_view>

#include "platform/core/Component.h"

namespace rb {

class PrisonerAnimation : public Component {
 public:
  static constexpr std::array<std::string_view, 5> kMoods{"Angry", "Standing", "Psycho", "Sad", "Rebel"};

  void Start() override;
};

}  // namespace rb
