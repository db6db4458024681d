// The bus changing mode on the very frames it crosses the edge of the play
// area still leaves it: the collider it swaps in may already be outside the
// volume, where it never enters and so never leaves, but leaving loses
// whatever the bus was doing.

#include <gtest/gtest.h>

#include "missions/GameManager.h"
#include "missions/OutOfPlay.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Prefs.h"
#include "scenes/prefabs/BusPrefab.h"
#include "vehicles/FlyingBusFunctions.h"

namespace rb::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kEdge = 40.0f;  // the play area spans -40..40 on x
// The bus drifts sideways across the edge at this speed (units/s), so the
// wide flying collider and the narrow driving one cross it at different times.
constexpr float kDrift = 6.0f;

enum class Change { TakeOff, Landing };

// A free-mode mission on a flat ground: the bus, its game manager and the
// play-area volume, the bus facing +Z a few units inside the east edge.
class EdgeWorld {
 public:
  explicit EdgeWorld(Change change) {
    Prefs::Install(MakeMemoryPrefStore());
    Prefs::SetInt("SelectedMode", 2);
    engine.scenes().LoadImmediately("Edge", [&](Scene& s) {
      GameObject& managerObject = s.CreateObject("GameManager");
      managerObject.SetActive(false);
      gm_ = &managerObject.AddComponent<GameManager>();
      BuildWeaponServices(s);
      GameObject& ground = s.CreateObject("Ground");
      ground.transform().SetPosition(Vec3(0.0f, -1.0f, 0.0f));
      ground.AddComponent<BoxCollider>().SetSize(Vec3(400.0f, 2.0f, 400.0f));
      GameObject& area = s.CreateObject("PlayArea");
      auto& box = area.AddComponent<BoxCollider>();
      box.SetSize(Vec3(kEdge * 2.0f, 60.0f, kEdge * 2.0f));
      box.SetIsTrigger(true);
      area.AddComponent<OutOfPlay>();
      GameObject& music = s.CreateObject("Music");
      music.AddComponent<AudioSource>();
      GameObject& bus = BuildBusPrefab(s, *gm_, &music);
      gm_->BusPlayer = bus;
      bus_ = bus.GetComponent<FlyingBusFunctions>();
      managerObject.SetActive(true);
    });
    gm_->OkayLevelStart();
    Place(Vec3(0.0f, 0.3f, 0.0f));
    Seconds(0.5f);
    if (change == Change::Landing) {
      bus_->AirMode();
      Seconds(2.0f);
    }
    Place(Vec3(kEdge - 3.0f, change == Change::Landing ? 2.0f : 0.3f, 0.0f));
  }

  void Place(const Vec3& at) {
    Transform& t = bus_->transform();
    t.SetPositionAndRotation(at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    bus_->BusRigidbody->SetVelocity(Vec3(0.0f));
  }
  void Seconds(float s) {
    for (float t = 0.0f; t < s; t += kFrame) engine.Frame(kFrame);
  }
  // One frame of sideways drift towards the edge (the tyres and the rotors
  // would hold back a push; the drift stands for a gust or a shove).
  void Drift() {
    bus_->BusRigidbody->MovePosition(bus_->BusRigidbody->position() + Vec3(kDrift * kFrame, 0.0f, 0.0f));
    engine.Frame(kFrame);
  }
  float x() const { return bus_->transform().position().x; }
  // The scene has no lose screen to show: the reason tells.
  bool lost() const { return !gm_->loseReason().empty(); }

  Engine engine;
  GameManager* gm_ = nullptr;
  FlyingBusFunctions* bus_ = nullptr;
};

// Frames of drift until the narrow driving collider lies wholly outside the
// area: on the road it leaves there; in the air it is the one a landing
// swaps in, and from then on, swapped in, it would never enter.
int FramesUntilTheDrivingColliderIsOut(Change change) {
  EdgeWorld w(change);
  float halfWidth = w.bus_->DriveCollider->size().x * 0.5f;
  int frames = 0;
  while (w.x() - halfWidth <= kEdge && frames < 600) {
    w.Drift();
    ++frames;
  }
  return frames;
}

class EdgeCrossing : public ::testing::TestWithParam<std::tuple<Change, int>> {};

TEST_P(EdgeCrossing, ChangingModeAsTheBusCrossesTheEdgeStillLoses) {
  auto [change, offset] = GetParam();
  int crossing = FramesUntilTheDrivingColliderIsOut(change);
  ASSERT_LT(crossing, 600);
  EdgeWorld w(change);
  for (int frame = 0; frame < crossing + offset; ++frame) w.Drift();
  if (change == Change::TakeOff)
    w.bus_->AirMode();
  else
    w.bus_->GroundMode();
  for (int frame = 0; frame < 120 && !w.lost(); ++frame) w.Drift();
  EXPECT_TRUE(w.lost()) << "the bus got away at x " << w.x();
  EXPECT_EQ(w.gm_->loseReason(), "Out Of Play");
}

INSTANTIATE_TEST_SUITE_P(FramesAroundTheCrossing, EdgeCrossing,
                         ::testing::Combine(::testing::Values(Change::TakeOff, Change::Landing),
                                            ::testing::Values(-1, 0, 1)),
                         [](const auto& info) {
                           int offset = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param) == Change::TakeOff ? "TakeOff" : "Landing") +
                                  (offset < 0    ? "FrameBefore"
                                   : offset == 0 ? "OnTheFrame"
                                                 : "FrameAfter");
                         });

}  // namespace
}  // namespace rb::test
