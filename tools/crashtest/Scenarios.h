#pragma once
// The moments the player gains or spends something, each as a headless run
// of the game from a known store: what the store holds before, what it must
// hold after, and the run's arguments.
//
//   purchase  the bus garage buys a bus: cash down by its price, the bus owned
//   win       a one-stage mission is won: reward, next level, marks
//   boot      the first launch writes its defaults into an empty folder

#include <random>
#include <string>
#include <vector>

#include "StoreState.h"

namespace rb::crashtest {

struct Trial {
  std::string scenario;
  Values before, after;
  std::vector<std::string> args;  // after the game binary; the folder is appended
  // A line the run writes to stderr when the store refused its write.
  std::string refusedMessage = "could not save";
  // For the purchase: the script's last line clicks the error dialog's OK, so
  // the run exits 0 only when the player was told.
  bool toldByExitCode = false;
};

// Writes the level file and scripts the trials use into workFolder.
void PrepareFiles(const std::string& workFolder, const std::string& sourceFolder);

// One trial of a scenario, drawn with rng (which bus, how much cash).
Trial MakeTrial(const std::string& scenario, const std::string& workFolder, std::mt19937& rng);

const std::vector<std::string>& ScenarioNames();

}  // namespace rb::crashtest
