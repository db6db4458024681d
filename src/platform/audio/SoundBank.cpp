#include "platform/audio/SoundBank.h"

#include <functional>
#include <future>
#include <map>
#include <mutex>

#include "platform/audio/SoundRecipes.h"

namespace rb {

namespace {

using Recipe = AudioClipPtr (*)();
const std::map<std::string, Recipe, std::less<>>& Recipes() {
  static const std::map<std::string, Recipe, std::less<>> recipes = {
      {"Click", &sounds::Click},           {"MachineGun", &sounds::MachineGun},
      {"Cannon", &sounds::Cannon},         {"Rocket", &sounds::Rocket},
      {"Explosion", &sounds::Explosion},   {"EngineLoop", &sounds::EngineLoop},
      {"RotorLoop", &sounds::RotorLoop},   {"Transformation", &sounds::Transformation},
      {"Footstep", &sounds::Footstep},     {"MenuMusic", &sounds::MenuMusic},
      {"MissionMusic", &sounds::MissionMusic},
      {"LowHealthWarning", &sounds::LowHealthWarning},
  };
  return recipes;
}

std::mutex gBankMutex;
std::map<std::string, AudioClipPtr, std::less<>> gBank;

}  // namespace

AudioClipPtr SoundBank::Get(std::string_view name) {
  auto recipe = Recipes().find(name);
  if (recipe == Recipes().end()) return nullptr;
  std::lock_guard lock(gBankMutex);
  auto it = gBank.find(name);
  if (it != gBank.end()) return it->second;
  AudioClipPtr clip = recipe->second();
  gBank.emplace(std::string(name), clip);
  return clip;
}

void SoundBank::Preload() {
  // The recipes share nothing but read-only tables, so they build side by
  // side; start-up waits for the longest one (a music loop), not the sum.
  std::vector<std::pair<std::string, std::future<AudioClipPtr>>> jobs;
  {
    std::lock_guard lock(gBankMutex);
    for (const auto& [name, recipe] : Recipes())
      if (!gBank.count(name)) jobs.emplace_back(name, std::async(std::launch::async, recipe));
  }
  for (auto& [name, job] : jobs) {
    AudioClipPtr clip = job.get();
    std::lock_guard lock(gBankMutex);
    gBank.emplace(name, std::move(clip));
  }
}

const std::vector<std::string>& SoundBank::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, recipe] : Recipes()) out.push_back(name);
    return out;
  }();
  return names;
}

}  // namespace rb
