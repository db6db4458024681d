/*
 * Stores pairs by linear probing in a table whose size is a power of two. Erasing leaves a mark,
 * so that probe runs passing through the slot still reach the keys behind it; a rehash clears the
 * marks. Pointers from Find and Add hold until the next rehash.
 */
#include "platform/physics/PairMap.h"

#include <bit>

namespace rb::physics_detail {

namespace {

size_t HashOf(const PairKey& k) {
  auto a = reinterpret_cast<uintptr_t>(k.a), b = reinterpret_cast<uintptr_t>(k.b);
  uint64_t h = (a >> 4) * 0x9e3779b97f4a7c15ull ^ (b >> 4) * 0xc2b2ae3d27d4eb4full;
  // The mask keeps just the low bits, so the high ones are folded down into them.
  return static_cast<size_t>(h ^ (h >> 29));
}

}  // namespace

// The slot of the key, or of the first free place on its probe run.
size_t PairMap::IndexOf(const PairKey& key) const {
  // Needs a table with at least one empty slot, or the loop would not end; Add rehashes before
  // calling, and Erase returns early when no pair is stored.
  size_t mask = slots_.size() - 1;
  size_t i = HashOf(key) & mask;
  size_t firstGone = SIZE_MAX;
  for (;;) {
    const Slot& s = slots_[i];
    if (s.mark == Slot::kEmpty) return firstGone != SIZE_MAX ? firstGone : i;
    if (s.mark == Slot::kUsed && s.key == key) return i;
    if (s.mark == Slot::kGone && firstGone == SIZE_MAX) firstGone = i;
    i = (i + 1) & mask;
  }
}

PairState* PairMap::Find(const PairKey& key) {
  if (count_ == 0) return nullptr;
  size_t mask = slots_.size() - 1;
  for (size_t i = HashOf(key) & mask;; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (s.mark == Slot::kEmpty) return nullptr;
    if (s.mark == Slot::kUsed && s.key == key) return &s.state;
  }
}

// With 16 slots and 8 taken, the ninth pair forces a rehash: to 32 slots if 5 or more are live,
// otherwise to 16 again, just to shed erased ones.
PairState& PairMap::Add(const PairKey& key, const PairState& state) {
  // At most half full, erased slots counted: probe runs stay short.
  if ((count_ + gone_ + 1) * 2 > slots_.size()) Rehash(count_ * 4 > slots_.size() ? slots_.size() * 2 : slots_.size());
  Slot& s = slots_[IndexOf(key)];
  if (s.mark == Slot::kGone) --gone_;
  s.key = key;
  s.state = state;
  s.mark = Slot::kUsed;
  ++count_;
  return s.state;
}

void PairMap::Erase(const PairKey& key) {
  if (count_ == 0) return;
  size_t i = IndexOf(key);
  Slot& s = slots_[i];
  if (s.mark != Slot::kUsed || !(s.key == key)) return;
  s.mark = Slot::kGone;
  --count_;
  ++gone_;
}

void PairMap::Reserve(size_t pairs) {
  // Room for 100 pairs asks for 202 slots and gets 256.
  size_t want = std::bit_ceil(pairs * 2 + 2);
  if (want > slots_.size()) Rehash(want);
}

void PairMap::Rehash(size_t capacity) {
  capacity = std::max<size_t>(capacity, 16);
  spare_.assign(capacity, Slot{});
  // The old table is now in spare_, to be copied from.
  spare_.swap(slots_);
  count_ = 0;
  gone_ = 0;
  for (const Slot& s : spare_)
    if (s.mark == Slot::kUsed) {
      Slot& to = slots_[IndexOf(s.key)];
      to = s;
      ++count_;
    }
}

}  // namespace rb::physics_detail
