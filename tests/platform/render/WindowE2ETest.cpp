// The window path end to end: a real SDL window with Mesa's GL (under xvfb-run
// when there is no display), the frame loop stepping the engine, and the PNG it
// saves, read back and checked where the scene puts known things.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <filesystem>
#include <sstream>

#include "XvfbChild.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraScreenEffect.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/WindowLoop.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiDrawList.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  Vec3 At(Vec2 p) const {
    int x = Clamp(static_cast<int>(p.x), 0, width - 1), y = Clamp(static_cast<int>(p.y), 0, height - 1);
    const uint8_t* px = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return Vec3(px[0], px[1], px[2]);
  }
};

Picture Load(const std::string& path) {
  Picture pic;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &pic.width, &pic.height, &channels, 4);
  if (!data) return pic;
  pic.rgba.assign(data, data + static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 4);
  stbi_image_free(data);
  return pic;
}

float Gap(Vec3 a, Vec3 b) { return glm::length(a - b); }

// Known things at known places: a floating box whose shadow falls on plain
// ground, an emissive box in the middle, a far box in the fog, a yellow
// line, a picture-in-picture camera looking at an empty sky, a red vignette,
// and a UI rectangle with white text.
struct TestScene {
  Camera* main = nullptr;
  Vec3 shadowSpot{0.0f}, litSpot{0.0f}, emissiveCentre{0.0f, 1.0f, 3.0f}, farCentre{0.0f, 20.0f, 600.0f};
  Vec3 linePoint{3.0f, 0.5f, -3.0f};
  // Two walls with the same striped texture, the second one scrolled by one
  // stripe: where the first shows red the second shows blue.
  Vec3 wallA{-13.0f, 1.5f, 10.0f}, wallB{-9.0f, 1.5f, 10.0f};
  float wallSize = 3.0f;
  // A half-transparent glowing blue pane in front of the line, on the ray from
  // the camera to glassBehind: blended, it shows half line, half blue.
  Vec3 glassBehind{-3.0f, 0.5f, -3.0f};
  // Two glowing panes on one ray, the near green one made first: drawn
  // farthest first, green ends on top.
  Vec3 panesBehind{4.0f, 0.0f, -4.0f};

