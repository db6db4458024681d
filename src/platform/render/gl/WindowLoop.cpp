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

namespace {

// One run of the window: what the loop keeps from frame to frame. The steps
// of a frame, in order: events, the quality setting, the game's step of the
// frame's real time, drawing, screenshots, presenting, the frame cap.
class WindowRun {
 public:
  WindowRun(Engine& engine, const WindowLoopConfig& config, const WindowLoopHooks& hooks, std::ostream& out,
            std::ostream& err)
      : engine_(engine), config_(config), hooks_(hooks), out_(out), err_(err) {}
  ~WindowRun() {
    engine_.SetPresentPoses(false);
    engine_.scenes().SetRealTimeFrames(false);
  }

  // Checks the screenshot path and opens the window and the renderer; an
  // exit code when that fails.
  std::optional<int> Open();
  // One displayed frame; an exit code ends the run.
  std::optional<int> Frame();

 private:
  // False when the window was closed.
  bool PollEvents(bool& shotRequested);
  void ApplyQuality();
  // Real seconds since the last frame (a fixed 1/60 s when taking a screenshot).
  float FrameTime();
  std::optional<int> Draw();
  std::optional<int> Screenshots(bool shotRequested, const std::optional<int>& stop);
  void WaitForFrameCap(Uint64 frameStart);
  std::string Save(const std::string& path);

  Engine& engine_;
  const WindowLoopConfig& config_;
  const WindowLoopHooks& hooks_;
  std::ostream& out_;
  std::ostream& err_;
  bool shotMode_ = false;
  float shotAt_ = 0.0f;
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<SdlInput> input_;
  float cap_ = 0.0f;
  int lastQuality_ = -1;
  bool glErrorReported_ = false;
  long frames_ = 0;
  Uint64 frequency_ = 0;
  Uint64 last_ = 0;
};

std::optional<int> WindowRun::Open() {
  shotMode_ = !config_.screenshotPath.empty();
  shotAt_ = std::max(config_.screenshotAt.value_or(0.0f), 0.0f);
  if (shotMode_) {
    if (std::string why = CheckWritablePath(config_.screenshotPath); !why.empty()) {
      err_ << "rotorbus: --screenshot: " << why << "\n";
      return 2;
    }
  }
  try {
    window_ = std::make_unique<GlWindow>(config_.window);
    renderer_ = std::make_unique<GlRenderer>();
  } catch (const DisplayError& e) {
    err_ << "rotorbus: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    err_ << "rotorbus: " << e.what() << "\n";
    return 1;
  }
  if (hooks_.ready) hooks_.ready(*window_, *renderer_);
  input_ = std::make_unique<SdlInput>(engine_.input());
  if (hooks_.mouseOnUi) input_->SetMouseOnUi(hooks_.mouseOnUi);
  cap_ = config_.frameCap.value_or(window_->vsync() ? 144.0f : 60.0f);
  // Physics moves in 0.02 s steps: each frame is drawn between the last two.
  engine_.SetPresentPoses(true);
  // Loads build on workers while frames go on, unless the run must reach
  // each scene at a fixed frame (a timed screenshot).
  engine_.scenes().SetRealTimeFrames(!shotMode_);
  frequency_ = SDL_GetPerformanceFrequency();
  last_ = SDL_GetPerformanceCounter();
  return std::nullopt;
}

std::optional<int> WindowRun::Frame() {
  Uint64 frameStart = SDL_GetPerformanceCounter();
  bool shotRequested = false;
  if (!PollEvents(shotRequested)) {
    // A screenshot run that never took its picture has not done its job.
    if (shotMode_) {
      err_ << "rotorbus: the window was closed before the screenshot at " << shotAt_ << " s; nothing saved\n";
      return 1;
    }
    return 0;
  }
  ApplyQuality();
  // The game gets the frame's whole real time: however slowly this frame
  // was drawn, the engine catches the simulation up in fixed steps (up to
  // kMaxStepsPerFrame of them), so the window never slows the game.
  std::optional<int> stop = hooks_.step(FrameTime());
  ++frames_;
  if (std::optional<int> failed = Draw()) return failed;
  if (std::optional<int> done = Screenshots(shotRequested, stop)) return done;
  window_->Swap();
  if (stop) return *stop;
  WaitForFrameCap(frameStart);
  return std::nullopt;
}

bool WindowRun::PollEvents(bool& shotRequested) {
  Vec2 pixels = window_->pixelSize();
  engine_.input().SetScreenSize(pixels);
  input_->SetWindowScale(window_->windowSize(), pixels);
  bool quit = false;
  input_->BeginEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit = true;
    if (e.type == SDL_WINDOWEVENT && LosesThePlayer(e.window.event)) {
      input_->ReleaseAll();
      engine_.input().NoteFocusLost();
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      if (e.key.keysym.scancode == SDL_SCANCODE_F11) window_->SetFullscreen(!window_->fullscreen());
      if (e.key.keysym.scancode == SDL_SCANCODE_F12) shotRequested = true;
    }
    input_->Handle(e);
  }
  input_->EndEvents();
  return !quit;
}

