#pragma once
// A stage's checkpoint: when the player drives into its volume the fader comes
// up, and 1.5 s later (behind the fader) the level moves on to its next stage;
// the trigger's object goes away 0.25 s after that. It fires once: touching it
// again while the stage change is pending does nothing. The passenger pick-up
// and drop-off, plane drop-off and vehicle switch checkpoints all work this
// way; they differ only in the stage content placed around them.

#include "platform/core/Component.h"

namespace rb {

class CheckpointTrigger : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  // Reached by the call scheduled on entry.
  void UpdateCheckpoint();

  bool fired() const { return once; }

 private:
  bool once = false;
};

}  // namespace rb