  void Build(Scene& s) {
    MeshPtr box = meshes::Box(Vec3(1.5f));
    MaterialPtr ground = MakeMaterial(Vec4(0.7f, 0.7f, 0.7f, 1.0f), "ground");
    MaterialPtr red = MakeMaterial(Vec4(0.9f, 0.15f, 0.1f, 1.0f), "red");
    MaterialPtr glow = MakeMaterial(Vec4(0, 0, 0, 1), "glow");
    glow->emissive = Vec3(0, 1, 0);
    MaterialPtr farGlow = MakeMaterial(Vec4(0, 0, 0, 1), "far");
    farGlow->emissive = Vec3(1, 0, 1);

    GameObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPositionAndRotation(Vec3(0, 7, -12), Euler(25, 0, 0));
    main = &cam.AddComponent<Camera>();
    auto& effect = cam.AddComponent<CameraScreenEffect>();
    effect.intensity = 1.0f;
    effect.color = Vec4(1, 0, 0, 0.6f);
    effect.vignette = 1.0f;

    GameObject& pip = s.CreateObject("Missile Camera");
    // High enough that even the ground's bounding sphere is below its view.
    pip.transform().SetPositionAndRotation(Vec3(0, 80, -12), Euler(-80, 0, 0));
    Camera& pc = pip.AddComponent<Camera>();
    pc.rect = ViewportRect{0.7f, 0.05f, 0.28f, 0.28f};
    pc.depth = 1.0f;
    pc.backgroundColor = Vec4(0.5f, 0.1f, 0.4f, 1.0f);

    GameObject& sun = s.CreateObject("Sun");
    sun.transform().SetRotation(Euler(50, 30, 0));
    sun.AddComponent<Light>();
    Vec3 dir = sun.transform().forward();

    s.CreateObject("Ground").AddComponent<MeshRenderer>(meshes::Plane(Vec2(80.0f)), ground);
    Vec3 floating(-4, 3, 2);
    GameObject& f = s.CreateObject("Floating");
    f.transform().SetPosition(floating);
    f.AddComponent<MeshRenderer>(box, red);
    shadowSpot = floating + dir * (floating.y / -dir.y);
    litSpot = shadowSpot + Vec3(-4.0f, 0.0f, 0.0f);
    // A row of boxes sharing the floating box's mesh and material: one batch.
    for (int i = 0; i < 10; ++i) {
      GameObject& b = s.CreateObject("Row" + std::to_string(i));
      b.transform().SetPosition(
          Vec3(4.0f + static_cast<float>(i % 5) * 2.0f, 0.75f, 8.0f + static_cast<float>(i / 5) * 3.0f));
      b.AddComponent<MeshRenderer>(box, red);
    }
    GameObject& g = s.CreateObject("Glow");
    g.transform().SetPosition(emissiveCentre);
    g.AddComponent<MeshRenderer>(box, glow);
    GameObject& far = s.CreateObject("Far");
    far.transform().SetPosition(farCentre);
    far.transform().SetLocalScale(Vec3(40.0f));
    far.AddComponent<MeshRenderer>(box, farGlow);

    TexturePtr stripes = Texture::Stripes(64, 2, Vec4(1, 0, 0, 1), Vec4(0, 0, 1, 1));
    MaterialPtr plain = MakeMaterial(Vec4(1), "stripes");
    plain->texture = stripes;
    MaterialPtr scrolled = plain->Clone();
    scrolled->SetTextureOffset("_MainTex", Vec2(0.25f, 0.0f));
    MeshPtr wall = meshes::Box(Vec3(wallSize));
    s.CreateObject("WallA").AddComponent<MeshRenderer>(wall, plain).transform().SetPosition(wallA);
    s.CreateObject("WallB").AddComponent<MeshRenderer>(wall, scrolled).transform().SetPosition(wallB);

    GameObject& l = s.CreateObject("Line");
    auto& line = l.AddComponent<LineRenderer>();
    line.SetPositions({Vec3(-6, 0.5f, -3), Vec3(6, 0.5f, -3)});
    line.startWidth = line.endWidth = 0.5f;
    line.startColor = line.endColor = Vec4(1, 1, 0, 1);

    MaterialPtr glass = MakeMaterial(Vec4(0, 0, 0, 0.5f), "glass");
    glass->emissive = Vec3(0, 0, 1);
    glass->transparent = true;
    Vec3 cameraAt = cam.transform().position();
    Vec3 pane = cameraAt + (glassBehind - cameraAt) * (7.0f / 9.0f);
    GameObject& g2 = s.CreateObject("Glass");
    g2.transform().SetPosition(pane);
    g2.AddComponent<MeshRenderer>(meshes::Box(Vec3(0.8f)), glass);

    MaterialPtr nearGlass = glass->Clone(), farGlass = glass->Clone();
    nearGlass->emissive = Vec3(0, 1, 0);
    for (auto [t, mat] : {std::pair{0.6f, nearGlass}, std::pair{0.8f, farGlass}}) {
      GameObject& p = s.CreateObject("Pane");
      p.transform().SetPosition(cameraAt + (panesBehind - cameraAt) * t);
      p.AddComponent<MeshRenderer>(meshes::Box(Vec3(0.5f)), mat);
    }

    GameObject& sparks = s.CreateObject("Sparks");
    sparks.transform().SetPosition(Vec3(6, 1, 2));
    auto& ps = sparks.AddComponent<ParticleSystem>();
    ps.burstCount = 30;
  }
};

