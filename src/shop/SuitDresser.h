#pragma once
// Dresses a figure in the suit the player chose in the shop. Put it on the
// figure in a mission (the bus's gunner) with the renderers the suit covers in
// Parts: when loaded it reads "CurrentSuit" and, for 1 to 6, gives each of
// them that suit's material; any other value (no suit chosen yet) leaves the
// figure as built, which is the everyday suit.

#include <vector>

#include "platform/core/Component.h"

namespace rb {

class MeshRenderer;

class SuitDresser : public Component {
 public:
  std::vector<Ref<MeshRenderer>> Parts;

  void Awake() override;

  // "CurrentSuit" as read when loaded.
  int currentSuit() const { return CurrentSuit; }

 private:
  int CurrentSuit = 0;
};

}  // namespace rb
