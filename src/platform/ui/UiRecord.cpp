/*
 * Keeps one shared log of widget events, stamping each with the engine's frame count as it arrives
 * and counting them later by kind and path ending.
 */
#include "platform/ui/UiRecord.h"

#include "platform/core/BoundedRecord.h"
#include "platform/core/Engine.h"

namespace rb {

UiRecord& UiRecord::Get() {
  static UiRecord record;
  return record;
}

void UiRecord::Add(UiRecordEntry::Kind kind, std::string path, float value) {
  long frame = Engine::HasCurrent() ? Engine::Current().clock().frameCount : 0;
  AppendBounded(entries_, {kind, std::move(path), value, frame}, kCapacity);
}

int UiRecord::Count(UiRecordEntry::Kind kind, std::string_view pathSuffix) const {
  int n = 0;
  // The length test must come first: for a path shorter than the suffix, the unsigned subtraction
  // would wrap.
  for (auto& e : entries_)
    if (e.kind == kind && e.path.size() >= pathSuffix.size() &&
        e.path.compare(e.path.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix) == 0)
      ++n;
  return n;
}

}  // namespace rb
