#include "enemies/AimAtActivePlayer.h"

#include "enemies/EnemyContext.h"
#include "platform/kit/LookAt.h"

namespace rb {

void AimAtActivePlayer::Update() {
  // Every frame: the player may have changed vehicles.
  if (auto* look = GetComponent<LookAt>())
    if (GameObject* player = enemy::ActivePlayer()) look->target = player;
}

}  // namespace rb