UiDrawList MakeUi(Rect& textRect) {
  UiDrawList ui;
  ui.AddRect(Rect{{20, 20}, {300, 90}}, Color(0, 0, 1, 1));
  const Font& font = Font::Default();
  std::vector<GlyphQuad> glyphs;
  textRect = font.Layout("MMMM", 64.0f, Rect{{30, 25}, {280, 80}}, TextAlignment::MiddleLeft, false, 1.0f, 1.0f,
                         glyphs);
  for (const GlyphQuad& q : glyphs) ui.AddRect(q.rect, colors::white, kFontTexture, q.uv);
  // A scroll-view style mask: only the part of the orange bar inside it shows.
  ui.PushClip(Rect{{20, 600}, {100, 60}});
  ui.AddRect(Rect{{20, 610}, {400, 40}}, Color(1, 0.5f, 0, 1));
  ui.PopClip();
  return ui;
}

struct RunResult {
  int exitCode = -1;
  gl::FrameStats stats;
  std::string out, err;
};

RunResult RunAndShoot(Engine& engine, const std::string& png, float at, int quality, const UiDrawList* ui) {
  RunResult result;
  gl::GlRenderer* renderer = nullptr;
  gl::WindowLoopConfig config;
  config.screenshotPath = png;
  config.screenshotAt = at;
  gl::WindowLoopHooks hooks;
  hooks.ready = [&](gl::GlWindow&, gl::GlRenderer& r) { renderer = &r; };
  hooks.step = [&](float dt) -> std::optional<int> {
    if (renderer) result.stats = renderer->stats();  // the frame before this one
    engine.Frame(dt);
    return std::nullopt;
  };
  hooks.ui = [ui] { return ui; };
  hooks.qualityLevel = [quality] { return quality; };
  std::ostringstream out, err;
  result.exitCode = gl::RunWindowLoop(engine, config, hooks, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

class WindowE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rotorbus-render-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    RenderSettings::current().Reset();
    // Kept for a look when ROTORBUS_KEEP_SHOTS is set.
    if (!std::getenv("ROTORBUS_KEEP_SHOTS")) fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(WindowE2E, ScreenshotShowsLitShadowedFoggedSceneWithPictureInPictureEffectAndUi) {
  RB_NEEDS_DISPLAY();
  Engine engine;
  TestScene scene;
  engine.scenes().LoadImmediately("Render", [&](Scene& s) { scene.Build(s); });
  Rect textRect;
  UiDrawList ui = MakeUi(textRect);
  std::string png = (dir_ / "high.png").string();
  // A clear sky, so the picture-in-picture's sky is its background colour.
  RenderSettings::current().cloudCover = 0.0f;
  RunResult run = RunAndShoot(engine, png, 0.5f, 3, &ui);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(png), std::string::npos);
  // The shot is of the frame whose unscaled clock first reached 0.5 s.
  EXPECT_NEAR(engine.clock().unscaledTime, 0.5, 1.0 / 60.0 + 1e-6);

  Picture pic = Load(png);
  ASSERT_EQ(pic.width, 1280);
  ASSERT_EQ(pic.height, 720);
  auto screen = [&](Vec3 world) {
    Vec3 p = scene.main->WorldToScreenPoint(world);
    return Vec2(p.x, p.y);
  };
  // Batching: ground, the eleven red boxes in one call, the glow box, the far
  // box, the two walls and the three panes of glass.
  EXPECT_EQ(run.stats.meshDrawCalls, 9);
  EXPECT_EQ(run.stats.cameras, 2);
  EXPECT_TRUE(run.stats.shadows);
  EXPECT_EQ(run.stats.renderWidth, 1280);
  EXPECT_EQ(run.stats.msaaSamples, 4);
  // Casters: ground, eleven red boxes, the glow box and the walls. The far box
  // is outside the sun's box and the glass casts nothing.
  EXPECT_EQ(run.stats.shadowCasters, 15);
  EXPECT_EQ(run.stats.glError, 0u);

  Vec3 lit = pic.At(screen(scene.litSpot)), shadowed = pic.At(screen(scene.shadowSpot));
  EXPECT_GT(lit.x, shadowed.x + 40.0f) << "lit " << lit.x << " shadowed " << shadowed.x;
  EXPECT_LT(Gap(pic.At(screen(scene.emissiveCentre)), Vec3(0, 255, 0)), 30.0f);
  Vec3 fog = RenderSettings::current().fogColor * 255.0f;
  Vec3 farPixel = pic.At(screen(scene.farCentre));
  EXPECT_LT(Gap(farPixel, fog), Gap(farPixel, Vec3(255, 0, 255)));
  EXPECT_LT(Gap(pic.At(screen(scene.linePoint)), Vec3(255, 255, 0)), 60.0f);
  Vec3 blended = pic.At(screen(scene.glassBehind));
  EXPECT_LT(Gap(blended, Vec3(127, 127, 127)), 35.0f) << blended.x << "," << blended.y << "," << blended.z;
  Vec3 panes = pic.At(screen(scene.panesBehind));
  EXPECT_GT(panes.y, panes.z + 30.0f) << panes.x << "," << panes.y << "," << panes.z;
  // Texture offset: the scrolled wall shows the other stripe at the same spot.
  Vec3 probe(scene.wallSize * 0.125f, 0.0f, -scene.wallSize * 0.5f);
  Vec3 a = pic.At(screen(scene.wallA + probe)), b = pic.At(screen(scene.wallB + probe));
  EXPECT_GT(std::abs(a.x - a.z), 60.0f);
  EXPECT_GT(std::abs(b.x - b.z), 60.0f);
  EXPECT_NE(a.x > a.z, b.x > b.z) << "wall A " << a.x << "," << a.z << " wall B " << b.x << "," << b.z;
  // The picture-in-picture shows its own sky.
  EXPECT_LT(Gap(pic.At(Vec2(0.84f * 1280, 0.19f * 720)), Vec3(127, 25, 102)), 6.0f);
  // The vignette reddens the corner of the main view.
  Vec3 corner = pic.At(Vec2(4, 715));
  EXPECT_GT(corner.x, corner.y + 80.0f);
  // UI on top: the blue panel, with white glyphs inside the text's box.
  EXPECT_LT(Gap(pic.At(Vec2(25, 105)), Vec3(0, 0, 255)), 6.0f);
  int white = 0, blue = 0;
  for (float y = textRect.min.y; y < textRect.max().y; y += 2)
    for (float x = textRect.min.x; x < textRect.max().x; x += 2) {
      Vec3 c = pic.At(Vec2(x, y));
      if (c.x > 200 && c.y > 200 && c.z > 200) ++white;
      if (c.x < 40 && c.z > 200) ++blue;
    }
  EXPECT_GT(white, 50);
  EXPECT_GT(blue, 50);
  EXPECT_LT(Gap(pic.At(Vec2(100, 630)), Vec3(255, 127, 0)), 6.0f);
  EXPECT_GT(Gap(pic.At(Vec2(300, 630)), Vec3(255, 127, 0)), 60.0f) << "drawn outside its clip";
}

TEST_F(WindowE2E, LowestQualityDrawsWithoutShadowsAtReducedScale) {
  RB_NEEDS_DISPLAY();
  Engine engine;
  TestScene scene;
  engine.scenes().LoadImmediately("Render", [&](Scene& s) { scene.Build(s); });
  std::string png = (dir_ / "low.png").string();
  RunResult run = RunAndShoot(engine, png, 0.2f, 1, nullptr);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(run.stats.shadows);
  EXPECT_EQ(run.stats.renderWidth, 768);
  EXPECT_EQ(run.stats.renderHeight, 432);
  EXPECT_EQ(run.stats.msaaSamples, 0);
  EXPECT_EQ(run.stats.glError, 0u);
  Picture pic = Load(png);
  ASSERT_EQ(pic.width, 1280);  // stretched back up to the window
  auto screen = [&](Vec3 world) {
    Vec3 p = scene.main->WorldToScreenPoint(world);
    return Vec2(p.x, p.y);
  };
  EXPECT_LT(Gap(pic.At(screen(scene.litSpot)), pic.At(screen(scene.shadowSpot))), 12.0f);
}

TEST_F(WindowE2E, UnwritableScreenshotPathFailsBeforeTheWindowOpens) {
  // No display needed: the path is checked first.
  Engine engine;
  std::string png = (dir_ / "missing-folder" / "shot.png").string();
  gl::WindowLoopConfig config;
  config.screenshotPath = png;
  gl::WindowLoopHooks hooks;
  bool stepped = false;
  hooks.step = [&](float) -> std::optional<int> {
    stepped = true;
    return 0;
  };
  std::ostringstream out, err;
  EXPECT_EQ(gl::RunWindowLoop(engine, config, hooks, out, err), 2);
  EXPECT_FALSE(stepped);
  EXPECT_NE(err.str().find((dir_ / "missing-folder").string()), std::string::npos) << err.str();
}

// The shaders stay within GLSL ES 3.00, so the renderer can move to phones.
TEST(GlShaders, CompileInAnOpenGlEs3Context) {
  RB_NEEDS_DISPLAY();
  gl::WindowSettings ws;
  ws.gles = true;
  ws.visible = false;
  std::unique_ptr<gl::GlWindow> window;
  try {
    window = std::make_unique<gl::GlWindow>(ws);
  } catch (const gl::WindowError& e) {
    GTEST_SKIP() << "this display offers no OpenGL ES 3.0: " << e.what();
  }
  EXPECT_NO_THROW(gl::GlRenderer::CompileShaders(true));
  // And the check has teeth: a desktop-only construct is refused.
  std::string header = gl::shaders::Header(true);
  EXPECT_THROW(gl::GlProgram("bad", header + "in vec3 a; void main() { gl_Position = vec4(a, 1.0); }",
                             header + "out vec4 c; void main() { c = vec4(gl_FragCoord.xy, 0.0, 1.0) * 1; }"),
               gl::GlError);
}

// The loop's own keys and the window's events, sent through SDL's real queue:
// Escape reaches the game as "Cancel", F12 saves a numbered PNG into the shot
// folder, a resize changes the size cameras and the UI see, F11 goes
// fullscreen and back, closing ends the run.
TEST_F(WindowE2E, KeysAndWindowEventsGoThroughTheLoop) {
  RB_NEEDS_DISPLAY();
  Engine engine;
  TestScene scene;
  engine.scenes().LoadImmediately("Render", [&](Scene& s) { scene.Build(s); });
  gl::WindowLoopConfig config;
  config.screenshotFolder = dir_.string();
  config.frameCap = 0.0f;
  gl::WindowLoopHooks hooks;
  gl::GlWindow* window = nullptr;
  hooks.ready = [&](gl::GlWindow& w, gl::GlRenderer&) { window = &w; };
  int frame = 0;
  bool cancelSeen = false;
  Vec2 sizeAfterResize(0.0f);
  bool fullscreenAfterF11 = false, fullscreenAfterSecondF11 = true;
  float aspectAfterResize = 0.0f;
  auto key = [](Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  };
  hooks.step = [&](float dt) -> std::optional<int> {
    engine.Frame(dt);
    ++frame;
    if (engine.input().GetButtonDown("Cancel")) cancelSeen = true;
    if (frame == 2) key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    if (frame == 3) key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    if (frame == 4) key(SDL_KEYDOWN, SDL_SCANCODE_F12);
    if (frame == 5) key(SDL_KEYUP, SDL_SCANCODE_F12);
    if (frame == 6) SDL_SetWindowSize(window->handle(), 800, 600);
    if (frame == 8) key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    if (frame == 9) {
      key(SDL_KEYUP, SDL_SCANCODE_F11);
      fullscreenAfterF11 = window->fullscreen();
      key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    }
    if (frame == 10) {
      key(SDL_KEYUP, SDL_SCANCODE_F11);
      fullscreenAfterSecondF11 = window->fullscreen();
    }
    if (frame == 7) {
      sizeAfterResize = engine.input().screenSize();
      aspectAfterResize = scene.main->aspect();
    }
    if (frame == 13) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    return frame > 100 ? std::optional<int>(7) : std::nullopt;
  };
  std::ostringstream out, err;
  EXPECT_EQ(gl::RunWindowLoop(engine, config, hooks, out, err), 0) << err.str();
  EXPECT_LT(frame, 20);
  EXPECT_TRUE(cancelSeen);
  EXPECT_EQ(sizeAfterResize, Vec2(800, 600));
  EXPECT_TRUE(fullscreenAfterF11);
  EXPECT_FALSE(fullscreenAfterSecondF11);
  EXPECT_NEAR(aspectAfterResize, 800.0f / 600.0f, 1e-4f);
  std::vector<fs::path> shots;
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.path().extension() == ".png") shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u) << out.str();
  EXPECT_NE(out.str().find(shots[0].string()), std::string::npos);
  Picture pic = Load(shots[0].string());
  EXPECT_EQ(pic.width, 1280);  // taken before the resize
}

