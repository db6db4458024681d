// World poses, Euler conventions and the hierarchy.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace rb {
namespace {

// Checks rotation conventions, world poses through a parent and lookup by path. The comparison
// goes component by component with an absolute tolerance, and the angle checks pass a looser one
// than positions use. The hierarchy tests build their objects in a scene and read them back
// through Transform or Scene::Find.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerConventions) {
  // Heading +90 turns forward to the right; pitch +90 tips forward down.
  ExpectNear(Euler(0, 90, 0) * vec3::forward, vec3::right);
  ExpectNear(Euler(90, 0, 0) * vec3::forward, vec3::down);
  // Angles come back within 0 to 360: -10 reads as 350 and 370 as 10. The other rows are already
  // in range and must survive the round trip unchanged.
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, 370, 0}, {0, 10, 0}},
      {{45, 135, 300}, {45, 135, 300}},
  };
  for (const Case& c : cases) ExpectNear(EulerAngles(Euler(c.in)), c.out, 1e-2f);
}

TEST(TransformTest, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
  Engine engine;
  GameObject *parent = nullptr, *child = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    parent = &s.CreateObject("P");
    child = &s.CreateObject("C", &parent->transform());
  });
  child->transform().SetLocalPosition({0, 0, 2});
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetRotation(Euler(0, 90, 0));
  // The parent's 90 degree heading turns the child's local +Z offset of 2 into world +X, giving 10
  // + 2 = 12.
  ExpectNear(child->transform().position(), {12, 0, 0});
  // The true asks for the world pose to be kept, so the local pose has to take over the parent's
  // position and heading.
  child->transform().SetParent(nullptr, true);
  ExpectNear(child->transform().position(), {12, 0, 0});
  ExpectNear(child->transform().eulerAngles(), {0, 90, 0}, 1e-3f);
}

TEST(TransformTest, FindByPathAndSiblingOrder) {
  Engine engine;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    GameObject& screen = s.CreateObject("WinScreen", &canvas.transform());
    s.CreateObject("NextLevel", &screen.transform());
    s.CreateObject("RestartLevel", &screen.transform());
  });
  Scene& s = *engine.activeScene();
  GameObject* restart = s.Find("Canvas/WinScreen/RestartLevel");
  ASSERT_NE(restart, nullptr);
  // Sibling indexes count from zero in creation order, so the second child has 1.
  EXPECT_EQ(restart->transform().GetSiblingIndex(), 1);
  EXPECT_EQ(restart->path(), "Canvas/WinScreen/RestartLevel");
  EXPECT_EQ(s.Find("Canvas/Nope"), nullptr);
}

}  // namespace
}  // namespace rb
