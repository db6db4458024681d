// The scene's indexes answer what a scan of the scene would: the enabled
// components of a type and the active objects of a tag, in creation order,
// whatever order they were enabled, tagged or woken in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/EnabledComponents.h"
#include "platform/core/Engine.h"

namespace rb {
namespace {

// Checks that the per-scene lists stay sorted by creation whatever order components are enabled or
// objects tagged in. Listed enters and leaves its list through OnEnable and OnDisable, so the
// tests move it only by toggling components, activating objects or destroying them. The fixture
// builds four objects and joins the names that a query returns into one string, which makes
// membership and order a single comparison.
class Listed : public Component {
 public:
  void OnEnable() override { EnabledComponents<Listed>::Add(*this); }
  void OnDisable() override { EnabledComponents<Listed>::Remove(*this); }
};

class SceneIndexTest : public ::testing::Test {
 protected:
  // Each component is switched off inside the builder, so the tests start from an empty list. The
  // objects vector maps 0 to 3 onto A to D; its raw pointers must not be used for an object once
  // it has been destroyed.
  void SetUp() override {
    engine.scenes().LoadImmediately("T", [this](Scene& s) {
      for (const char* name : {"A", "B", "C", "D"}) {
        GameObject& go = s.CreateObject(name);
        go.AddComponent<Listed>().SetEnabled(false);
        objects.push_back(&go);
      }
    });
  }
  std::string ListedNames() {
    std::string out;
    for (Listed* l : EnabledComponents<Listed>::In(*engine.activeScene())) out += l->name();
    return out;
  }
  std::string TaggedNames(const char* tag) {
    std::string out;
    for (GameObject* go : engine.activeScene()->FindGameObjectsWithTag(tag)) out += go->name();
    return out;
  }
  Listed& Of(int i) { return *objects[static_cast<size_t>(i)]->GetComponent<Listed>(); }

  Engine engine;
  std::vector<GameObject*> objects;
};

TEST_F(SceneIndexTest, EnabledComponentsComeInCreationOrder) {
  EXPECT_EQ(ListedNames(), "");
  for (int i : {3, 0, 2, 1}) Of(i).SetEnabled(true);
  EXPECT_EQ(ListedNames(), "ABCD");
  Of(1).SetEnabled(false);
  EXPECT_EQ(ListedNames(), "ACD");
  objects[2]->SetActive(false);
  EXPECT_EQ(ListedNames(), "AD") << "an inactive object's components leave";
  objects[2]->SetActive(true);
  Destroy(*objects[0]);
  EXPECT_EQ(ListedNames(), "CD") << "a destroyed one leaves at once";
  engine.Frame(1.0f / 60.0f);
  // B is still disabled from earlier, so only C and D remain. E's component is never switched on
  // by hand: a new component counts as enabled.
  GameObject& late = CreateGameObject("E");
  late.AddComponent<Listed>();
  EXPECT_EQ(ListedNames(), "CDE");
}

TEST_F(SceneIndexTest, ObjectsByTagComeInCreationOrder) {
  for (int i : {2, 0, 3}) objects[static_cast<size_t>(i)]->SetTag("Enemy");
  EXPECT_EQ(TaggedNames("Enemy"), "ACD");
  EXPECT_EQ(engine.activeScene()->FindWithTag("Enemy"), objects[0]);
  objects[2]->SetTag("Vehicle");
  EXPECT_EQ(TaggedNames("Enemy"), "AD");
  EXPECT_EQ(TaggedNames("Vehicle"), "C");
  objects[3]->SetActive(false);
  EXPECT_EQ(TaggedNames("Enemy"), "A") << "inactive objects are not found";
  Destroy(*objects[0]);
  EXPECT_EQ(TaggedNames("Enemy"), "") << "nor destroyed ones";
  EXPECT_EQ(engine.activeScene()->FindWithTag("Enemy"), nullptr);
  engine.Frame(1.0f / 60.0f);
  // D kept its Enemy tag while inactive, so waking it is enough to make it findable again. B was
  // never tagged and is found as Untagged.
  objects[3]->SetActive(true);
  EXPECT_EQ(TaggedNames("Enemy"), "D");
  EXPECT_EQ(TaggedNames("Untagged"), "B");
}

}  // namespace
}  // namespace rb
