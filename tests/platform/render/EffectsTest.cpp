// Particles and trails are simulated as data in every run, windowed or not.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace rb {
namespace {

TEST(ParticleSystem, BurstRateLifetimeAndPause) {
  Engine engine;
  ParticleSystem* ps = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    ps = &s.CreateObject("Smoke").AddComponent<ParticleSystem>();
    ps->burstCount = 5;
    ps->emissionRate = 30.0f;
    ps->startLifetime = 0.5f;
    ps->gravity = Vec3(0, -10, 0);
  });
  EXPECT_TRUE(ps->isPlaying()) << "plays when loaded";
  EXPECT_EQ(ps->particleCount(), 5);
  engine.Step(1.0f);
  // After a second only the last half second of emission is alive: ~15.
  EXPECT_NEAR(ps->particleCount(), 15, 1);
  for (const auto& p : ps->particles()) EXPECT_LT(p.age, 0.5f);
  // Paused game: the particles stand still.
  Time::SetTimeScale(0.0f);
  auto frozen = ps->particles();
  engine.Step(0.5f);
  ASSERT_EQ(ps->particles().size(), frozen.size());
  EXPECT_EQ(ps->particles().front().position, frozen.front().position);
  Time::SetTimeScale(1.0f);
  ps->Stop();
  engine.Step(0.6f);
  EXPECT_EQ(ps->particleCount(), 0) << "a stopped system lets its particles die";
  // Effects never draw from the game's random sequence: the engine's generator
  // is where a fresh one with the same seed is.
  EXPECT_EQ(engine.random().NextU64(), RandomGenerator(1).NextU64());
}

TEST(TrailRenderer, PointsAgeOutAndClear) {
  Engine engine;
  TrailRenderer* trail = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    trail = &s.CreateObject("Missile").AddComponent<TrailRenderer>();
    trail->time = 0.5f;
  });
  for (int i = 0; i < 60; ++i) {
    trail->transform().SetPosition(Vec3(0, 0, static_cast<float>(i)));
    engine.Step(1.0f / 60.0f);
  }
  // Half a second of a 60-per-second path, one point per unit moved.
  EXPECT_NEAR(static_cast<int>(trail->points().size()), 30, 1);
  EXPECT_EQ(trail->points().back().position, Vec3(0, 0, 59));
  trail->Clear();
  EXPECT_TRUE(trail->points().empty());
  trail->time = 0.0f;
  engine.Step(0.2f);
  EXPECT_TRUE(trail->points().empty()) << "a trail time of 0 shows nothing";
}

}  // namespace
}  // namespace rb
