#pragma once
// Simple camera-facing billboard particles: muzzle flashes, smoke, sparks, wind.
// The simulation is plain data and runs headless; the GL renderer only draws the
// particles it finds. Emission draws from the system's own generator, seeded
// from its settings, so effects never shift the game's random sequence.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class ParticleSystem : public Component {
 public:
  // Settings.
  float emissionRate = 10.0f;  // particles per second while playing
  int burstCount = 0;          // emitted at once by Play()
  float startLifetime = 1.0f;  // seconds
  float startSpeed = 2.0f;     // along the emit direction
  float startSize = 0.5f;
  float endSize = 0.5f;  // size at the end of life
  Vec4 startColor{1.0f};
  Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour over life, linear
  float coneAngle = 25.0f;                // degrees around the object's +Z
  Vec3 gravity{0.0f};                     // world units / s^2
  float duration = 1.0f;                  // seconds of emission when not looping
  bool looping = true;
  bool playOnAwake = true;
  bool emissive = true;  // unlit, additive-looking glow
  int maxParticles = 1000;
  uint64_t seed = 7;

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
  };

  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Stops and removes every particle.
  void Clear();
  void Emit(int count);
  // Advances by dt seconds (the frame does this with the scaled frame time).
  void Simulate(float dt);

  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Size and colour of a particle from its age.
  float SizeOf(const Particle& p) const;
  Vec4 ColorOf(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float Random01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float playTime_ = 0.0f;
  float emitDebt_ = 0.0f;
  uint64_t rng_ = 0;
  bool seeded_ = false;
};

}  // namespace rb
