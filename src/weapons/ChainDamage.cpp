/*
 * Runs one search over the finder's target lists per activation and spawns a strike for each
 * target that passes. Start makes the first run itself, while later enables only set a flag that
 * the next Update consumes.
 */
#include "weapons/ChainDamage.h"

#include "platform/core/Engine.h"
#include "weapons/TargetFinder.h"
#include "weapons/WeaponSystem.h"

namespace rb {

void ChainDamage::Start() {
  chainDamage();
  // Set after the first run, so an enable before Start queues no second one.
  activated = true;
}

void ChainDamage::OnEnable() {
  // Like a ray shot, a reused carrier strikes in its next frame, with the
  // owner and tags of the shot that reused it.
  if (activated) pending_ = true;
}

void ChainDamage::Update() {
  if (!pending_) return;
  pending_ = false;
  chainDamage();
}

void ChainDamage::chainDamage() {
  strikes_ = 0;
  TargetFinder* finder = WeaponSystem::Finder.get();
  if (!finder || !ChainObject || NumberChain <= 0) return;
  Vec3 here = transform().position();
  Vec3 forward = transform().forward();
  float reach = static_cast<float>(Distance);
  for (const std::string& tag : TargetTag) {
    TargetCollector* targets = finder->FindTargetTag(tag);
    if (!targets) continue;
    for (const Ref<GameObject>& candidate : targets->Targets) {
      if (strikes_ >= NumberChain) return;
      GameObject* t = candidate.get();
      if (!t) continue;
      Vec3 to = t->transform().position() - here;
      float distance = Length(to);
      // With reach 100, targets at 60, 80 and 40 in that order give strikes at 60 and 40. A target
      // listed under two tags fails the second time, as reach is then no larger than its distance.
      // The lower bound keeps the division below off zero.
      if (distance < kEpsilon || distance >= reach) continue;
      // A Direction of 0.5 admits targets up to 60 degrees off the forward.
      if (Dot(to / distance, forward) < Direction) continue;
      reach = distance;
      GameObject& strike = WeaponSystem::Spawn(*ChainObject, here, LookRotation(to), -1.0f, 0.0f);
      if (auto* carrier = strike.GetComponent<DamageBase>()) {
        carrier->TargetTag = TargetTag;
        carrier->Owner = Owner;
      }
      ++strikes_;
    }
  }
}

}  // namespace rb
