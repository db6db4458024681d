#pragma once
// The play-area boundary: a trigger volume around the playable world. The
// player leaving it loses the mission with "Out Of Play", once; entering or
// staying inside never does.

#include "platform/core/Component.h"

namespace rb {

class OutOfPlay : public Component {
 public:
  void OnTriggerExit(Collider& other) override;

 private:
  bool once = false;
};

}  // namespace rb
