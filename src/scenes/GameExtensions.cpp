#include "scenes/GameExtensions.h"

#include <algorithm>
#include <charconv>

#include "controls/GameControls.h"
#include "missions/PrefKeys.h"
#include "platform/app/AppError.h"
#include "platform/app/AppExtensions.h"
#include "platform/app/RunSession.h"
#include "platform/storage/Prefs.h"
#include "scenes/city/GameStatus.h"
#include "scenes/city/LevelFile.h"
#include "scenes/city/LevelMarks.h"
#include "sounds/GameSounds.h"

namespace rb {

namespace {

constexpr const char* kModeOption = "mode";
constexpr const char* kLevelOption = "level";
constexpr const char* kProgression = "progression";
constexpr const char* kFree = "free";
// "SelectedMode" of free mode, as the mode screen stores it.
constexpr int kFreeMode = 2;

std::string CheckMode(const std::string& text) {
  return text == kProgression || text == kFree ? "" : "must be progression or free, got \"" + text + "\"";
}

std::optional<int> ParseLevel(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

std::string CheckLevel(const std::string& text) {
  return ParseLevel(text) ? "" : "must be a level number from 1, got " + text;
}

// A level the level file does not define cannot start. Checked before the
// first scene, once --level-file has chosen the file; when the file itself
// does not load, the gameplay scene says why.
void RefuseUndefinedLevel(const RunSession& session) {
  std::optional<int> level = StartSelectionsOf(session.options()).level;
  int count = ShippedLevelCount();
  if (level && count > 0 && *level > count)
    throw AppError("--level: there is no level " + std::to_string(*level) + ": " + LevelFilePath() +
                       " defines levels 1 to " + std::to_string(count),
                   2);
}

void WriteIfDifferent(Prefs::Transaction& selections, const char* key, int value) {
  if (!Prefs::HasKey(key) || Prefs::GetInt(key) != value) selections.SetInt(key, value);
}

// Together, as the two screens' choices of one start.
void WriteStartSelections(const RunSession& session) {
  StartSelections wanted = StartSelectionsOf(session.options());
  Prefs::Transaction selections;
  if (wanted.mode) WriteIfDifferent(selections, pref::kSelectedMode, *wanted.mode);
  if (wanted.level) WriteIfDifferent(selections, pref::kCurrentLevel, *wanted.level);
  (void)selections.Commit();  // a refusal has been reported; the run goes on with what is stored
}

bool AlreadyRegistered() {
  const auto& options = RegisteredAppOptions();
  return std::any_of(options.begin(), options.end(), [](const AppOption& o) { return o.name == kModeOption; });
}

}  // namespace

StartSelections StartSelectionsOf(const AppOptions& options) {
  StartSelections out;
  if (auto it = options.extra.find(kModeOption); it != options.extra.end())
    out.mode = it->second == kProgression ? pref::kProgressionMode : kFreeMode;
  if (auto it = options.extra.find(kLevelOption); it != options.extra.end()) {
    out.level = ParseLevel(it->second);
    if (out.level && !out.mode) out.mode = pref::kProgressionMode;  // a level implies progression
  }
  return out;
}

void SelectMode(AppOptions& options, bool progression) {
  options.extra[kModeOption] = progression ? kProgression : kFree;
}
void SelectLevel(AppOptions& options, int level) { options.extra[kLevelOption] = std::to_string(level); }

void RegisterGameExtensions() {
  if (AlreadyRegistered()) return;
  // The bank starts on the game's sounds before the first scene asks for one.
  sounds::AddGameSounds();
  RegisterAppOption(
      {kModeOption, "Select the game mode first, as the mode screen would", false, CheckMode, "progression|free"});
  RegisterAppOption({kLevelOption, "Select the level first, as the level screen would (implies progression)", false,
                     CheckLevel, "N"});
  // As the menus would, before the first scene reads them; and once more after
  // it has woken, since a first launch's boot scene writes its defaults over them.
  RegisterSessionPrelude([](RunSession& session) {
    RefuseUndefinedLevel(session);
    WriteStartSelections(session);
  });
  // The player's keys and pad controls, before anything reads them.
  RegisterSessionPrelude([](RunSession& session) { controls::ApplyBindings(session.engine().input()); });
  RegisterLevelFileOption();
  RegisterSessionSetup(WriteStartSelections);
  // The graphics panel of the main menu stores the chosen level (1 to 3).
  RegisterQualityLevel([] { return Prefs::GetInt(pref::kGraphicsQuality); });
  RegisterGameStatusReporter();
}

}  // namespace rb
