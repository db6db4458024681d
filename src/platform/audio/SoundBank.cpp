#include "platform/audio/SoundBank.h"

#include <future>
#include <map>
#include <memory>
#include <mutex>

#include "platform/audio/SoundRecipes.h"

namespace rb {

namespace {

using sounds::Recipe;

const std::vector<Recipe>& AllRecipes() {
  static const std::vector<Recipe> all = [] {
    std::vector<Recipe> out = sounds::EffectRecipes();
    for (const Recipe& r : sounds::MusicRecipes()) out.push_back(r);
    return out;
  }();
  return all;
}

const Recipe* Find(std::string_view name) {
  for (const Recipe& r : AllRecipes())
    if (name == r.name) return &r;
  return nullptr;
}

// Every clip of the bank from the first request on, each with the job making
// it. The jobs hold the clips they fill; a job still running when the
// process ends is waited for by its future.
struct Bank {
  std::once_flag started;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
  std::vector<std::shared_future<void>> jobs;
};

Bank& TheBank() {
  static Bank bank;
  return bank;
}

void Start(Bank& bank) {
  std::call_once(bank.started, [&bank] {
    for (const Recipe& r : AllRecipes()) {
      auto clip = std::make_shared<AudioClip>(r.name, SoundBank::kSampleRate);
      bank.clips.emplace(r.name, clip);
      // A worker per clip: the effects are ready within milliseconds, each
      // music a couple of hundred later. A recipe that fails leaves a silent
      // clip rather than one that is waited for for ever.
      bank.jobs.push_back(std::async(std::launch::async, [clip, make = r.make] {
                            try {
                              clip->Fill(make());
                            } catch (...) {
                              clip->Fill({});
                            }
                          }).share());
    }
  });
}

}  // namespace

void SoundBank::StartBuilding() { Start(TheBank()); }

AudioClipPtr SoundBank::Get(std::string_view name) {
  Bank& bank = TheBank();
  Start(bank);
  auto it = bank.clips.find(name);
  return it == bank.clips.end() ? nullptr : it->second;
}

void SoundBank::Preload() {
  Bank& bank = TheBank();
  Start(bank);
  for (const std::shared_future<void>& job : bank.jobs) job.wait();
}

AudioClipPtr SoundBank::Build(std::string_view name) {
  const Recipe* recipe = Find(name);
  if (!recipe) return nullptr;
  return std::make_shared<AudioClip>(recipe->name, recipe->make(), kSampleRate);
}

const std::vector<std::string>& SoundBank::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& r : AllRecipes()) out.emplace_back(r.name);
    return out;
  }();
  return names;
}

}  // namespace rb
