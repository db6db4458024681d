#pragma once
// Smoke and then fire on the player's damaged vehicle: below SmokeBelow of the
// mission's starting health its Smoke plays, below FireBelow its Fire joins
// in, so a glance at the vehicle tells how close it is to being lost. Only the
// vehicle the player is driving (the game manager's activePlayer) shows them.
// Put it on the vehicle's root with the two looping particle systems as
// children where the engine sits.

#include "platform/core/Component.h"

namespace rb {

class ParticleSystem;

class DamageSmoke : public Component {
 public:
  Ref<ParticleSystem> Smoke;
  Ref<ParticleSystem> Fire;
  float SmokeBelow = 0.5f;
  float FireBelow = 0.25f;

  void Update() override;
};

}  // namespace rb
