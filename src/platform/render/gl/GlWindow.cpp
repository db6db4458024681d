/*
 * Opens an SDL window with an OpenGL context and owns both until destruction. The constructor
 * works in a fixed order (display, GL attributes, window, icon, context, swap interval), since
 * each step relies on the ones before it. When the window or the context fails, the constructor
 * releases what it already holds before throwing, because a destructor does not run for an object
 * whose constructor threw. The size queries, Swap and SetFullscreen then act on the stored window.
 */
#include "platform/render/gl/GlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace rb::gl {

namespace {

// The window icon, drawn here so no image file has to ship: a yellow bus seen
// from the side, with its rotor, on a rounded blue tile.
void SetIcon(SDL_Window* window) {
  constexpr int kSize = 64;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  auto* px = static_cast<Uint32*>(icon->pixels);
  // The pitch is in bytes and may include padding, so rows are stepped by it rather than by kSize.
  int stride = icon->pitch / 4;
  auto put = [&](int x, int y, Uint8 r, Uint8 g, Uint8 b) {
    px[y * stride + x] = SDL_MapRGBA(icon->format, r, g, b, 255);
  };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Rounded tile: corners outside a radius of 12 stay clear.
      int cx = std::clamp(x, 12, kSize - 13), cy = std::clamp(y, 12, kSize - 13);
      // Measures from the nearest point of the inner square 12 to 51. Pixel (0, 0) gives 144 + 144
      // = 288, over 144, so it is clear; (0, 30) gives exactly 144 and is filled.
      bool inside = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 12 * 12;
      px[y * stride + x] = inside ? SDL_MapRGBA(icon->format, 40, 110, 200, 255)
                                  : SDL_MapRGBA(icon->format, 0, 0, 0, 0);
      bool body = x >= 8 && x < 56 && y >= 20 && y < 44;
      bool window = body && y >= 24 && y < 32 && (x - 10) % 9 < 6 && x < 52;
      bool stripe = body && y >= 36 && y < 39;
      bool wheel = ((x - 18) * (x - 18) + (y - 45) * (y - 45) <= 25) ||
                   ((x - 46) * (x - 46) + (y - 45) * (y - 45) <= 25);
      bool rotor = (y >= 12 && y < 15 && x >= 12 && x < 52) || (y >= 15 && y < 20 && x >= 30 && x < 34);
      // Later layers overwrite earlier ones, so the body must come before its details: (18, 42)
      // lies in both body and wheel and ends up wheel-coloured.
      if (rotor) put(x, y, 30, 40, 70);
      if (body) put(x, y, 250, 205, 40);
      if (stripe) put(x, y, 225, 70, 40);
      if (window) put(x, y, 30, 40, 70);
      if (wheel) put(x, y, 25, 25, 30);
    }
  // SDL keeps its own copy of the icon, so the surface can be freed at once.
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// An empty variable counts as unset. The pointer belongs to the environment and must not be freed.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// SDL's own fallbacks (an off-screen driver among them) would let a run with
// a dead X server go on drawing into nothing: with only DISPLAY set, X11 it is.
void OpenDisplay() {
  const char* x11 = Env("DISPLAY");
  bool onlyX11 = x11 && !Env("WAYLAND_DISPLAY") && !Env("SDL_VIDEODRIVER");
  // The hint has to precede the initialisation below, which is where SDL picks its video driver.
  if (onlyX11) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    std::string why = SDL_GetError();
    std::string where = onlyX11 ? std::string("the X display \"") + x11 + "\" named by DISPLAY" : "a display";
    throw DisplayError("cannot open " + where + " (" + why +
                       "); start the display, or run without one with --headless");
  }
}

}  // namespace

GlWindow::GlWindow(const WindowSettings& settings) {
  OpenDisplay();
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // either.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, settings.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      settings.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(settings.width, 64), std::max(settings.height, 64), flags);
  if (!window_) {
    // The reason is copied first, as the cleanup calls may replace SDL's error text.
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    throw WindowError("cannot open a window: " + why);
  }
  SetIcon(window_);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    throw WindowError(std::string("cannot create an ") + (settings.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                      " context: " + why);
  }
  // The swap interval applies to the current context, so this comes before the vsync calls.
  SDL_GL_MakeCurrent(window_, context_);
  // Adaptive vsync where offered, plain vsync otherwise.
  vsync_ = settings.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  fullscreen_ = settings.fullscreen;
}

GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  // Matches the flags in OpenDisplay, because SDL counts initialisations per subsystem.
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

Vec2 GlWindow::pixelSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // At least one pixel each way, so an aspect ratio taken from it never divides by zero.
  return Vec2(static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1)));
}

Vec2 GlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return Vec2(static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1)));
}

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void GlWindow::SetFullscreen(bool on) {
  // The flag changes only when SDL reports success, so a refused switch leaves the previous state.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

}  // namespace rb::gl
