#include "platform/render/gl/WindowLoop.h"

#include <SDL.h>

#include <ostream>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/gl/SdlInput.h"
#include "platform/ui/UiDrawListBuilder.h"

namespace rb::gl {

namespace {
constexpr float kShotFrameTime = 1.0f / 60.0f;
constexpr int kQualityPollFrames = 20;

// Focus gone to another window, or the window minimised or hidden: keys held
// now will never send their release, and the game may want to pause.
bool LosesThePlayer(Uint8 windowEvent) {
  return windowEvent == SDL_WINDOWEVENT_FOCUS_LOST || windowEvent == SDL_WINDOWEVENT_MINIMIZED ||
         windowEvent == SDL_WINDOWEVENT_HIDDEN;
}

}  // namespace

int EffectiveQualityLevel(int stored) { return stored >= 1 && stored <= 3 ? stored : 3; }

void FillUiViewFromMainCamera(UiView& view) {
  Camera* camera = Camera::main();
  if (!camera) {
    view.worldToScreen = nullptr;
    return;
  }
  view.cameraPosition = camera->transform().position();
  view.cameraRotation = camera->transform().rotation();
  view.worldToScreen = [camera](const Vec3& world, Vec2& screen) {
    Vec3 p = camera->WorldToScreenPoint(world);
    screen = Vec2(p.x, p.y);
    return p.z > 0.0f;
  };
}

int RunWindowLoop(Engine& engine, const WindowLoopConfig& config, const WindowLoopHooks& hooks, std::ostream& out,
                  std::ostream& err) {
  bool shotMode = !config.screenshotPath.empty();
  float shotAt = std::max(config.screenshotAt.value_or(0.0f), 0.0f);
  if (shotMode) {
    if (std::string why = CheckWritablePath(config.screenshotPath); !why.empty()) {
      err << "rotorbus: --screenshot: " << why << "\n";
      return 2;
    }
  }

  std::unique_ptr<GlWindow> window;
  std::unique_ptr<GlRenderer> renderer;
  try {
    window = std::make_unique<GlWindow>(config.window);
    renderer = std::make_unique<GlRenderer>();
  } catch (const DisplayError& e) {
    err << "rotorbus: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    err << "rotorbus: " << e.what() << "\n";
    return 1;
  }
  if (hooks.ready) hooks.ready(*window, *renderer);

  SdlInput input(engine.input());
  if (hooks.mouseOnUi) input.SetMouseOnUi(hooks.mouseOnUi);
  float cap = config.frameCap.value_or(window->vsync() ? 144.0f : 60.0f);
  int lastQuality = -1;
  bool glErrorReported = false;
  long frames = 0;
  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();

  auto save = [&](const std::string& path) {
    Vec2 px = window->pixelSize();
    int w = static_cast<int>(px.x), h = static_cast<int>(px.y);
    return WritePng(path, w, h, renderer->ReadPixels(w, h));
  };

  for (;;) {
    Uint64 frameStart = SDL_GetPerformanceCounter();
    Vec2 pixels = window->pixelSize();
    engine.input().SetScreenSize(pixels);
    input.SetWindowScale(window->windowSize(), pixels);

    bool quit = false, shotRequested = false;
    input.BeginEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) quit = true;
      if (e.type == SDL_WINDOWEVENT && LosesThePlayer(e.window.event)) {
        input.ReleaseAll();
        engine.input().NoteFocusLost();
      }
      if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        if (e.key.keysym.scancode == SDL_SCANCODE_F11) window->SetFullscreen(!window->fullscreen());
        if (e.key.keysym.scancode == SDL_SCANCODE_F12) shotRequested = true;
      }
      input.Handle(e);
    }
    input.EndEvents();
    if (quit) {
      // A screenshot run that never took its picture has not done its job.
      if (shotMode) {
        err << "rotorbus: the window was closed before the screenshot at " << shotAt << " s; nothing saved\n";
        return 1;
      }
      return 0;
    }

    if (hooks.qualityLevel && frames % kQualityPollFrames == 0) {
      int level = EffectiveQualityLevel(hooks.qualityLevel());
      if (level != lastQuality) {
        RenderSettings::current().ApplyQualityLevel(level);
        lastQuality = level;
      }
    }

    Uint64 now = SDL_GetPerformanceCounter();
    float dt = shotMode ? kShotFrameTime : static_cast<float>(now - last) / static_cast<float>(frequency);
    last = now;
    std::optional<int> stop = hooks.step(dt);
    ++frames;

    pixels = window->pixelSize();
    const UiDrawList* ui = hooks.ui ? hooks.ui() : nullptr;
    try {
      renderer->RenderFrame(engine.activeScene(), ui, static_cast<int>(pixels.x), static_cast<int>(pixels.y),
                            engine.clock().time);
    } catch (const GlError& ex) {
      err << "rotorbus: " << ex.what() << "\n";
      return 1;
    }
    if (renderer->stats().glError != 0 && !glErrorReported) {
      // Said once: a driver that dislikes something says so every frame.
      err << "rotorbus: OpenGL reported error 0x" << std::hex << renderer->stats().glError << std::dec
          << " while drawing frame " << frames << "\n";
      glErrorReported = true;
    }

    bool shotDue = shotMode && engine.clock().unscaledTime + 1e-6 >= static_cast<double>(shotAt);
    if (shotMode && (shotDue || stop)) {
      if (!shotDue)
        err << "rotorbus: the run ended at " << engine.clock().unscaledTime << " s, before --at " << shotAt
            << "; saving its last frame\n";
      if (std::string why = save(config.screenshotPath); !why.empty()) {
        err << "rotorbus: " << why << "\n";
        return 1;
      }
      out << "screenshot saved to " << config.screenshotPath << " at " << engine.clock().unscaledTime << " s\n";
      return stop ? *stop : 0;
    }
    if (shotRequested && !config.screenshotFolder.empty()) {
      std::string path = NextScreenshotPath(config.screenshotFolder);
      if (std::string why = save(path); !why.empty()) err << "rotorbus: " << why << "\n";
      else out << "screenshot saved to " << path << "\n";
    }
    window->Swap();
    if (stop) return *stop;

    if (!shotMode && cap > 0.0f) {
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / static_cast<double>(frequency);
      double budget = 1.0 / static_cast<double>(cap);
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }
}

}  // namespace rb::gl
