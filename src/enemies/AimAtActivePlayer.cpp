#include "enemies/AimAtActivePlayer.h"

#include "enemies/EnemyContext.h"
#include "platform/kit/LookAt.h"

namespace rb {

void AimAtActivePlayer::Start() {
  if (auto* look = GetComponent<LookAt>(); look && !look->target) look->target = enemy::ActivePlayer();
}

}  // namespace rb
