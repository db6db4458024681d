#pragma once
// A bare Bullet dynamics world (default configuration, dynamic AABB tree,
// sequential impulse solver) for the references the benchmarks time ours
// against. Declare it before the bodies that live in it, so they go first.

#include <btBulletDynamicsCommon.h>

namespace rb::bench {

struct BareBulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

}  // namespace rb::bench
