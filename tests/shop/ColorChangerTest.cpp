// The bus body in a mission wears the variant stored in "CurrentBus".
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "shop/PreferenceColorChanger.h"
#include "shop/ShopCatalogue.h"

namespace rb::test {
namespace {

// Checks which materials a bus body ends up with for a number stored in "CurrentBus". Each row of
// the table runs twice, once with the component built along with the scene and once with it added
// to a scene already active. The second test compares the material lists with one another, so that
// picking a different list also means a different look.
struct Case {
  int currentBus;
  int dressedAs;  // 0: left as built
};
// The last three rows lie just outside 1 to 9, on both sides, and expect the built material.
const Case kCases[] = {{3, 3}, {1, 1}, {9, 9}, {0, 0}, {10, 0}, {-1, 0}};

TEST(ColorChangerTest, CurrentBusPicksTheVariantsMaterialListAndAnythingElseLeavesTheBodyAsBuilt) {
  const auto lists = shop::AllBusVariantMaterials();
  for (Case c : kCases) {
    for (bool live : {false, true}) {
      SCOPED_TRACE("CurrentBus " + std::to_string(c.currentBus) + (live ? " added to a live body" : " in the scene"));
      // A new store for each pass, so no number carries over from the previous one.
      Prefs::Install(MakeMemoryPrefStore());
      Prefs::SetInt("CurrentBus", c.currentBus);
      const MaterialPtr built = MakeMaterial(Vec4(0.98f, 0.78f, 0.12f, 1.0f), "AsBuilt");
      auto dress = [&](Scene& scene) {
        GameObject& body = scene.CreateObject("Body");
        body.AddComponent<MeshRenderer>(shop::BusBodyMesh({2.6f, 2.6f, 9.0f}), built);
        body.AddComponent<PreferenceColorChanger>(lists);
      };
      // Declared after the lambdas and values its build list refers to, so it is destroyed before
      // them.
      Engine engine;
      engine.scenes().SetBuildList({{"GamePlay", [&](Scene& scene) {
                                       if (!live) dress(scene);
                                     }}});
      engine.scenes().LoadImmediately(0);
      if (live) dress(*engine.activeScene());
      engine.Frame(1.0f / 60.0f);

      GameObject* body = engine.activeScene()->Find("Body");
      ASSERT_NE(body, nullptr);
      // The stored number is reported even when no variant matches: 10 stays 10 while the body
      // keeps its built material.
      EXPECT_EQ(body->GetComponent<PreferenceColorChanger>()->currentSkin(), c.currentBus);
      const auto& materials = body->GetComponent<MeshRenderer>()->sharedMaterials();
      if (c.dressedAs == 0) {
        ASSERT_EQ(materials.size(), 1u);
        EXPECT_EQ(materials[0], built);
      } else {
        // Variants count from 1 and lists from 0, so 3 expects lists[2], with the same materials
        // in the same order.
        EXPECT_EQ(materials, lists[static_cast<size_t>(c.dressedAs - 1)]);
      }
    }
  }
}

TEST(ColorChangerTest, TheNineVariantsLookDifferentAndTheBodyShowsPaintAndTrim) {
  const auto lists = shop::AllBusVariantMaterials();
  for (int i = 0; i < shop::kBusVariants; ++i) {
    ASSERT_EQ(lists[static_cast<size_t>(i)].size(), 2u);
    // With j below i each pair is compared once, and list j has already passed the size check.
    for (int j = 0; j < i; ++j) {
      const Material& a0 = *lists[static_cast<size_t>(i)][0];
      const Material& b0 = *lists[static_cast<size_t>(j)][0];
      const Material& a1 = *lists[static_cast<size_t>(i)][1];
      const Material& b1 = *lists[static_cast<size_t>(j)][1];
      EXPECT_TRUE(a0.color != b0.color || a1.color != b1.color) << "variants " << i + 1 << " and " << j + 1;
    }
  }
  // Two submeshes, to match the two materials in each list.
  EXPECT_EQ(shop::BusBodyMesh({2.6f, 2.6f, 9.0f})->subMeshCount(), 2);
}

}  // namespace
}  // namespace rb::test
