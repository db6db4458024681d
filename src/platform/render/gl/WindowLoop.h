#pragma once
// The windowed frame loop, independent of how the app owns its session: opens
// the window, feeds the input, steps one frame per displayed frame, draws the
// active scene and the UI, and presents.
//   F11 toggles fullscreen, F12 saves a PNG into the screenshot folder.
//   With a screenshot path the run uses a fixed 1/60 s frame (so the picture
//   at T is the same on a fast and a slow machine), saves the first frame
//   whose unscaled clock reaches T and ends.
//   Without one, frames take their real time, with vsync and a frame cap.
//   The game steps each frame's whole real time in fixed physics steps (up to
//   kMaxStepsPerFrame), so a slow frame does not slow the game, and bodies
//   are drawn between their last two steps (Engine::SetPresentPoses).

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/render/gl/GlWindow.h"

namespace rb {
class Engine;
class UiDrawList;
struct UiView;
}  // namespace rb

namespace rb::gl {

class GlRenderer;

struct WindowLoopConfig {
  WindowSettings window;
  std::string screenshotPath;         // save a frame here and stop
  std::optional<float> screenshotAt;  // unscaled seconds after the start (0 when not given)
  std::string screenshotFolder;       // where F12 shots go ("" disables F12)
  // Frames per second at most; 0: no cap. Unset: 144 with vsync (which
  // usually holds the rate to the display's own first), 60 without.
  std::optional<float> frameCap;
};

struct WindowLoopHooks {
  // Runs one frame of realDeltaSeconds; returns an exit code to stop the run,
  // or nothing to go on. Required.
  std::function<std::optional<int>(float realDeltaSeconds)> step;
  // The UI to draw over the 3D view this frame (may be empty or return null).
  std::function<const UiDrawList*()> ui;
  // The stored graphics-quality level, polled a few times a second; values 1
  // to 3 are applied to RenderSettings. May be empty.
  std::function<int()> qualityLevel;
  // True while the mouse's press went to a UI widget: its drag then moves the
  // widget, not the view ("Mouse X"). May be empty.
  std::function<bool()> mouseOnUi;
  // Called once the window and the renderer exist (benchmarks, tests).
  std::function<void(GlWindow&, GlRenderer&)> ready;
};

// Returns the process exit code: 0 when the run ended normally (the window
// was closed, the screenshot was saved or the step stopped with 0), 1 when
// the window or the GL context could not be made, the screenshot could not
// be written or the window was closed before it was taken, 2 when the
// display cannot be opened and for an unusable screenshot path (both found
// before the run's first frame). Messages go to err, one line each, naming the file or the cause.
int RunWindowLoop(Engine& engine, const WindowLoopConfig& config, const WindowLoopHooks& hooks, std::ostream& out,
                  std::ostream& err);

// Fills the camera part of a UI view from the active scene's main camera, so
// world-space canvases (health bars) know where they are on screen.
void FillUiViewFromMainCamera(UiView& view);

// The level the renderer uses for a stored graphics-quality value: 1 to 3 as
// they are; anything else (never chosen, damaged) gets the top level.
int EffectiveQualityLevel(int stored);

}  // namespace rb::gl