// A run that stops by itself before the screenshot time still leaves its last
// frame, and says so, and keeps the session's exit code.
TEST_F(WindowE2E, RunEndingBeforeTheShotSavesItsLastFrame) {
  RB_NEEDS_DISPLAY();
  Engine engine;
  TestScene scene;
  engine.scenes().LoadImmediately("Render", [&](Scene& s) { scene.Build(s); });
  gl::WindowLoopConfig config;
  config.screenshotPath = (dir_ / "early.png").string();
  config.screenshotAt = 5.0f;
  gl::WindowLoopHooks hooks;
  int frames = 0;
  hooks.step = [&](float dt) -> std::optional<int> {
    engine.Frame(dt);
    return ++frames == 10 ? std::optional<int>(3) : std::nullopt;
  };
  std::ostringstream out, err;
  EXPECT_EQ(gl::RunWindowLoop(engine, config, hooks, out, err), 3);
  EXPECT_NE(err.str().find("before --at 5"), std::string::npos) << err.str();
  EXPECT_EQ(Load(config.screenshotPath).width, 1280);

  // Closing the window before the picture is taken is a failure, not a success.
  fs::remove(config.screenshotPath);
  frames = 0;
  hooks.step = [&](float dt) -> std::optional<int> {
    engine.Frame(dt);
    if (++frames == 3) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    return std::nullopt;
  };
  std::ostringstream out2, err2;
  EXPECT_EQ(gl::RunWindowLoop(engine, config, hooks, out2, err2), 1);
  EXPECT_NE(err2.str().find("closed before the screenshot"), std::string::npos) << err2.str();
  EXPECT_FALSE(fs::exists(config.screenshotPath));
}

