// A scene draws one instanced call per mesh/submesh/material, not per object.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderWorld.h"

namespace rb {
namespace {

// Checks how a scene's renderers are gathered into draw batches. Each test loads a scene, builds a
// queue from its RenderWorld and compares batch and instance counts with numbers worked out from
// the setup. The queue reflects the scene as it was at the last Build, so after changing renderers
// a test must build again before it looks. Batches are split by mesh, submesh, material and
// whether shadows are received, and a batch can hold drawn models, shadow casters or both.
TEST(RenderQueue, TwoThousandRenderersOfThreePairsMakeThreeBatches) {
  Engine engine;
  std::vector<MeshRenderer*> all;
  MeshPtr box = meshes::Box(), ball = meshes::Sphere();
  MaterialPtr red = MakeMaterial(Vec4(1, 0, 0, 1)), blue = MakeMaterial(Vec4(0, 0, 1, 1));
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    for (int i = 0; i < 2000; ++i) {
      GameObject& go = s.CreateObject("Obj" + std::to_string(i));
      go.transform().SetPosition(Vec3(static_cast<float>(i % 50), 0, static_cast<float>(i / 50)));
      MeshPtr mesh = (i % 3 == 2) ? ball : box;
      // The remainder of i by 3 gives box/red, box/blue and ball/red. There is no ball/blue, hence
      // three batches. 2000 objects split into 667, 667 and 666, which is where the lower bound
      // below comes from.
      MaterialPtr mat = (i % 3 == 1) ? blue : red;
      all.push_back(&go.AddComponent<MeshRenderer>(mesh, mat));
    }
  });
  Scene& scene = *engine.activeScene();
  RenderQueue queue;
  queue.Build(*RenderWorld::Of(scene));
  ASSERT_EQ(queue.batches().size(), 3u);
  EXPECT_EQ(queue.instanceCount(), 2000);
  for (const DrawBatch& b : queue.batches()) EXPECT_GE(b.models.size(), 666u);

  // Hidden renderers drop out; a private copy of a material is its own batch.
  all[0]->SetEnabled(false);
  all[3]->gameObject().SetActive(false);
  // Objects 0, 3 and 6 are all box/red. Two leave, so 2000 becomes 1998, and the third stays but
  // needs a fourth batch because material() gave it a copy of its own.
  all[6]->material()->color = Vec4(0, 1, 0, 1);
  queue.Build(*RenderWorld::Of(scene));
  EXPECT_EQ(queue.batches().size(), 4u);
  EXPECT_EQ(queue.instanceCount(), 1998);
  // Rebuilding is stable: same batches in the same order.
  std::vector<const Material*> order;
  for (const DrawBatch& b : queue.batches()) order.push_back(b.material);
  queue.Build(*RenderWorld::Of(scene));
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(queue.batches()[i].material, order[i]);
  // Destroyed ones go too.
  for (int i = 100; i < 200; ++i) Destroy(all[static_cast<size_t>(i)]->gameObject());
  // The rebuild comes after a step, so the test asks only that destroyed objects are gone by then:
  // 1998 - 100 = 1898.
  engine.Step(1.0f / 60.0f);
  queue.Build(*RenderWorld::Of(scene));
  EXPECT_EQ(queue.instanceCount(), 1898);
}

TEST(RenderQueue, SubmeshesTransparencyCullingAndShadowCasters) {
  Engine engine;
  MeshPtr merged = meshes::Merge(
      {{meshes::Box(), Mat4(1.0f), Vec4(1.0f), 0}, {meshes::Box(), Mat4(1.0f), Vec4(1.0f), 1}});
  MaterialPtr wall = MakeMaterial(Vec4(1)), glass = MakeMaterial(Vec4(0.5f, 0.7f, 1, 0.4f));
  glass->transparent = true;
  Camera* cam = nullptr;
  MeshRenderer *behind = nullptr, *behindNoShadow = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    cam = &s.CreateObject("Cam").AddComponent<Camera>();
    GameObject& house = s.CreateObject("House");
    house.transform().SetPosition(Vec3(0, 0, 10));
    // Glass is put on submesh 0 and wall on submesh 1, so glass coming last below is the work of
    // sorting and not of submesh order.
    house.AddComponent<MeshRenderer>(merged, glass).SetMaterials({glass, wall});
    GameObject& b1 = s.CreateObject("Behind");
    b1.transform().SetPosition(Vec3(0, 0, -10));
    behind = &b1.AddComponent<MeshRenderer>(meshes::Box(), wall);
    GameObject& b2 = s.CreateObject("BehindNoShadow");
    b2.transform().SetPosition(Vec3(0, 0, -20));
    behindNoShadow = &b2.AddComponent<MeshRenderer>(meshes::Box(), wall);
    behindNoShadow->castShadows = false;
  });
  RenderQueue queue;
  queue.Build(*RenderWorld::Of(*engine.activeScene()), cam);
  // House: two submeshes -> two batches, glass last. Behind: shadow only.
  ASSERT_EQ(queue.batches().size(), 3u);
  // The two opaque batches are the house's wall submesh and the box behind the camera, which
  // counts although it has no models to draw.
  EXPECT_EQ(queue.opaqueCount(), 2);
  EXPECT_EQ(queue.batches().back().material, glass.get());
  EXPECT_EQ(queue.instanceCount(), 2) << "objects behind the camera are not drawn";
  int shadowOnly = 0;
  for (const DrawBatch& b : queue.batches())
    if (b.models.empty()) shadowOnly += static_cast<int>(b.shadowModels.size());
  EXPECT_EQ(shadowOnly, 1) << "a caster out of view still throws its shadow; a non-caster is dropped";
  (void)behind;
}

TEST(RenderQueue, RenderersThatTakeNoShadowsBatchApart) {
  Engine engine;
  MeshPtr box = meshes::Box();
  MaterialPtr mat = MakeMaterial(Vec4(1));
  std::vector<MeshRenderer*> all;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    for (int i = 0; i < 10; ++i) {
      GameObject& go = s.CreateObject("Box");
      go.transform().SetPosition(Vec3(static_cast<float>(i), 0, 0));
      all.push_back(&go.AddComponent<MeshRenderer>(box, mat));
      // False for i = 0 and i = 5, so two boxes take no shadows and eight do.
      all.back()->receiveShadows = i % 5 != 0;  // the water and sky-like surfaces
    }
  });
  RenderQueue queue;
  queue.Build(*RenderWorld::Of(*engine.activeScene()));
  ASSERT_EQ(queue.batches().size(), 2u);
  for (const DrawBatch& b : queue.batches()) EXPECT_EQ(b.models.size(), b.receiveShadows ? 8u : 2u);
  // Mesh and material were the same all along, so with the flags equal the ten boxes must fall
  // into one batch.
  for (MeshRenderer* r : all) r->receiveShadows = true;
  queue.Build(*RenderWorld::Of(*engine.activeScene()));
  ASSERT_EQ(queue.batches().size(), 1u);
  EXPECT_EQ(queue.instanceCount(), 10);
}

}  // namespace
}  // namespace rb
