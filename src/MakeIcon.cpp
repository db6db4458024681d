// rotorbus-icon SIZE FILE.png: draws the game's icon with the menus' own art
// code and saves it. The build runs it to make the desktop launcher's icon.
#include <cstdlib>
#include <iostream>
#include <string>

#include "menus/MenuArt.h"
#include "platform/core/Log.h"
#include "platform/render/gl/Screenshot.h"

int main(int argc, char** argv) {
  rb::LogRoute route("rotorbus-icon", rb::LogLevel::Info, rb::StreamLogSink(std::cerr));
  if (argc != 3) {
    rb::log::Error("usage: rotorbus-icon SIZE FILE.png");
    return 2;
  }
  int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    rb::log::Error(std::string("SIZE must be 16 to 1024 pixels, not \"") + argv[1] + "\"");
    return 2;
  }
  if (std::string error = rb::gl::WritePng(argv[2], size, size, rb::menu_art::AppIconPixels(size)); !error.empty()) {
    rb::log::Error(error);
    return 1;
  }
  return 0;
}