// A camera that does not clear draws over what the cameras before it drew
// (a weapon view over the world): its objects show, the rest stays as it was.
TEST_F(WindowE2E, CameraWithoutClearDrawsOverTheEarlierOnes) {
  RB_NEEDS_DISPLAY();
  Engine engine;
  Camera* overlay = nullptr;
  engine.scenes().LoadImmediately("Overlay", [&](Scene& s) {
    GameObject& world = s.CreateObject("World Camera");
    world.SetTag("MainCamera");
    Camera& wc = world.AddComponent<Camera>();
    wc.backgroundColor = Vec4(0.2f, 0.6f, 0.2f, 1.0f);
    GameObject& over = s.CreateObject("Overlay Camera");
    over.transform().SetPosition(Vec3(500, 0, 0));  // looks at its own corner of the world
    overlay = &over.AddComponent<Camera>();
    overlay->clearColor = false;
    overlay->depth = 5.0f;
    MaterialPtr glow = MakeMaterial(Vec4(0, 0, 0, 1));
    glow->emissive = Vec3(1, 1, 1);
    GameObject& box = s.CreateObject("Sight");
    box.transform().SetPosition(Vec3(500, 0, 5));
    box.AddComponent<MeshRenderer>(meshes::Box(Vec3(1.0f)), glow);
  });
  RenderSettings::current().fog = false;  // plain background colour
  std::string png = (dir_ / "overlay.png").string();
  RunResult run = RunAndShoot(engine, png, 0.1f, 3, nullptr);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture pic = Load(png);
  Vec3 centre = overlay->WorldToScreenPoint(Vec3(500, 0, 5));
  EXPECT_LT(Gap(pic.At(Vec2(centre.x, centre.y)), Vec3(255, 255, 255)), 6.0f);
  EXPECT_LT(Gap(pic.At(Vec2(40, 40)), Vec3(51, 153, 51)), 6.0f) << "the overlay must not clear";
}

