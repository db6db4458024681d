#pragma once
// A stage's checkpoint: when the player drives into its volume the fader comes
// up, and 1.5 s later (behind the fader) the level moves on to its next stage;
// the trigger's object goes away 0.25 s after that. It fires once: touching it
// again while the stage change is pending does nothing. The passenger pick-up
// and drop-off, plane drop-off and vehicle switch checkpoints all start from
// this one: each may wait for more than a touch (a landing, a stop) and may
// change the world behind the fader (a change of vehicle).

#include "platform/core/Component.h"

namespace rb {

class CheckpointTrigger : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  // Reached by the call scheduled on entry.
  void UpdateCheckpoint();

  bool fired() const { return once; }
  // The first enabled checkpoint in the stage's hierarchy, or null (from the
  // list of enabled checkpoints, not a walk of the stage).
  static CheckpointTrigger* In(const GameObject& stage);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Whether the player's contact completes the checkpoint now; asked on
  // entering and on every step inside. A plain checkpoint takes any touch.
  virtual bool Ready(Collider& /*player*/) { return true; }
  // Behind the fader, just before the stage changes.
  virtual void BeforeStageChange() {}
  // Starts the hand-over: the fader, then the stage change 1.5 s later.
  void Fire();

 private:
  void Contact(Collider& other);
  bool once = false;
};

}  // namespace rb
