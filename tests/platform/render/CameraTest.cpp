// Screen points are window pixels from the top-left; the world is left-handed,
// Y up, +Z forward. A tap must cast its ray through what is drawn under it.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace rb {
namespace {

// Angles are in degrees. The camera keeps its default field of view, viewport and depth unless the
// caller changes them.
Camera& AddCamera(Scene& s, const char* name, Vec3 pos, Vec3 euler) {
  GameObject& go = s.CreateObject(name);
  go.transform().SetPosition(pos);
  go.transform().SetEulerAngles(euler);
  return go.AddComponent<Camera>();
}

TEST(Camera, AxesFollowTheWorldConvention) {
  Engine engine;
  Camera* cam = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) { cam = &AddCamera(s, "Cam", Vec3(0), Vec3(0)); });
  // The screen point's z is the depth along the view direction in world units, and it goes
  // negative behind the camera. With the default viewport the centre is (640, 360), so the window
  // is 1280 by 720.
  Vec3 centre = cam->WorldToScreenPoint(Vec3(0, 0, 10));
  EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  EXPECT_GT(cam->WorldToScreenPoint(Vec3(1, 0, 10)).x, 640.0f) << "+X is to the right";
  EXPECT_LT(cam->WorldToScreenPoint(Vec3(0, 1, 10)).y, 360.0f) << "+Y is up the screen";
  EXPECT_LT(cam->WorldToScreenPoint(Vec3(0, 0, -10)).z, 0.0f) << "behind the camera";
  // The top edge of the view is half the vertical field of view up.
  float up = 10.0f * std::tan(30.0f * kDeg2Rad);
  // The default vertical field of view is 60 degrees. At depth 10 half of it spans about 5.77
  // units, which must land on pixel row 0.
  EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(0, up, 10)).y, 0.0f, 1e-2f);
  Ray r = cam->ScreenPointToRay(Vec2(640, 360));
  EXPECT_NEAR(Dot(r.direction, vec3::forward), 1.0f, 1e-5f);
  // Rays begin on the near plane, not at the camera's position; with the camera at the origin
  // looking along +Z, that is z = nearClipPlane.
  EXPECT_NEAR(r.origin.z, cam->nearClipPlane, 1e-4f);
}

// The world point and the screen point are independent inputs, one for each direction of the trip;
// they are not images of each other.
struct RoundTrip {
  const char* name;
  Vec3 position;
  Vec3 euler;
  float fov;
  ViewportRect rect;
  Vec2 screen;
  Vec3 world;
};

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
  const RoundTrip cases[] = {
      {"identity", {0, 0, 0}, {0, 0, 0}, 60, {}, {100, 650}, {3, -2, 25}},
      {"heading 90 looks along +X", {5, 2, -3}, {0, 90, 0}, 45, {}, {1200, 20}, {40, 8, -1}},
      {"pitched down, rolled", {0, 30, 0}, {35, 200, 10}, 70, {}, {640, 500}, {-7, 1, -20}},
      {"picture in picture", {0, 1, 0}, {0, 0, 0}, 60, {0.7f, 0.05f, 0.28f, 0.28f}, {1000, 120}, {1, 1.5f, 12}},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine per case keeps the earlier case's camera out of the scene.
    Engine engine;
    Camera* cam = nullptr;
    engine.scenes().LoadImmediately("T", [&](Scene& s) {
      cam = &AddCamera(s, "Cam", c.position, c.euler);
      cam->fieldOfView = c.fov;
      cam->rect = c.rect;
    });
    // World -> screen -> the ray through that pixel passes through the point.
    Vec3 sp = cam->WorldToScreenPoint(c.world);
    // The point must be in front of the camera, or no ray from the screen could pass through it.
    ASSERT_GT(sp.z, 0.0f);
    Ray ray = cam->ScreenPointToRay(Vec2(sp));
    Vec3 toPoint = c.world - ray.origin;
    // Taking away the part of the vector that lies along the ray leaves the point's distance from
    // the ray's line. The tolerance grows with range: about 0.025 at 25 units.
    EXPECT_LT(Length(toPoint - ray.direction * Dot(toPoint, ray.direction)), 1e-3f * Length(toPoint));
    // The line test alone would also accept a ray pointing the opposite way.
    EXPECT_GT(Dot(toPoint, ray.direction), 0.0f);
    EXPECT_NEAR(Length(ray.direction), 1.0f, 1e-5f);
    // Screen -> world at a depth -> screen gives the same pixel back.
    Vec3 w = cam->ScreenToWorldPoint(Vec3(c.screen, 17.0f));
    Vec3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
    EXPECT_NEAR(back.z, 17.0f, 1e-3f);
    Ray tap = cam->ScreenPointToRay(c.screen);
    // Compares directions by their cosine; 0.99999 allows about a quarter of a degree.
    EXPECT_GT(Dot(Normalized(w - tap.origin), tap.direction), 0.99999f);
  }
}

TEST(Camera, MainIsTheTaggedCameraElseTheFirstEnabled) {
  Engine engine;
  Camera *first = nullptr, *tagged = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    // The untagged camera is created first, so the tag has to win over creation order.
    first = &AddCamera(s, "Missile", Vec3(0), Vec3(0));
    tagged = &AddCamera(s, "Player", Vec3(0), Vec3(0));
    tagged->gameObject().SetTag("MainCamera");
  });
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  // An inactive object rules its camera out just as a disabled component does, which leaves no
  // candidate and gives null.
  first->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged->SetEnabled(true);
  EXPECT_EQ(Camera::main(), tagged);
  first->gameObject().SetActive(true);
  // Without the greater depth this camera, created first, could not be told apart from one sorted
  // by creation alone; depth must move it to the end.
  first->depth = 5;
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.back(), first) << "deeper cameras draw later";
  Destroy(tagged->gameObject());
  // A frame is run after the destroy call before the fallback is checked, and the pointer to the
  // tagged camera is not used again.
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(Camera::main(), first);
}

}  // namespace
}  // namespace rb
