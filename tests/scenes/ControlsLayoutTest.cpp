// The on-screen controls of every vehicle, as the shipped prefabs place them
// over the mission HUD, at screen sizes from 4:3 to 21:9: no two controls
// overlap, none runs off the screen, none lies under a piece of the HUD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/MissionScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawListBuilder.h"
#include "scenes/prefabs/PlanePrefab.h"
#include "scenes/prefabs/TruckPrefab.h"
#include "support/ShippedGamePlay.h"

namespace rb::test {
namespace {

// Builds the shipped gameplay scene once, with the truck and the plane added, then measures screen
// rectangles for each set of controls at each screen size. Boxes lays out the canvases afresh and
// gathers the rectangles of one canvas, using Collect to walk down to the controls, and the test
// compares them pairwise. The scene is shared by the whole run, so which objects are active
// carries over from one set to the next: the bus on its wheels has to be measured before its
// flight controls are switched on.
struct Box {
  std::string name;
  Rect rect;
};

// The comparisons are strict, so rectangles that merely share an edge pass: x 0 to 100 beside x
// 100 to 200 gives 100 < 100, which is false.
bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// A rectangle flush with the screen's edge counts as inside, but there is no tolerance for
// rounding beyond it.
bool Inside(const Rect& r, Vec2 screen) {
  return r.min.x >= 0.0f && r.min.y >= 0.0f && r.max().x <= screen.x && r.max().y <= screen.y;
}

// The things a finger aims at: every active object with a pointer handler
// (button, stick, lever) and every caption that is not part of one.
void Collect(GameObject& go, const UiFrameLayout& layout, bool insideControl, std::vector<Box>& out) {
  // Stopping here drops the whole subtree, so whichever of the bus's two sets is hidden adds no
  // boxes.
  if (!go.activeInHierarchy()) return;
  bool control = false;
  for (Component* c : go.components()) control = control || dynamic_cast<PointerHandler*>(c) != nullptr;
  Rect r;
  // A caption inside a control lies on top of it and would be reported as an overlap, so it is
  // skipped. A control nested in another control is still collected.
  if ((control || (!insideControl && go.GetComponent<Text>())) && layout.ScreenRectOf(go, r))
    out.push_back({go.path(), r});
  for (Transform* child : go.transform().children())
    Collect(child->gameObject(), layout, insideControl || control, out);
}

// With no names given, each child of the canvas is searched for controls. With names, the matching
// direct children are taken whole, one box each, and nothing inside them is looked at.
std::vector<Box> Boxes(Scene& scene, const char* canvasName, Vec2 screen, const std::vector<std::string>& only = {}) {
  UiView view;
  view.screenSize = screen;
  UiFrameLayout layout;
  LayOutCanvases(scene, view, layout);
  std::vector<Box> out;
  GameObject* canvas = scene.Find(canvasName);
  EXPECT_NE(canvas, nullptr) << canvasName;
  // EXPECT_NE records the failure and carries on, and ASSERT_NE cannot be used in a function that
  // returns a value, so this return is what prevents a null dereference.
  if (!canvas) return out;
  for (Transform* child : canvas->transform().children()) {
    GameObject& go = child->gameObject();
    if (!only.empty() && std::find(only.begin(), only.end(), go.name()) == only.end()) continue;
    Rect r;
    if (only.empty())
      Collect(go, layout, false, out);
    else if (go.activeInHierarchy() && layout.ScreenRectOf(go, r))
      out.push_back({go.path(), r});
  }
  return out;
}

TEST(ControlsLayout, EveryVehiclesControlsKeepApartFrom4To3To21To9) {
  FreshStores stores;
  Engine engine;
  GameManager* gm = LoadShippedGamePlay(engine, 1, 1);
  ASSERT_NE(gm, nullptr);
  Scene& scene = *engine.activeScene();
  BuildTruckPrefab(scene, Vec3(0.0f, 0.0f, 0.0f));
  BuildPlanePrefab(scene, {});
  // The HUD's pieces at their widest: both top-right panels and both messages shown.
  const std::vector<std::string> hud = {"HealthLabel", "HealthSlider",      "TimeBar",
                                        "LevelNoText", "EnemiesLeftObject", "GameplayCashBox",
                                        "Pause",       "PowerUpWindow",     "InformationBox"};
  // A name that is not found is passed over here; the size check on top fails for it later.
  for (const std::string& name : hud)
    if (Transform* t = scene.Find("Canvas")->transform().Find(name)) t->gameObject().SetActive(true);

  GameObject* bus = scene.Find("BusControls");
  ASSERT_NE(bus, nullptr);
  struct Set {
    const char* canvas;
    const char* name;
    std::vector<const char*> shown, hidden;  // the bus's two sets of controls
  };
  const Set sets[] = {
      {"BusControls", "bus on its wheels", {}, {}},
      {"BusControls",
       "bus in flight",
       {"AirControls", "AirMachineGunsButton", "GroundMode"},
       {"GroundControls", "GroundMachineGunsButton", "AirMode"}},
      {"TruckControls", "truck", {}, {}},
      {"PlaneControls", "plane", {}, {}},
  };
  const Vec2 sizes[] = {{800, 600},   {1024, 768},  {1280, 800},  {1280, 720}, {1366, 768},
                        {1920, 1080}, {2560, 1440}, {3440, 1440}, {2560, 1080}};
  for (const Set& set : sets) {
    Transform& canvas = scene.Find(set.canvas)->transform();
    for (const char* name : set.shown) canvas.Find(name)->gameObject().SetActive(true);
    for (const char* name : set.hidden) canvas.Find(name)->gameObject().SetActive(false);
    for (Vec2 size : sizes) {
      SCOPED_TRACE(std::string(set.name) + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
      std::vector<Box> controls = Boxes(scene, set.canvas, size);
      // Guards against a nearly empty list, on which the loops below would pass without comparing
      // anything.
      ASSERT_GE(controls.size(), 3u);
      std::vector<Box> top = Boxes(scene, "Canvas", size, hud);
      // A HUD piece that is missing, inactive or without a rectangle yields no box, so a shortfall
      // means the overlap check would be incomplete.
      ASSERT_EQ(top.size(), hud.size());
      for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(Inside(controls[i].rect, size)) << controls[i].name << " runs off the screen";
        for (size_t j = i + 1; j < controls.size(); ++j)
          EXPECT_FALSE(Overlap(controls[i].rect, controls[j].rect))
              << controls[i].name << " overlaps " << controls[j].name;
        for (const Box& h : top)
          EXPECT_FALSE(Overlap(controls[i].rect, h.rect)) << controls[i].name << " lies under " << h.name;
      }
    }
  }
}

}  // namespace
}  // namespace rb::test
