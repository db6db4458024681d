#pragma once
// Facts about the device and the few things the game asks of it.

#include <string>
#include <string_view>

namespace rb {

// What draws the frames, once a window has found out: a software rasteriser
// (the CPU does the GPU's work) or a graphics card. Unknown headless.
enum class GraphicsRenderer { Unknown, Software, Hardware };

class Device {
 public:
  static GraphicsRenderer graphicsRenderer();
  static void SetGraphicsRenderer(GraphicsRenderer renderer);
  // Total system memory in megabytes. Tests may override it.
  static int SystemMemoryMB();
  static void OverrideSystemMemoryMB(int mb);  // <= 0 removes the override
  static void SetKeepScreenAwake(bool awake);
  static bool keepScreenAwake();
  // Asks the main loop to end after this frame.
  static void Quit();
  static bool quitRequested();
  static void ClearQuit();
  // Opens an http(s) address with the desktop's handler, never through a shell.
  // Returns false (and opens nothing) for any other kind of address.
  static bool OpenURL(std::string_view url);

  // Whether url is an address OpenURL accepts: http:// or https:// (any case),
  // a host, and no spaces or control characters.
  static bool IsOpenableURL(std::string_view url);
  // Windowed runs hand accepted addresses to the desktop; headless runs and
  // tests (the default) only remember them.
  static void SetOpensURLsOnDesktop(bool desktop);
  // The last address OpenURL accepted, empty if none.
  static const std::string& lastOpenedURL();
};

}  // namespace rb
