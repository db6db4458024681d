// The camera's screen effect driven by its animator's triggers.

#include <gtest/gtest.h>

#include "cameras/CamEffectDriver.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/CameraScreenEffect.h"

namespace rb::test {
namespace {

// Runs the animator and driver on one camera and reads the effect's intensity, where near 1 is
// closed and 0 is open. Opening is sampled 0.1, 0.75 and 1.75 seconds after its trigger: still
// nearly closed, part way, then open. Closing ends at 0.8 after 1.6 seconds, not at 1.
TEST(CamEffectDriver, StartOpensTheViewAndEndClosesIt) {
  Engine engine;
  CameraScreenEffect* effect = nullptr;
  Animator* animator = nullptr;
  engine.scenes().LoadImmediately("Camera", [&](Scene& s) {
    GameObject& camera = s.CreateObject("MainCamera");
    effect = &camera.AddComponent<CameraScreenEffect>();
    animator = &camera.AddComponent<Animator>();
    animator->controller = MakeCamEffectController();
    camera.AddComponent<CamEffectDriver>();
  });
  animator->SetTrigger("StartEffect");
  engine.Step(0.1f);
  EXPECT_GT(effect->intensity, 0.9f);
  engine.Step(0.65f);
  EXPECT_GT(effect->intensity, 0.2f);
  EXPECT_LT(effect->intensity, 0.8f);
  engine.Step(1.0f);
  EXPECT_LT(effect->intensity, 0.01f);
  animator->SetTrigger("EndEffect");
  engine.Step(1.6f);
  EXPECT_NEAR(effect->intensity, 0.8f, 0.01f);
}

}  // namespace
}  // namespace rb::test
