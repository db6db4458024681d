/*
 * Hands out table slots to objects and takes them back, raising the generation so that older
 * handles stop resolving.
 */
#include "platform/core/Ref.h"

namespace rb {

HandleTable& HandleTable::Get() {
  static HandleTable table;
  return table;
}

HandleTable::Handle HandleTable::Register(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  return {index, slots_[index].generation};
}

void HandleTable::Invalidate(Handle handle) {
  if (handle.index >= slots_.size()) return;
  Slot& s = slots_[handle.index];
  // A repeated call stops here, so no index enters the free list twice.
  if (s.generation != handle.generation) return;
  s.object = nullptr;
  // Generation 0 means null, so a wrapped counter restarts at 1.
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(handle.index);
}

}  // namespace rb
