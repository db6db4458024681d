#include "vehicles/DamageSmoke.h"

#include "missions/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace rb {

namespace {

// Starts or stops a looping effect; live particles finish their lives.
void Run(ParticleSystem* effect, bool on) {
  if (!effect || effect->isPlaying() == on) return;
  if (on)
    effect->Play();
  else
    effect->Stop();
}

}  // namespace

void DamageSmoke::Update() {
  const GameManager* gm = GameManager::instance;
  float health = 1.0f;
  if (gm && gm->activePlayer.get() == &transform().root().gameObject()) health = gm->healthFraction();
  Run(Smoke.get(), health < SmokeBelow);
  Run(Fire.get(), health < FireBelow);
}

}  // namespace rb
