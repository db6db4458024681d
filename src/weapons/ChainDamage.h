#pragma once
// A chained strike: when it runs (and in the frame after each reuse of a
// pooled copy) it sends a copy of ChainObject from its position towards
// targets in its cone. Targets are taken in the finder's order; each strike
// must land nearer than Distance and nearer than every target struck before
// it, and at most NumberChain strikes go out per run.

#include "platform/core/Prefab.h"
#include "weapons/DamageBase.h"

namespace rb {

class ChainDamage : public DamageBase {
 public:
  const rb::Prefab* ChainObject = nullptr;
  int NumberChain = 5;  // most strikes per run
  int Distance = 100;
  float Direction = 0.5f;  // least dot product with the forward

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void chainDamage();
  // Strikes sent by the last run (tests and tuning).
  int strikes() const { return strikes_; }

 private:
  bool activated = false;
  bool pending_ = false;
  int strikes_ = 0;
};

}  // namespace rb
