// A shared material changes every renderer that holds it (the scrolling road);
// a renderer's own copy changes that renderer only (a wrecked car).
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace rb {
namespace {

// Checks who sees a change when renderers hold the same material and when one of them takes its
// own copy. The struct loads a scene with two objects whose renderers were given one material
// pointer, and each test builds a fresh one, so edits do not carry over. The tests then compare
// the shared accessors, which hand back the pointer that was set, with the own-copy accessors,
// which make a private copy when first asked.
struct TwoRenderers {
  Engine engine;
  MaterialPtr road = MakeMaterial(Vec4(0.3f, 0.3f, 0.3f, 1), "road");
  MeshRenderer* a = nullptr;
  MeshRenderer* b = nullptr;
  TwoRenderers() {
    engine.scenes().LoadImmediately("T", [&](Scene& s) {
      MeshPtr box = meshes::Box();
      a = &s.CreateObject("A").AddComponent<MeshRenderer>(box, road);
      b = &s.CreateObject("B").AddComponent<MeshRenderer>(box, road);
    });
  }
};

TEST(MaterialSharing, SharedMaterialChangesEveryHolder) {
  TwoRenderers t;
  t.road->SetTextureOffset("_MainTex", Vec2(-0.001f, 0.0f));
  EXPECT_EQ(t.a->sharedMaterial()->GetTextureOffset("_MainTex"), Vec2(-0.001f, 0.0f));
  // Read here as a plain field: the offset set by the name "_MainTex" must land in the same place.
  EXPECT_EQ(t.b->sharedMaterial()->textureOffset, Vec2(-0.001f, 0.0f));
  EXPECT_EQ(t.a->MaterialFor(0), t.b->MaterialFor(0));
}

TEST(MaterialSharing, OwnCopyIsMadeOnceAndLeavesOthersAlone) {
  TwoRenderers t;
  MaterialPtr own = t.a->material();
  EXPECT_NE(own, t.road);
  EXPECT_EQ(t.a->material(), own) << "second access returns the same copy";
  own->color = Vec4(1, 0, 0, 1);
  EXPECT_EQ(t.road->color, Vec4(0.3f, 0.3f, 0.3f, 1));
  EXPECT_EQ(t.b->sharedMaterial(), t.road);
  // Setting a shared material again ends the private copy.
  t.a->SetMaterial(t.road);
  EXPECT_EQ(t.a->sharedMaterial(), t.road);
  EXPECT_NE(t.a->material(), t.road);
}

TEST(MaterialSharing, WholeListReplacementAndSubmeshLookup) {
  TwoRenderers t;
  MaterialPtr body = MakeMaterial(Vec4(1, 1, 0, 1)), glass = MakeMaterial(Vec4(0, 0, 1, 1));
  t.a->SetMaterials({body, glass});
  ASSERT_EQ(t.a->sharedMaterials().size(), 2u);
  EXPECT_EQ(t.a->MaterialFor(0), body.get());
  EXPECT_EQ(t.a->MaterialFor(1), glass.get());
  // Index 5 with two materials falls back to index 1.
  EXPECT_EQ(t.a->MaterialFor(5), glass.get()) << "extra submeshes reuse the last material";
  const auto& copies = t.a->materials();
  EXPECT_NE(copies[0], body);
  EXPECT_NE(copies[1], glass);
  EXPECT_EQ(copies[1]->color, glass->color);
  // An empty list has no last material to fall back on, so the lookup gives null even for submesh
  // 0.
  t.a->SetMaterials({});
  EXPECT_EQ(t.a->MaterialFor(0), nullptr);
}

}  // namespace
}  // namespace rb
