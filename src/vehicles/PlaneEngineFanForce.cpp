#include "vehicles/PlaneEngineFanForce.h"

// The fan-speed holder has no behaviour of its own: the throttle writes it and
// the rotators read it. This unit keeps the class in the vehicles library.
