#pragma once
// A per-scene service the frame loop steps: the physics world, the navigation
// crowd. Created on first use through Scene::System<T>() and destroyed with the
// scene, after all its objects.

namespace rb {

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Frame phase 4: after all FixedUpdates of this physics step.
  virtual void FixedStep(float /*dt*/) {}
  // Frame phase 6: after Updates, scheduled calls and routines.
  virtual void AfterUpdate(float /*dt*/) {}
  // When the engine presents poses (a window draws the frame): before
  // LateUpdate, put what moves in steps where it is stepFraction of the way
  // from its last step's pose to its newest (0 to 1); at the start of the
  // next frame, put it back exactly, unless code has moved it since.
  virtual void PresentPoses(float /*stepFraction*/) {}
  virtual void RestorePoses() {}
  // Lower runs first within a phase.
  virtual int order() const { return 0; }
};

}  // namespace rb
