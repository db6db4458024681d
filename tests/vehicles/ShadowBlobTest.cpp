// The blob shadow under the player's vehicles when the renderer casts no
// shadows, on the real prefabs and real Bullet ground: where it lies (the
// road, a roof below, never the vehicle itself), how it fades with height,
// and that it stays away while real shadows are drawn.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/Prefs.h"
#include "scenes/prefabs/BusPrefab.h"
#include "scenes/prefabs/PlanePrefab.h"
#include "scenes/prefabs/TruckPrefab.h"
#include "vehicles/ShadowBlob.h"

namespace rb::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The shadows switch of the lowest graphics level, put back afterwards.
struct ShadowsOff {
  explicit ShadowsOff(bool off = true) : before(RenderSettings::current().shadows) {
    RenderSettings::current().shadows = !off;
  }
  ~ShadowsOff() { RenderSettings::current().shadows = before; }
  bool before;
};

struct BlobWorld {
  BlobWorld() {
    Prefs::Install(MakeMemoryPrefStore());
    scene = &engine.scenes().LoadImmediately("ShadowBlobTest", [&](Scene& s) {
      BuildWeaponServices(s);
      GameObject& ground = s.CreateObject("Ground");
      ground.transform().SetPosition(Vec3(0.0f, -1.0f, 0.0f));
      ground.AddComponent<BoxCollider>().SetSize(Vec3(600.0f, 2.0f, 600.0f));
      GameObject& block = s.CreateObject("Block");
      block.transform().SetPosition(Vec3(100.0f, 3.0f, 0.0f));
      block.AddComponent<BoxCollider>().SetSize(Vec3(30.0f, 6.0f, 30.0f));
      truck = &BuildTruckPrefab(s, Vec3(0.0f, 0.2f, 0.0f));
    });
    blob = truck->transform().Find("ShadowBlob")->gameObject().GetComponent<ShadowBlob>();
    engine.Frame(kFrame);
  }
  // Holds the truck still at a place and heading for a frame.
  void Put(const Vec3& at, float heading) {
    auto* body = truck->GetComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->MovePosition(at);
    truck->transform().SetPositionAndRotation(at, Euler(0.0f, heading, 0.0f));
    engine.Frame(kFrame);
  }
  float alpha() const { return blob->GetComponent<MeshRenderer>()->material()->color.a; }

  Engine engine;
  Scene* scene = nullptr;
  GameObject* truck = nullptr;
  ShadowBlob* blob = nullptr;
};

TEST(ShadowBlob, LiesOnTheFirstSurfaceBelowAlongTheVehicleAndFadesWithHeight) {
  ShadowsOff off;
  BlobWorld w;
  struct Case {
    const char* where;
    Vec3 at;
    float heading;
    float surface;  // the height of what it lies on
    float heightAbove;
  };
  const Case cases[] = {{"on the road", {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 0.0f},
                        {"turned, on the road", {0.0f, 0.0f, 20.0f}, 90.0f, 0.0f, 0.0f},
                        {"over the road", {0.0f, 12.0f, 0.0f}, 30.0f, 0.0f, 12.0f},
                        {"over a roof", {100.0f, 16.0f, 0.0f}, 0.0f, 6.0f, 10.0f}};
  float alphaOnTheGround = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    w.Put(c.at, c.heading);
    ASSERT_TRUE(w.blob->shown());
    const Transform& t = w.blob->transform();
    EXPECT_NEAR(t.position().y, c.surface, 0.1f) << "not on the truck's own body";
    EXPECT_NEAR(t.position().x, c.at.x, 0.01f);
    EXPECT_NEAR(t.position().z, c.at.z, 0.01f);
    EXPECT_NEAR(w.blob->height(), c.heightAbove, 0.05f);
    EXPECT_GT(Dot(t.up(), vec3::up), 0.999f) << "flat";
    EXPECT_GT(Dot(t.forward(), w.truck->transform().forward()), 0.999f) << "long side along the truck";
    if (c.heightAbove == 0.0f) {
      alphaOnTheGround = w.alpha();
      EXPECT_NEAR(alphaOnTheGround, w.blob->Opacity, 1e-4f);
    } else {
      EXPECT_LT(w.alpha(), alphaOnTheGround) << "fainter when higher";
      EXPECT_GT(w.alpha(), 0.0f);
    }
  }
  // Higher than it reaches: no blob.
  w.Put(Vec3(0.0f, w.blob->MaxHeight + 5.0f, 0.0f), 0.0f);
  EXPECT_FALSE(w.blob->shown());
  w.Put(Vec3(0.0f, 0.0f, 0.0f), 0.0f);
  EXPECT_TRUE(w.blob->shown());
}

TEST(ShadowBlob, StaysHiddenWhileTheRendererDrawsShadows) {
  ShadowsOff on(false);
  BlobWorld w;
  w.Put(Vec3(0.0f, 0.0f, 0.0f), 0.0f);
  EXPECT_FALSE(w.blob->shown());
  RenderSettings::current().shadows = false;  // the player picks the lowest level
  w.engine.Frame(kFrame);
  EXPECT_TRUE(w.blob->shown());
}

TEST(ShadowBlob, EveryPlayerVehicleHasOne) {
  Prefs::Install(MakeMemoryPrefStore());
  Engine engine;
  GameObject *bus = nullptr, *truck = nullptr, *plane = nullptr;
  engine.scenes().LoadImmediately("Vehicles", [&](Scene& s) {
    BuildWeaponServices(s);
    bus = &BuildBusPrefab(s);
    truck = &BuildTruckPrefab(s, Vec3(20.0f, 0.2f, 0.0f));
    plane = &BuildPlanePrefab(s, {Vec3(40.0f, 2.0f, 0.0f)});
  });
  for (GameObject* vehicle : {bus, truck, plane}) {
    Transform* blob = vehicle->transform().Find("ShadowBlob");
    ASSERT_NE(blob, nullptr) << vehicle->name();
    EXPECT_NE(blob->gameObject().GetComponent<ShadowBlob>(), nullptr) << vehicle->name();
  }
}

}  // namespace
}  // namespace rb::test
