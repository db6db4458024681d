#include "platform/audio/SoundBank.h"

#include <future>
#include <map>
#include <memory>
#include <mutex>

namespace rb {

namespace {

// Every recipe, and from the start on every clip with the job making it. The
// jobs hold the clips they fill; a job still running when the process ends
// is waited for by its future.
struct Bank {
  std::mutex mutex;
  bool started = false;
  std::vector<SoundRecipe> recipes;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
  std::vector<std::shared_future<void>> jobs;
};

Bank& TheBank() {
  static Bank bank;
  return bank;
}

const SoundRecipe* Find(const Bank& bank, std::string_view name) {
  for (const SoundRecipe& r : bank.recipes)
    if (name == r.name) return &r;
  return nullptr;
}

// A worker per clip: short effects are ready within milliseconds, a music
// loop a couple of hundred later. A recipe that fails leaves a silent clip
// rather than one that is waited for for ever. Called with the lock held.
void StartJob(Bank& bank, const SoundRecipe& r) {
  auto clip = std::make_shared<AudioClip>(r.name, SoundBank::kSampleRate);
  bank.clips.emplace(r.name, clip);
  bank.jobs.push_back(std::async(std::launch::async, [clip, make = r.make] {
                        try {
                          clip->Fill(make());
                        } catch (...) {
                          clip->Fill({});
                        }
                      }).share());
}

void StartLocked(Bank& bank) {
  if (bank.started) return;
  bank.started = true;
  for (const SoundRecipe& r : bank.recipes) StartJob(bank, r);
}

}  // namespace

void SoundBank::AddRecipes(const std::vector<SoundRecipe>& recipes) {
  Bank& bank = TheBank();
  std::lock_guard lock(bank.mutex);
  for (const SoundRecipe& r : recipes) {
    if (!r.make || Find(bank, r.name)) continue;
    bank.recipes.push_back(r);
    if (bank.started) StartJob(bank, r);
  }
}

void SoundBank::StartBuilding() {
  Bank& bank = TheBank();
  std::lock_guard lock(bank.mutex);
  StartLocked(bank);
}

AudioClipPtr SoundBank::Get(std::string_view name) {
  Bank& bank = TheBank();
  std::lock_guard lock(bank.mutex);
  StartLocked(bank);
  auto it = bank.clips.find(name);
  return it == bank.clips.end() ? nullptr : it->second;
}

void SoundBank::Preload() {
  Bank& bank = TheBank();
  std::vector<std::shared_future<void>> jobs;
  {
    std::lock_guard lock(bank.mutex);
    StartLocked(bank);
    jobs = bank.jobs;
  }
  for (const std::shared_future<void>& job : jobs) job.wait();
}

AudioClipPtr SoundBank::Build(std::string_view name) {
  SoundRecipe recipe{};
  {
    Bank& bank = TheBank();
    std::lock_guard lock(bank.mutex);
    const SoundRecipe* found = Find(bank, name);
    if (!found) return nullptr;
    recipe = *found;
  }
  return std::make_shared<AudioClip>(recipe.name, recipe.make(), kSampleRate);
}

std::vector<std::string> SoundBank::Names() {
  Bank& bank = TheBank();
  std::lock_guard lock(bank.mutex);
  std::vector<std::string> names;
  for (const SoundRecipe& r : bank.recipes) names.emplace_back(r.name);
  return names;
}

}  // namespace rb
