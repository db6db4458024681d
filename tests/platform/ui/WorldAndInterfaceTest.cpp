// World canvases placed through a real camera and the interface pass over the
// canvases.
#include <gtest/gtest.h>

#include <cmath>

#include "UiBench.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceLayer.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTextures.h"

namespace rb::test {
namespace {

// The renderer's hand-over: the main camera's matrices.
void UseMainCamera(UiLayer& ui) {
  ui.viewProvider = [](UiView& v) {
    if (Camera* c = Camera::main())
      v = UiView::FromCamera(Camera::screenSize(), c->projectionMatrix() * c->viewMatrix(), c->transform().position(),
                             c->transform().rotation());
  };
}

struct HealthBars {
  UiBench bench;
  Camera* camera = nullptr;
  GameObject* bar = nullptr;
  Slider* health = nullptr;
  Canvas* canvas = nullptr;
  // A 2 x 0.2 world-unit bar, 10 units ahead of a 60-degree camera on a
  // 720-pixel-high screen: 2 / (2 x 10 x tan 30) x 720 pixels wide.
  const float width = 2.0f / (20.0f * std::tan(30.0f * kDeg2Rad)) * 720.0f;

  HealthBars() {
    bench.Load([&](Scene& s) {
      GameObject& cam = s.CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      camera = &cam.AddComponent<Camera>();
      bar = &s.CreateObject("HealthCanvas");
      bar->transform().SetPosition({0, 0, 10});
      bar->AddComponent<RectTransform>().sizeDelta = {200, 20};
      canvas = &bar->AddComponent<Canvas>();
      canvas->renderMode = CanvasMode::WorldSpace;
      canvas->worldUnitsPerUnit = 0.01f;
      GameObject& sl = s.CreateObject("HealthSlider", &bar->transform());
      sl.AddComponent<RectTransform>().Stretch();
      health = &sl.AddComponent<Slider>();
      health->SetValueWithoutNotify(0.5f);
    });
    UseMainCamera(bench.ui);
  }
  // The background quad and the fill quad, in screen pixels.
  Rect Quad(size_t n) {
    const auto& v = bench.list().vertices();
    Vec2 lo = v.at(n * 4).position, hi = lo;
    for (size_t i = n * 4; i < n * 4 + 4; ++i) {
      lo = glm::min(lo, v[i].position);
      hi = glm::max(hi, v[i].position);
    }
    return {lo, hi - lo};
  }
};

TEST(WorldCanvasTest, HealthBarIsPlacedByTheCameraAndReadsFromEitherSide) {
  HealthBars w;
  struct Case {
    const char* what;
    bool faceCamera;
    Vec3 canvasEuler;
  };
  const Case cases[] = {
      {"turned to the camera", true, {0, 0, 0}},
      {"fixed, seen from the front", false, {0, 0, 0}},
      {"fixed, turned to look at the viewer (seen from behind)", false, {0, 180, 0}},
      {"turned to the camera whatever the object's rotation", true, {0, 77, 0}},
  };
  for (const Case& c : cases) {
    w.canvas->faceCamera = c.faceCamera;
    w.bar->transform().SetEulerAngles(c.canvasEuler);
    w.bench.Frame();
    ASSERT_EQ(w.bench.list().vertices().size(), 8u) << c.what;
    Rect back = w.Quad(0), fill = w.Quad(1);
    EXPECT_NEAR(back.center().x, 640.0f, 0.05f) << c.what;
    EXPECT_NEAR(back.center().y, 360.0f, 0.05f) << c.what;
    EXPECT_NEAR(back.size.x, w.width, 0.05f) << c.what;
    EXPECT_NEAR(back.size.y, w.width / 10.0f, 0.05f) << c.what;
    // Half health fills the left half as the player sees it.
    EXPECT_NEAR(fill.min.x, back.min.x, 0.05f) << c.what;
    EXPECT_NEAR(fill.size.x, back.size.x * 0.5f, 0.05f) << c.what;
  }
}

TEST(WorldCanvasTest, BarsFollowTheCameraSkipBehindItAndDrawFarBeforeNear) {
  HealthBars w;
  // The camera turns right to look along +X at a bar there: still face on.
  w.camera->transform().SetEulerAngles({0, 90, 0});
  w.bar->transform().SetPosition({10, 0, 0});
  w.bench.Frame();
  ASSERT_EQ(w.bench.list().vertices().size(), 8u);
  EXPECT_NEAR(w.Quad(0).size.x, w.width, 0.05f);
  EXPECT_NEAR(w.Quad(0).center().x, 640.0f, 0.05f);
  // A fixed bar at right angles to the view is edge-on: no width left.
  w.canvas->faceCamera = false;
  w.bench.Frame();
  EXPECT_NEAR(w.Quad(0).size.x, 0.0f, 0.05f);
  w.canvas->faceCamera = true;

  // Behind the camera: nothing.
  w.bar->transform().SetPosition({-10, 0, 0});
  w.bench.Frame();
  EXPECT_TRUE(w.bench.list().empty());

  // Two bars: the farther one (smaller on screen) goes first.
  w.bar->transform().SetPosition({10, 0, 0});
  GameObject& far = w.bench.scene->CreateObject("FarCanvas");
  far.transform().SetPosition({20, 0, 0});
  far.AddComponent<RectTransform>().sizeDelta = {200, 20};
  far.AddComponent<Canvas>().renderMode = CanvasMode::WorldSpace;
  far.AddComponent<Image>();
  w.bench.Frame();
  ASSERT_EQ(w.bench.list().vertices().size(), 12u);
  EXPECT_NEAR(w.Quad(0).size.x, w.width * 0.5f, 0.05f);
  EXPECT_NEAR(w.Quad(1).size.x, w.width, 0.05f);
}

TEST(WorldCanvasTest, TouchesReachWorldCanvasButtons) {
  HealthBars w;
  int clicks = 0;
  GameObject& b = w.bench.scene->CreateObject("Target", &w.bar->transform());
  b.AddComponent<RectTransform>().Stretch();
  b.AddComponent<Image>();
  b.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  w.bench.Tap({640, 360});
  EXPECT_EQ(clicks, 1);
  w.bench.Tap({640 + w.width * 0.6f, 360});  // beside the bar
  EXPECT_EQ(clicks, 1);
}

// A launcher-like HUD: a crosshair at the screen centre and a locked box with
// its label next to it.
class Hud : public Component {
 public:
  Vec2 target{900, 300};
  void OnInterface(Painter& p) override {
    p.DrawTextureCentered(p.screenSize() * 0.5f, {64, 64}, kCrosshairTexture);
    p.DrawFrame(Rect::FromCenter(target, {80, 80}), {1, 0, 0, 1}, 3);
    p.DrawText({target + Vec2(40, 0), {200, 30}}, "EnemyCar 57m.", 20, colors::white);
  }
};

TEST(InterfacePassTest, PainterDrawsOverTheCanvasesInScreenPixels) {
  UiBench bench;
  Hud* hud = nullptr;
  bench.Load([&](Scene& s) {
    GameObject& canvas = MakeCanvas(s, "Canvas");
    MakeBox(s, "Panel", canvas, {0, 0}, {0, 0}, {1280, 720}).AddComponent<Image>();
    hud = &s.CreateObject("Launcher").AddComponent<Hud>();
  });
  bench.Frame();
  const UiDrawList& list = bench.list();
  // Panel, crosshair, four frame sides, then the label's glyphs.
  ASSERT_GE(list.commands().size(), 3u);
  const UiDrawCommand& cross = list.commands()[1];
  EXPECT_EQ(cross.texture, kCrosshairTexture);
  EXPECT_EQ(UiTextures::Get().Find("crosshair"), kCrosshairTexture);
  const UiTextureData* mark = UiTextures::Get().Data(kCrosshairTexture);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->channels, 4);
  EXPECT_EQ(mark->pixels.size(), static_cast<size_t>(mark->width * mark->height * 4));
  EXPECT_EQ(list.vertices()[4].position, Vec2(608, 328));
  EXPECT_EQ(list.vertices()[6].position, Vec2(672, 392));
  // The frame's outer edge is the 80-pixel box, and its middle is open.
  Rect frame{list.vertices()[8].position, {0, 0}};
  for (size_t i = 8; i < 24; ++i) {
    frame.size = glm::max(frame.size, list.vertices()[i].position - frame.min);
  }
  EXPECT_EQ(frame, Rect::FromCenter(hud->target, {80, 80}));
  const UiDrawnText* label = list.FindText("57m.");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->pixelSize, 20.0f);
  EXPECT_GE(label->rect.min.x, 940.0f);
  EXPECT_EQ(list.commands().back().texture, kFontTexture);

