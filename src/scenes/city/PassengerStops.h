#pragma once
// The people of a passenger stop: for a pick-up, `count` figures waiting in
// a row just inside the stop's east side, facing the road; for either kind,
// the spots along that side where they stand (a drop-off's passengers walk
// to them).

#include "platform/core/Scene.h"
#include "scenes/city/LevelFile.h"

namespace rb {

class PassengerStop;

void BuildPassengerStop(Scene& scene, PassengerStop& stop, const StageDefinition& stage, Transform* stageObject);

}  // namespace rb
