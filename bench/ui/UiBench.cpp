// What the UI costs per frame on the CPU: rebuilding the draw list of a level
// screen (50 level buttons with captions and lock marks) and of a mission HUD
// (controls, bars, texts, N enemy health bars in the world and the interface
// pass), and routing a finger that drags across the HUD.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Painter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/VirtualButton.h"
#include "platform/ui/VirtualJoystick.h"

namespace {

using namespace rb;

// Adds a child of the parent with a placed rectangle and returns it, so that callers can chain a
// component or hang further children on it. Offsets run right and down from the anchor, which is
// why items anchored at 1 use negative ones to move inwards.
GameObject& Box(Scene& s, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& go = s.CreateObject(name, &parent.transform());
  go.AddComponent<RectTransform>().Place(anchor, pos, size);
  return go;
}

// The text sits on a child object stretched over the parent, so it stays centred in the parent
// whatever its size.
Text& Label(Scene& s, GameObject& parent, const std::string& text, float size) {
  GameObject& go = s.CreateObject("Label", &parent.transform());
  go.AddComponent<RectTransform>().Stretch();
  Text& t = go.AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = TextAlignment::MiddleCenter;
  return t;
}

void BuildLevelScreen(Scene& s) {
  GameObject& canvas = s.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  GameObject& bg = Box(s, "Background", canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  bg.AddComponent<Image>().color = {0.1f, 0.15f, 0.3f, 1};
  Label(s, Box(s, "Title", canvas, {0.5f, 0}, {0, 50}, {800, 60}), "Select a level", 44);
  for (int i = 0; i < 50; ++i) {
    // Ten columns and five rows at a pitch of 110, which leaves 14 between buttons of 96. Button
    // index 23 lands at x = 100 + 3 * 110 = 430 and y = 140 + 2 * 110 = 360. The last one ends at
    // 1186 by 676, inside 1280 by 720.
    Vec2 at{100.0f + static_cast<float>(i % 10) * 110.0f, 140.0f + static_cast<float>(i / 10) * 110.0f};
    GameObject& b = Box(s, "TaskButtonPress" + std::to_string(i + 1), canvas, {0, 0}, at, {96, 96});
    Image& img = b.AddComponent<Image>();
    img.cornerRadius = 14;
    // The first three levels are open; the other 47 are disabled and get one more image each as a
    // lock mark.
    b.AddComponent<Button>().interactable = i < 3;
    Label(s, b, std::to_string(i + 1), 36);
    if (i >= 3) Box(s, "Lock", b, {1, 0}, {-6, 6}, {28, 28}).AddComponent<Image>().texture = kCircleTexture;
  }
}

// Draws directly through the painter instead of through canvas objects, which puts the interface
// pass into the HUD's cost: a crosshair in the middle, four marks at x = 300, 480, 660 and 840,
// and one text.
class Marks : public Component {
 public:
  void OnInterface(Painter& p) override {
    p.DrawTextureCentered(p.screenSize() * 0.5f, {64, 64}, kCrosshairTexture);
    for (int i = 0; i < 4; ++i) {
      Vec2 at{300.0f + 180.0f * static_cast<float>(i), 250.0f};
      p.DrawTextureCentered(at, {80, 80}, i == 0 ? kLockedTexture : kLockOnTexture);
    }
    p.DrawText({{340, 250}, {200, 30}}, "EnemyCar 57m.", 20, colors::white);
  }
};

// Builds the fixed controls on one canvas, while every health bar gets a world-space canvas of its
// own, so the bar count also sets the number of canvases.
void BuildHud(Scene& s, int bars) {
  GameObject& canvas = s.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  Box(s, "Joystick", canvas, {0, 1}, {40, -40}, {240, 240}).AddComponent<VirtualJoystick>();
  for (int i = 0; i < 3; ++i) {
    // Each button is 160 wide and 180 further left than the one before, leaving a gap of 20.
    GameObject& f = Box(s, "Fire" + std::to_string(i), canvas, {1, 1}, {-40.0f - 180.0f * static_cast<float>(i), -40},
                        {160, 160});
    f.AddComponent<Image>().texture = kCircleTexture;
    f.AddComponent<VirtualButton>();
  }
  Box(s, "HealthSlider", canvas, {0, 0}, {20, 20}, {400, 28}).AddComponent<Slider>().SetValueWithoutNotify(0.7f);
  Label(s, Box(s, "Timer", canvas, {0.5f, 0}, {0, 20}, {300, 50}), "02:35", 40);
  Label(s, Box(s, "Enemies", canvas, {1, 0}, {-20, 20}, {300, 50}), "Enemies: 3/12", 28);
  for (int i = 0; i < bars; ++i) {
    GameObject& bar = s.CreateObject("HealthCanvas");
    // Ten bars to a row, centred on x = 0: bar 23 stands at x = 9 - 13.5 = -4.5 and z = 15 + 10 =
    // 25. In the nearest row, at z = 15, the camera set up below sees about 15.4 to either side,
    // so the outer bars at 13.5 are still in view and get drawn.
    bar.transform().SetPosition(
        {static_cast<float>(i % 10) * 3.0f - 13.5f, 2.0f, 15.0f + static_cast<float>(i / 10) * 5.0f});
    bar.AddComponent<RectTransform>().sizeDelta = {200, 20};
    bar.AddComponent<Canvas>().renderMode = CanvasMode::WorldSpace;
    GameObject& sl = s.CreateObject("HealthSlider", &bar.transform());
    sl.AddComponent<RectTransform>().Stretch();
    sl.AddComponent<Slider>().SetValueWithoutNotify(0.5f);
  }
  s.CreateObject("Launcher").AddComponent<Marks>();
}

// World-space canvases need a view to be projected with, and no renderer supplies one here. The
// camera sits at the origin with a 60 degree vertical field of view.
void SetCamera(UiLayer& ui) {
  Mat4 vp = glm::perspectiveLH_NO(60.0f * kDeg2Rad, 1280.0f / 720.0f, 0.3f, 1000.0f);
  // The matrix is captured by value because the provider is called after this function has
  // returned.
  ui.viewProvider = [vp](UiView& v) { v = UiView::FromCamera({1280, 720}, vp, Vec3(0.0f), kIdentity); };
}

void BM_LevelScreenDrawList(benchmark::State& state) {
  Engine engine;
  UiLayer ui(engine);
  engine.scenes().LoadImmediately("Levels", BuildLevelScreen);
  // One frame runs untimed so that the scene has started before the first rebuild; the loop then
  // times Rebuild alone.
  engine.Frame(1.0f / 60.0f);
  for (auto _ : state) ui.Rebuild();
  state.counters["vertices"] = static_cast<double>(ui.drawList().vertices().size());
  state.counters["commands"] = static_cast<double>(ui.drawList().commands().size());
}

// Plain scene objects the UI must not pay for (level geometry, props).
class Prop : public Component {};

// Each prop object carries two components, so 2000 props add 4000 that draw nothing. Comparing the
// runs with 20 bars, with and without props, shows what unrelated objects cost the rebuild.
void BM_HudDrawList(benchmark::State& state) {
  Engine engine;
  UiLayer ui(engine);
  SetCamera(ui);
  const int bars = static_cast<int>(state.range(0));
  const int props = static_cast<int>(state.range(1));
  engine.scenes().LoadImmediately("Hud", [&](Scene& s) {
    BuildHud(s, bars);
    for (int i = 0; i < props; ++i) {
      GameObject& go = s.CreateObject("Prop");
      go.AddComponent<Prop>();
      go.AddComponent<Prop>();
    }
  });
  engine.Frame(1.0f / 60.0f);
  for (auto _ : state) ui.Rebuild();
  state.counters["vertices"] = static_cast<double>(ui.drawList().vertices().size());
}

// A whole frame with two fingers down, one dragging the stick: routing plus
// the draw list.
void BM_HudFrameWithTouches(benchmark::State& state) {
  Engine engine;
  UiLayer ui(engine);
  SetCamera(ui);
  engine.scenes().LoadImmediately("Hud", [&](Scene& s) { BuildHud(s, 20); });
  // Finger 1 lands in the centre of the joystick, which covers 40 to 280 across and 440 to 680
  // down. Finger 2 lands in the centre of the first fire button, 1080 to 1240 by 520 to 680, and
  // is held there.
  engine.input().PointerDown(1, {160, 560});
  engine.input().PointerDown(2, {1160, 600});
  engine.Frame(1.0f / 60.0f);
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.1f;
    // The finger circles the stick's centre at a radius of 60, within its half size of 120, and
    // comes round about every 63 frames. Its position changes each frame, so there is always a
    // move to route.
    engine.input().PointerMove(1, Vec2(160, 560) + Vec2(std::cos(t), std::sin(t)) * 60.0f);
    engine.Frame(1.0f / 60.0f);
  }
}

}  // namespace

BENCHMARK(BM_LevelScreenDrawList)->Unit(benchmark::kMicrosecond);
// The run without bars is the base cost of the HUD, 20 and 100 bars show the growth per bar, and
// the last run adds the props.
BENCHMARK(BM_HudDrawList)
    ->ArgNames({"bars", "props"})
    ->Args({0, 0})
    ->Args({20, 0})
    ->Args({100, 0})
    ->Args({20, 2000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudFrameWithTouches)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
