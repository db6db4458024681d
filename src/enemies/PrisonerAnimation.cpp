/*
 * Draws an index from 0 to 4 into kMoods and fires that trigger, if there is an animator.
 */
#include "enemies/PrisonerAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/core/Random.h"

namespace rb {

void PrisonerAnimation::Start() {
  int mood = Random::Range(0, static_cast<int>(kMoods.size()));
  if (auto* animator = GetComponent<Animator>()) animator->SetTrigger(kMoods[static_cast<size_t>(mood)]);
}

}  // namespace rb