void WindowRun::ApplyQuality() {
  if (!hooks_.qualityLevel || frames_ % kQualityPollFrames != 0) return;
  int level = EffectiveQualityLevel(hooks_.qualityLevel());
  if (level == lastQuality_) return;
  RenderSettings::current().ApplyQualityLevel(level);
  lastQuality_ = level;
}

float WindowRun::FrameTime() {
  Uint64 now = SDL_GetPerformanceCounter();
  float real = static_cast<float>(now - last_) / static_cast<float>(frequency_);
  last_ = now;
  return shotMode_ ? kShotFrameTime : real;
}

std::optional<int> WindowRun::Draw() {
  Vec2 pixels = window_->pixelSize();
  const UiDrawList* ui = hooks_.ui ? hooks_.ui() : nullptr;
  try {
    renderer_->RenderFrame(engine_.activeScene(), ui, static_cast<int>(pixels.x), static_cast<int>(pixels.y),
                           engine_.clock().time);
  } catch (const GlError& ex) {
    err_ << "rotorbus: " << ex.what() << "\n";
    return 1;
  }
  if (renderer_->stats().glError != 0 && !glErrorReported_) {
    // Said once: a driver that dislikes something says so every frame.
    err_ << "rotorbus: OpenGL reported error 0x" << std::hex << renderer_->stats().glError << std::dec
         << " while drawing frame " << frames_ << "\n";
    glErrorReported_ = true;
  }
  return std::nullopt;
}

std::optional<int> WindowRun::Screenshots(bool shotRequested, const std::optional<int>& stop) {
  bool shotDue = shotMode_ && engine_.clock().unscaledTime + 1e-6 >= static_cast<double>(shotAt_);
  if (shotMode_ && (shotDue || stop)) {
    if (!shotDue)
      err_ << "rotorbus: the run ended at " << engine_.clock().unscaledTime << " s, before --at " << shotAt_
           << "; saving its last frame\n";
    if (std::string why = Save(config_.screenshotPath); !why.empty()) {
      err_ << "rotorbus: " << why << "\n";
      return 1;
    }
    out_ << "screenshot saved to " << config_.screenshotPath << " at " << engine_.clock().unscaledTime << " s\n";
    return stop ? *stop : 0;
  }
  if (shotRequested && !config_.screenshotFolder.empty()) {
    std::string path = NextScreenshotPath(config_.screenshotFolder);
    if (std::string why = Save(path); !why.empty())
      err_ << "rotorbus: " << why << "\n";
    else
      out_ << "screenshot saved to " << path << "\n";
  }
  return std::nullopt;
}

void WindowRun::WaitForFrameCap(Uint64 frameStart) {
  if (shotMode_ || cap_ <= 0.0f) return;
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / static_cast<double>(frequency_);
  double budget = 1.0 / static_cast<double>(cap_);
  if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
}

std::string WindowRun::Save(const std::string& path) {
  Vec2 px = window_->pixelSize();
  int w = static_cast<int>(px.x), h = static_cast<int>(px.y);
  return WritePng(path, w, h, renderer_->ReadPixels(w, h));
}

}  // namespace

int RunWindowLoop(Engine& engine, const WindowLoopConfig& config, const WindowLoopHooks& hooks, std::ostream& out,
                  std::ostream& err) {
  WindowRun run(engine, config, hooks, out, err);
  if (std::optional<int> failed = run.Open()) return *failed;
  for (;;)
    if (std::optional<int> code = run.Frame()) return *code;
}

}  // namespace rb::gl
