// rotorbus: the game. See `rotorbus --help` for the flags.

#include <iostream>

#include "bot/AutoplayMode.h"
#include "platform/app/App.h"
#include "scenes/BuildList.h"
#include "scenes/GameExtensions.h"

int main(int argc, char** argv) {
  // Extensions (options, status fields, run modes) register before the
  // command line is read, so their flags are known to it.
  rb::RegisterGameExtensions();
  rb::RegisterAutoplay();
  return rb::RunApp(argc, argv, rb::MakeBuildList(), std::cout, std::cerr);
}
