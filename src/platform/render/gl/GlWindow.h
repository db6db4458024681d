#pragma once
// The game window: an SDL window with an OpenGL 3.3 core context, resizable,
// optionally fullscreen (desktop resolution), with vsync when the driver
// offers it.

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/math/Math.h"

struct SDL_Window;

namespace rb::gl {

class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The display itself could not be reached (DISPLAY names an X server that is
// not there), as opposed to a window or GL context the display refused.
class DisplayError : public WindowError {
 public:
  using WindowError::WindowError;
};

struct WindowSettings {
  std::string title = "Rotorbus";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool visible = true;
  // An OpenGL ES 3.0 context instead of desktop 3.3 core (phones, tablets;
  // the tests use it to hold the shaders to what ES accepts).
  bool gles = false;
};

class GlWindow {
 public:
  // Opens the window and makes its context current. Throws DisplayError when
  // the display cannot be opened (SDL's reason and the display's name), and
  // WindowError when it refuses the window or the GL 3.3 context. With
  // DISPLAY set (and no WAYLAND_DISPLAY) only X11 is tried, so a dead X
  // server is an error rather than a window drawn where nobody sees it;
  // SDL_VIDEODRIVER, when set, chooses as usual.
  explicit GlWindow(const WindowSettings& settings);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Size in pixels of the drawable area, and in window units (they differ on
  // high-DPI screens).
  Vec2 pixelSize() const;
  Vec2 windowSize() const;
  void Swap();
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  bool vsync() const { return vsync_; }
  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool vsync_ = false;
};

}  // namespace rb::gl
