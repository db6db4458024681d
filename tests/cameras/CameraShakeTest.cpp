// The camera shake: the weapon system's shaker and the camera that feels it.
#include <ostream>

#include "WeaponTestWorld.h"
#include "cameras/CameraEffectComponent.h"
#include "weapons/CameraEffects.h"
#include "weapons/CameraShaker.h"

namespace rb::test {
namespace {

// Follows one shaker through four shakes. The second replaces the first outright: the force is -8,
// its sign turned, and not a sum with the earlier 3.
TEST(ShakeTest, SecondShakeReplacesTheFirstAndDistanceFadesIt) {
  GameObject* camera = nullptr;
  WeaponWorld world([&](Scene& s) {
    camera = &Object(s, "Camera", Vec3(0.0f, 5.0f, 0.0f));
    camera->AddComponent<CameraEffectComponent>();
  });
  // A frame has to run before the static shaker is used here and by the calls below.
  world.Frames(1);
  CameraShaker& shaker = *CameraEffects::Shaker;
  CameraEffects::Shake(Vec3(0.0f, 3.0f, 0.0f), Vec3(10.0f));
  CameraEffects::Shake(Vec3(0.0f, 8.0f, 0.0f), Vec3(0.0f, 5.0f, 0.0f));
  EXPECT_EQ(shaker.PositionShaker, Vec3(0.0f, 5.0f, 0.0f));
  EXPECT_EQ(shaker.forcePower, Vec3(0.0f, -8.0f, 0.0f));

  // At the camera itself the shake is felt in full.
  world.Frames(1);
  Vec3 offset = camera->transform().position() - Vec3(0.0f, 5.0f, 0.0f);
  // At no distance the camera moves by 0.2 of the shaker's current magnitude, so the expected
  // value is read from the shaker after the frame.
  EXPECT_NEAR(offset.y, shaker.ShakeMagnitude.y * 0.2f, 1e-5f);
  EXPECT_GT(std::abs(offset.y), 0.1f);
  EXPECT_LT(std::abs(shaker.forcePower.y), 8.0f) << "and dies away";

  // From 100 units away it is not felt at all.
  CameraEffects::Shake(Vec3(0.0f, 8.0f, 0.0f), Vec3(0.0f, 5.0f, 100.0f));
  world.Frames(1);
  EXPECT_NE(shaker.ShakeMagnitude, Vec3(0.0f));
  // The shaker is still shaking, yet the camera is exactly at rest. This also shows that the
  // offset of the frame before was taken back and did not add up.
  EXPECT_EQ(camera->transform().position(), Vec3(0.0f, 5.0f, 0.0f));

  // It fades out entirely.
  CameraEffects::Shake(Vec3(0.0f, 8.0f, 0.0f), Vec3(0.0f, 5.0f, 0.0f));
  world.Seconds(3.0f);
  EXPECT_NEAR(camera->transform().position().y, 5.0f, 1e-3f);
}

TEST(ShakeTest, CameraOnAVehicleShakesAroundItsSeatAndRidesAlong) {
  GameObject *bus = nullptr, *camera = nullptr;
  WeaponWorld world([&](Scene& s) {
    bus = &Object(s, "Bus", Vec3(0.0f));
    camera = &Object(s, "Camera", Vec3(0.0f, 4.0f, -8.0f), &bus->transform());
    camera->AddComponent<CameraEffectComponent>();
  });
  world.Frames(1);
  // The bus moves after the camera's first frame, so a camera that shook around a remembered world
  // position would be left behind at x 0.
  bus->transform().SetPosition(Vec3(50.0f, 0.0f, 0.0f));
  // The shake starts at the camera's new world position, the seat (0, 4, -8) moved by 50, so no
  // distance fades it.
  CameraEffects::Shake(Vec3(6.0f, 0.0f, 0.0f), Vec3(50.0f, 4.0f, -8.0f));
  world.Frames(1);
  const CameraShaker& shaker = *CameraEffects::Shaker;
  Vec3 local = camera->transform().localPosition();
  EXPECT_NEAR(local.x, shaker.ShakeMagnitude.x * 0.2f, 1e-4f) << "offset from its seat, in full";
  EXPECT_EQ(local.y, 4.0f);
  EXPECT_NEAR(camera->transform().position().x, 50.0f + local.x, 1e-4f) << "rides with the bus";
}

}  // namespace
}  // namespace rb::test
