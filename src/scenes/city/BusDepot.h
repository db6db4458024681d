#pragma once
// The bus depot on the west edge of the city: the garage where the city's
// buses sleep, its yard with parking bays and the fuel island. The yard's
// middle and east side are open ground, where missions start and the
// depot's defence is fought.

#include "platform/core/Transform.h"

namespace rb {

void BuildBusDepot(Transform& depot);

}  // namespace rb
