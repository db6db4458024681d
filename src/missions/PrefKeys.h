#pragma once
// Every preference key the game stores, in one place. Values are integers; a key
// never written reads 0. Composed keys are a prefix plus a decimal index with no
// separator and no leading zeros: Prefs::Key(pref::kBusUnlocked, 3) is "BusUnlocked3".

namespace rb::pref {

inline constexpr const char* kFirstRun = "FirstRun";              // nonzero once defaults are written
inline constexpr const char* kCash = "Cash";                      // the player's cash
inline constexpr const char* kLevelsUnlocked = "LevelsUnlocked";  // highest level offered, 1..51
inline constexpr const char* kCurrentLevel = "CurrentLevel";      // level to play next, 1..50
inline constexpr const char* kSelectedMode = "SelectedMode";      // 1 progression, anything else free
inline constexpr const char* kBusUnlocked = "BusUnlocked";        // + shop number 1..9
inline constexpr const char* kSuitUnlocked = "SuitUnlocked";      // + shop number 1..6
inline constexpr const char* kCurrentBus = "CurrentBus";
inline constexpr const char* kCurrentSuit = "CurrentSuit";
inline constexpr const char* kSFXPlayerActive = "SFXPlayerActive";
inline constexpr const char* kBGMPlayerActive = "BGMPlayerActive";
inline constexpr const char* kTruckController = "TruckController";
inline constexpr const char* kGraphicsQuality = "GraphicsQuality";  // 1..3

// "SelectedMode" value of the level progression mode.
inline constexpr int kProgressionMode = 1;
// "CurrentLevel" of the last mission; winning it stores "LevelsUnlocked" 51.
inline constexpr int kLastLevel = 50;

}  // namespace rb::pref