// Meshes and textures edited while the game runs are uploaded again: the
// frame shows the edit, not the first copy the GPU got.
TEST_F(WindowE2E, EditedMeshesAndTexturesShowTheirNewContent) {
  RB_NEEDS_DISPLAY();
  Engine engine;
  Camera* camera = nullptr;
  MeshPtr moving = meshes::Box(Vec3(1.0f));
  TexturePtr paint = std::make_shared<Texture>(2, 2, "paint");  // white
  engine.scenes().LoadImmediately("Edits", [&](Scene& s) {
    GameObject& cam = s.CreateObject("Camera");
    camera = &cam.AddComponent<Camera>();
    camera->backgroundColor = Vec4(0, 0, 0, 1);
    MaterialPtr glow = MakeMaterial(Vec4(0, 0, 0, 1));
    glow->emissive = Vec3(0, 1, 0);
    GameObject& a = s.CreateObject("Moving");
    a.transform().SetPosition(Vec3(-1, 0, 6));
    a.AddComponent<MeshRenderer>(moving, glow);
    MaterialPtr painted = MakeMaterial(Vec4(1));
    painted->texture = paint;
    painted->emissive = Vec3(0.0f);
    GameObject& b = s.CreateObject("Painted");
    b.transform().SetPosition(Vec3(1, 0, 6));
    b.AddComponent<MeshRenderer>(meshes::Box(Vec3(1.0f)), painted);
  });
  RenderSettings::current().fog = false;
  std::string png = (dir_ / "edits.png").string();
  gl::WindowLoopConfig config;
  config.screenshotPath = png;
  config.screenshotAt = 0.5f;
  gl::WindowLoopHooks hooks;
  int frame = 0;
  hooks.step = [&](float dt) -> std::optional<int> {
    engine.Frame(dt);
    if (++frame == 10) {
      for (Vertex& v : moving->vertices) v.position.y += 50.0f;  // out of the view
      moving->MarkChanged();
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) paint->SetPixel(x, y, Vec4(1, 0, 0, 1));
      paint->MarkChanged();
    }
    return std::nullopt;
  };
  std::ostringstream out, err;
  ASSERT_EQ(gl::RunWindowLoop(engine, config, hooks, out, err), 0) << err.str();
  Picture pic = Load(png);
  auto at = [&](Vec3 w) {
    Vec3 p = camera->WorldToScreenPoint(w);
    return pic.At(Vec2(p.x, p.y));
  };
  EXPECT_LT(Gap(at(Vec3(-1, 0, 5.5f)), Vec3(0, 0, 0)), 6.0f) << "the moved mesh is gone from here";
  // Without a sun the painted box shows its texture times the ambient light.
  Vec3 painted = at(Vec3(1, 0, 5.5f));
  EXPECT_GT(painted.x, 60.0f);
  EXPECT_LT(painted.y, 6.0f);
  EXPECT_LT(painted.z, 6.0f);
}

}  // namespace
}  // namespace rb
