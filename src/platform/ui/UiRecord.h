#pragma once
// What the widgets did, kept for tests and headless checks: every click that
// reached a button or toggle and every value notification of a toggle or a
// slider, with the widget's object path and the frame it happened in. A long
// session keeps the most recent kCapacity entries (a slider moved by the game
// every frame would otherwise grow it without end).

#include <string>
#include <string_view>
#include <vector>

namespace rb {

struct UiRecordEntry {
  enum class Kind { Click, ToggleChanged, SliderChanged };
  Kind kind;
  std::string path;    // the widget's object path, "Canvas/Panel/PlayButton"
  float value = 0.0f;  // toggle: 1 on / 0 off; slider: the new value
  long frame = 0;
};

class UiRecord {
 public:
  static constexpr size_t kCapacity = 20000;
  static UiRecord& Get();

  void Add(UiRecordEntry::Kind kind, std::string path, float value = 0.0f);
  void Clear() { entries_.clear(); }
  const std::vector<UiRecordEntry>& entries() const { return entries_; }
  // Entries of this kind whose path ends with pathSuffix ("" matches all).
  int Count(UiRecordEntry::Kind kind, std::string_view pathSuffix = "") const;

 private:
  std::vector<UiRecordEntry> entries_;
};

}  // namespace rb