  // An inactive launcher draws nothing.
  hud->gameObject().SetActive(false);
  bench.Frame();
  EXPECT_EQ(bench.list().vertices().size(), 4u);
  EXPECT_EQ(bench.list().FindText("57m."), nullptr);
}

// One green mark, for telling the interface pass apart in the draw list.
class GreenMark : public Component {
 public:
  void OnInterface(Painter& p) override { p.DrawRect({{600, 340}, {80, 40}}, {0, 1, 0, 1}); }
};

// The colours of the quads in drawing order, one letter each (r, g, b, y).
std::string QuadColours(const UiDrawList& list) {
  std::string order;
  const auto& v = list.vertices();
  for (size_t i = 0; i + 3 < v.size(); i += 4) {
    Color c = v[i].color;
    order += c.r > 0.5f && c.g > 0.5f ? 'y' : c.r > 0.5f ? 'r' : c.g > 0.5f ? 'g' : c.b > 0.5f ? 'b' : '?';
  }
  return order;
}

TEST(InterfacePassTest, AnInterfaceLayerPutsThePassUnderWhatTheCanvasesDrawAfterIt) {
  UiBench bench;
  GameObject* layer = nullptr;
  bench.Load([&](Scene& s) {
    GameObject& hud = MakeCanvas(s, "Canvas");
    MakeBox(s, "Hud", hud, {0, 0}, {0, 0}, {400, 100}).AddComponent<Image>().color = {1, 0, 0, 1};
    layer = &MakeBox(s, "Marks", hud, {0, 0}, {0, 0}, {0, 0});
    layer->AddComponent<InterfaceLayer>();
    MakeBox(s, "Fade", hud, {0, 0}, {0, 0}, {1280, 720}).AddComponent<Image>().color = {0, 0, 1, 1};
    GameObject& top = MakeCanvas(s, "Top", 1);
    MakeBox(s, "Dialog", top, {0, 0}, {0, 0}, {200, 200}).AddComponent<Image>().color = {1, 1, 0, 1};
    s.CreateObject("Crosshair").AddComponent<GreenMark>();
  });
  bench.Frame();
  // The fade after the layer covers the mark; the later canvas is over both.
  EXPECT_EQ(QuadColours(bench.list()), "rgby");
  // Without a layer the pass draws over every canvas.
  layer->SetActive(false);
  bench.Frame();
  EXPECT_EQ(QuadColours(bench.list()), "rbyg");
}

}  // namespace
}  // namespace rb::test
