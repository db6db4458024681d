// The bus prefab's moving shapes: the display wheels fold out into flat
// rotors beside the body and spin, the side guns fold into the flanks, the
// wings spread level, and all of it folds back on landing.

#include <gtest/gtest.h>

#include <cmath>

#include "BusWorld.h"
#include "platform/animation/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "shop/ShopCatalogue.h"

namespace rb::test {
namespace {

// The angle between a part's own up axis and its parent's up axis.
float Tilt(const Transform& t) {
  // Rotating the unit up vector by the local rotation gives the part's up axis in its parent's
  // frame, so y is the cosine of the angle between the two. A quarter turn about z turns (0, 1, 0)
  // into (-1, 0, 0): y is 0 and the tilt 90.
  Vec3 up = t.localRotation() * Vec3(0.0f, 1.0f, 0.0f);
  // Rounding can leave y a hair above 1, for which acos returns NaN, and a NaN would fail the
  // comparisons made with the result.
  return std::acos(Clamp(up.y, -1.0f, 1.0f)) * kRad2Deg;
}

// Picks a display wheel by its child index under VisibleWheels. The child is dereferenced
// unchecked, so i has to stay below kDisplayWheels.
Transform& Wheel(const BusWorld& w, int i) {
  return w.bus().VisibleWheels->transform().GetChild(i)->gameObject().transform();
}

TEST(BusPrefab, BodyWearsTheStoredShopVariantAndOutOfRangeValuesLeaveItAsBuilt) {
  // The colour is copied out as a Vec4 because this unnamed world, and the materials with it, ends
  // with the statement.
  const Vec4 asBuilt =
      BusWorld({.currentBus = 0}).Component<MeshRenderer>("BusPlayer/Body").sharedMaterials()[0]->color;
  const auto variants = shop::AllBusVariantMaterials();
  struct Case {
    int currentBus;
    int variant;  // 0-based variant expected on the body, -1: as built
  };
  // The stored number counts from 1 and the variant list from 0: 3 wears variants[2] and 9 wears
  // variants[8]. 0 and 10 sit just outside that range on either side.
  for (Case c : {Case{3, 2}, Case{9, 8}, Case{0, -1}, Case{10, -1}}) {
    SCOPED_TRACE("CurrentBus " + std::to_string(c.currentBus));
    BusWorld w({.currentBus = c.currentBus});
    const auto& worn = w.Component<MeshRenderer>("BusPlayer/Body").sharedMaterials();
    ASSERT_GE(worn.size(), 2u) << "panels and trim";
    Vec4 expected = c.variant < 0 ? asBuilt : variants[c.variant][0]->color;
    EXPECT_EQ(worn[0]->color, expected);
    if (c.variant >= 0) {
      EXPECT_EQ(worn[1]->color, variants[c.variant][1]->color);
    }
  }
}

TEST(BusPrefab, DisplayWheelsFoldIntoSpinningRotorsAndBack) {
  BusWorld w;
  float pressed = w.now();
  w.Click("AirMode");
  w.Frames(1);
  for (int i = 0; i < FlyingBusFunctions::kDisplayWheels; ++i)
    EXPECT_NEAR(Tilt(Wheel(w, i)), 90.0f, 2.0f) << "wheel " << i << " stands as a wheel when it shows";

  // 1.45 s lies just before the 1.5 s at which spinning takes over from the fold, so the Animator
  // still holds the end of its ToAir state.
  w.Until(pressed, 1.45f);
  for (int i = 0; i < FlyingBusFunctions::kDisplayWheels; ++i) {
    Transform& t = Wheel(w, i);
    EXPECT_TRUE(t.gameObject().GetComponent<Animator>()->IsInState("ToAir")) << i;
    EXPECT_LT(Tilt(t), 2.0f) << "wheel " << i << " lies flat as a rotor";
    EXPECT_GT(std::abs(t.localPosition().x), 2.0f) << "wheel " << i << " swung out beside the body";
  }
  w.Until(pressed, 2.0f);
  Quat before = Wheel(w, 0).localRotation();
  w.Frames(3);
  Quat after = Wheel(w, 0).localRotation();
  // The angle between two rotations is twice the arc cosine of their dot product. The absolute
  // value is needed because q and -q are the same rotation, and the minimum keeps rounding from
  // pushing acos out of its range.
  float turned = 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(before, after)))) * kRad2Deg;
  // Three frames are 0.05 s, so more than 10 degrees means a rotor faster than 200 degrees per
  // second.
  EXPECT_GT(turned, 10.0f) << "the rotor spins";
  // Tilt looks at the up axis alone, so a turn about that axis leaves it unchanged and a wobble
  // would show.
  EXPECT_LT(Tilt(Wheel(w, 0)), 2.0f) << "about its own axis, staying flat";

  pressed = w.now();
  w.Click("GroundMode");
  w.Until(pressed, 1.45f);
  for (int i = 0; i < FlyingBusFunctions::kDisplayWheels; ++i) {
    EXPECT_TRUE(Wheel(w, i).gameObject().GetComponent<Animator>()->IsInState("ToGround")) << i;
    EXPECT_NEAR(Tilt(Wheel(w, i)), 90.0f, 2.0f) << "wheel " << i << " stands as a wheel again";
    EXPECT_LT(std::abs(Wheel(w, i).localPosition().x), 1.5f) << "wheel " << i << " back under the body";
  }
}

