/*
 * Runs a particle emitter on the CPU: Update passes the frame time to Simulate, which ages and
 * moves the live particles, removes the expired ones and then emits new ones through Emit. Play
 * restarts the emission clock and fires the burst but keeps the live particles. The renderer
 * reaches the system through the scene's render world while it is enabled.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/RenderWorld.h"

namespace rb {

float ParticleSystem::Random01() {
  if (!seeded_) {
    // Seeding waits for the first draw, so a later change to seed has no effect.
    rng_ = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    seeded_ = true;
  }
  // splitmix64: small, fast and good enough for where a spark goes.
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Play() {
  playing_ = true;
  playTime_ = 0.0f;
  emitDebt_ = 0.0f;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  Vec3 origin = transform().position();
  Quat rot = transform().rotation();
  float spread = std::tan(Clamp(coneAngle, 0.0f, 89.0f) * kDeg2Rad);
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A direction inside the cone around +Z: a random point on a disc at z = 1.
    float angle = Random01() * 2.0f * kPi;
    // The square root spreads points evenly over the disc's area: a draw of 0.25 gives half the
    // radius, which encloses a quarter of the area.
    float radius = std::sqrt(Random01()) * spread;
    Vec3 local = Normalized(Vec3(std::cos(angle) * radius, std::sin(angle) * radius, 1.0f));
    // The minimum lifetime keeps the age / lifetime divisions from dividing by zero.
    particles_.push_back({origin, rot * local * startSpeed, 0.0f, std::max(startLifetime, 1e-3f)});
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before emission, which frees their room under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  playTime_ += dt;
  if (!looping && playTime_ > duration) {
    playing_ = false;
    return;
  }
  emitDebt_ += emissionRate * dt;
  int whole = static_cast<int>(emitDebt_);
  // The fraction carries over: at 10 per second and 0.016 s steps, the seventh step reaches 1.12,
  // emits one and keeps 0.12.
  emitDebt_ -= static_cast<float>(whole);
  if (whole > 0) Emit(whole);
}

float ParticleSystem::SizeOf(const Particle& p) const { return Lerp(startSize, endSize, p.age / p.lifetime); }

Vec4 ParticleSystem::ColorOf(const Particle& p) const {
  float t = Clamp01(p.age / p.lifetime);
  return startColor + (endColor - startColor) * t;
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::OnEnable() { scene().System<RenderWorld>().Add(this); }

void ParticleSystem::OnDisable() {
  if (RenderWorld* w = RenderWorld::Of(scene())) w->Remove(this);
}

}  // namespace rb
