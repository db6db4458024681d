// The on-screen stick and fire button feeding named input, several fingers at once.
#include <gtest/gtest.h>

#include "UiBench.h"
#include "platform/ui/Image.h"
#include "platform/ui/VirtualButton.h"
#include "platform/ui/VirtualJoystick.h"
#include "platform/ui/VirtualTouchpad.h"

namespace rb::test {
namespace {

struct Controls {
  UiBench bench;
  VirtualJoystick* stick = nullptr;
  VirtualButton* fire = nullptr;
  // Stick: screen (40,440) 240x240, centre (160,560); the knob travels
  // 120 x (1 - 0.45/2) = 93 pixels. Fire button: (1080,520) 160x160.
  const Vec2 centre{160, 560};
  const float travel = 93.0f;
  const Vec2 firePoint{1160, 600};

  Controls() {
    bench.Load([&](Scene& s) {
      GameObject& canvas = MakeCanvas(s, "Controls");
      GameObject& j = MakeBox(s, "Joystick", canvas, {0, 1}, {40, -40}, {240, 240});
      stick = &j.AddComponent<VirtualJoystick>();
      GameObject& f = MakeBox(s, "FireButton", canvas, {1, 1}, {-40, -40}, {160, 160});
      f.AddComponent<Image>();
      fire = &f.AddComponent<VirtualButton>();
      fire->buttonName = "FireMachineGuns";
    });
  }
  float H() { return bench.input().GetAxis("Horizontal"); }
  float V() { return bench.input().GetAxis("Vertical"); }
  bool Firing() { return bench.input().GetButton("FireMachineGuns"); }
};

TEST(VirtualControlsTest, StickAndFireButtonWorkTogetherWithTwoFingers) {
  Controls c;
  UiBench& b = c.bench;
  b.Down(1, c.centre + Vec2(c.travel * 0.5f, 0));
  b.Frame();
  b.Down(2, c.firePoint);
  b.Frame();
  b.Frame();  // the input merges what the controls wrote at the next frame
  EXPECT_NEAR(c.H(), 0.5f, 1e-3f);
  EXPECT_NEAR(c.V(), 0.0f, 1e-3f);
  EXPECT_TRUE(c.Firing());

  // The stick finger moves up (screen y down is stick up) while fire is held.
  b.Move(1, c.centre + Vec2(0, -c.travel * 0.75f));
  b.Frame();
  b.Frame();
  EXPECT_NEAR(c.H(), 0.0f, 1e-3f);
  EXPECT_NEAR(c.V(), 0.75f, 1e-3f);
  EXPECT_TRUE(c.Firing());

  // Far outside the base: full deflection, never more.
  b.Move(1, c.centre + Vec2(-500, 500));
  b.Frame();
  b.Frame();
  EXPECT_NEAR(c.H(), -0.7071f, 1e-3f);
  EXPECT_NEAR(c.V(), -0.7071f, 1e-3f);

  // The thumb slides off the fire button: it keeps firing and looks pressed.
  b.Move(2, c.firePoint + Vec2(-200, -200));
  b.Frames(2);
  EXPECT_TRUE(c.Firing());
  EXPECT_TRUE(c.fire->pressed());

  // Lifting the fire finger releases the button, the stick stays held.
  b.Up(2, c.firePoint + Vec2(-200, -200));
  b.Frame();
  b.Frame();
  EXPECT_FALSE(c.Firing());
  EXPECT_NEAR(c.H(), -0.7071f, 1e-3f);
  b.Up(1, c.centre);
  b.Frame();
  b.Frame();
  EXPECT_EQ(c.H(), 0.0f);
  EXPECT_EQ(c.V(), 0.0f);
  EXPECT_FALSE(c.stick->dragging());
}

TEST(VirtualControlsTest, ASecondFingerNeitherStealsTheStickNorEndsTheHold) {
  Controls c;
  UiBench& b = c.bench;
  b.Down(1, c.centre + Vec2(c.travel, 0));
  b.Down(2, c.firePoint);
  b.Frame();
  // Another finger lands on the stick and one more on the fire button.
  b.Down(3, c.centre + Vec2(-c.travel, 0));
  b.Down(4, c.firePoint + Vec2(20, 20));
  b.Frame();
  b.Move(3, c.centre + Vec2(0, c.travel));
  b.Up(2, c.firePoint);
  b.Frame();
  b.Frame();
  EXPECT_NEAR(c.H(), 1.0f, 1e-3f) << "the first finger still owns the stick";
  EXPECT_NEAR(c.V(), 0.0f, 1e-3f);
  EXPECT_TRUE(c.Firing()) << "finger 4 still holds the button";
  b.Up(4, c.firePoint);
  b.Frame();
  b.Frame();
  EXPECT_FALSE(c.Firing());
}

TEST(VirtualControlsTest, SwitchedOffControlsLetGoOfTheirInput) {
  Controls c;
  UiBench& b = c.bench;
  b.Down(1, c.centre + Vec2(c.travel, 0));
  b.Down(2, c.firePoint);
  b.Frames(2);
  ASSERT_TRUE(c.Firing());
  ASSERT_NEAR(c.H(), 1.0f, 1e-3f);
  // A fire button resting after a volley, and the stick panel hidden.
  c.fire->interactable = false;
  c.stick->gameObject().SetActive(false);
  b.Frames(2);
  EXPECT_FALSE(c.Firing());
  EXPECT_EQ(c.H(), 0.0f);
  c.fire->interactable = true;
  c.stick->gameObject().SetActive(true);
  b.Frames(2);
  EXPECT_FALSE(c.Firing()) << "the finger was let go, it does not come back by itself";
  EXPECT_EQ(c.H(), 0.0f);
}

TEST(VirtualControlsTest, ClickFromCodeIsOnePressedFrame) {
  Controls c;
  UiBench& b = c.bench;
  b.Frame();
  c.fire->Click();
  int downs = 0, held = 0;
  for (int i = 0; i < 4; ++i) {
    b.Frame();
    downs += b.input().GetButtonDown("FireMachineGuns") ? 1 : 0;
    held += c.Firing() ? 1 : 0;
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(held, 1);
}

TEST(VirtualControlsTest, StickDrawsItsKnobWhereTheFingerIs) {
  Controls c;
  UiBench& b = c.bench;
  b.Down(1, c.centre + Vec2(c.travel, 0));
  b.Frames(2);
  // Base quad first, then the knob quad of the stick.
  const auto& v = b.list().vertices();
  ASSERT_GE(v.size(), 8u);
  Vec2 knobCentre = (v[4].position + v[6].position) * 0.5f;
  EXPECT_NEAR(knobCentre.x, c.centre.x + c.travel, 0.01f);
  EXPECT_NEAR(knobCentre.y, c.centre.y, 0.01f);
}

TEST(VirtualControlsTest, SwipeAreaTurnsFingerSpeedIntoTheCameraAxis) {
  // The same swipe in canvas units reads the same on either screen: 32 units
  // a frame at 60 frames a second is 1920 units/s, 1.5 x the full-axis speed.
  for (float scale : {1.0f, 2.0f}) {
    UiBench b({1280 * scale, 720 * scale});
    VirtualButton* fire = nullptr;
    b.Load([&](Scene& s) {
      GameObject& canvas = MakeCanvas(s, "Controls");
      GameObject& pad = s.CreateObject("Swipe", &canvas.transform());
      pad.AddComponent<RectTransform>().Stretch();
      pad.AddComponent<VirtualTouchpad>();
      GameObject& f = MakeBox(s, "FireButton", canvas, {1, 1}, {-40, -40}, {160, 160});
      f.AddComponent<Image>();
      fire = &f.AddComponent<VirtualButton>();
    });
    Vec2 p{640 * scale, 360 * scale};
    b.Down(5, p);
    b.Frame();
    p.x += 32 * scale;
    b.Move(5, p);
    b.Frame();
    b.Frame();
    EXPECT_NEAR(b.input().GetAxis("Mouse X"), 1.5f, 1e-3f) << "screen x" << scale;
    b.Frame();  // the finger rests
    EXPECT_NEAR(b.input().GetAxis("Mouse X"), 0.0f, 1e-6f) << "screen x" << scale;
    p.x -= 16 * scale;
    b.Move(5, p);
    b.Frame();
    b.Frame();
    EXPECT_NEAR(b.input().GetAxis("Mouse X"), -0.75f, 1e-3f) << "screen x" << scale;
    b.Up(5, p);
    b.Frames(2);
    EXPECT_EQ(b.input().GetAxis("Mouse X"), 0.0f);

    // A finger on the fire button above the swipe area does not turn the camera.
    Vec2 f{1160 * scale, 600 * scale};
    b.Down(6, f);
    b.Frame();
    b.Move(6, f + Vec2(30, 0));
    b.Frames(2);
    EXPECT_TRUE(fire->held());
    EXPECT_EQ(b.input().GetAxis("Mouse X"), 0.0f);
  }
}

}  // namespace
}  // namespace rb::test