TEST(BusPrefab, SideGunsFoldAwayAndWingsSpreadForFlight) {
  BusWorld w;
  Transform& gun = w.bus().LeftMachineGun->transform();
  Transform& wing = w.bus().LeftWing->transform();
  // The mount pose is noted before the first click, to be compared with at the end of the round
  // trip.
  const Vec3 gunOut = gun.localPosition();
  const Quat gunAim = gun.localRotation();
  // Which way the gun's muzzle and the wing's span point, in the body's frame.
  auto aim = [&] { return gun.localRotation() * Vec3(0.0f, 0.0f, 1.0f); };
  // The left wing reaches along its own -x. The y of this unit vector is minus the sine of the
  // angle below level: -0.9 is about 64 degrees down, -0.15 about 9.
  auto span = [&] { return wing.localRotation() * Vec3(-1.0f, 0.0f, 0.0f); };
  EXPECT_LT(span().y, -0.9f) << "the wing hangs folded against the flank";
  float pressed = w.now();
  w.Click("AirMode");
  // The gun is hidden at 1 s, so its pose is read shortly before that.
  w.Until(pressed, 0.95f);
  EXPECT_LT(aim().y, -0.9f) << "the gun has tipped down into the flank by the time it goes";
  w.Until(pressed, 1.5f);
  EXPECT_LT(span().y, -0.15f) << "the wing shows at 1 s and is still spreading";
  w.Until(pressed, 2.0f);
  EXPECT_GT(span().y, -0.15f) << "the wing spreads almost level";
  pressed = w.now();
  w.Click("GroundMode");
  w.Until(pressed, 0.95f);
  EXPECT_LT(span().y, -0.9f) << "the wing has folded down by the time it goes";
  w.Until(pressed, 2.5f);
  EXPECT_LT(Distance(gun.localPosition(), gunOut), 0.01f) << "the gun is back on its mount";
  // A dot product of 0.9999 allows about 1.6 degrees of difference, and the absolute value again
  // accepts q and -q alike.
  EXPECT_GT(std::abs(glm::dot(gun.localRotation(), gunAim)), 0.9999f) << "aiming forward again";
}

TEST(BusPrefab, CarriesWhatTheMissionReliesOn) {
  BusWorld w;
  EXPECT_TRUE(w.root().CompareTag("Player"));
  for (const char* path : {"BusPlayer/Body", "BusPlayer/DriveCollider", "BusPlayer/FlightCollider"})
    EXPECT_TRUE(w.Get(path).CompareTag("Player")) << path << ": enemy shots and triggers know the bus by it";
  EXPECT_EQ(Camera::main(), w.Get("BusPlayer/CameraPivot/MainCamera").GetComponent<Camera>());
  for (const char* path :
       {"BusControls/AirMode", "BusControls/FireGrenades", "BusControls/FireRocket",
        "BusControls/GroundMachineGunsButton", "BusControls/FireHandleGun", "BusControls/GroundControls/DriveJoystick"})
    EXPECT_TRUE(w.Shown(path)) << path;
  for (const char* path : {"BusControls/GroundMode", "BusControls/AirMachineGunsButton", "BusControls/AirControls"})
    EXPECT_FALSE(w.Shown(path)) << path;
}

}  // namespace
}  // namespace rb::test
