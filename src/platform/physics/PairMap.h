#pragma once
// Private to the physics library: the collider pairs that touched at the last
// step, in an open-addressing table. Pairs come and go every step (shots in
// zones, wheels on kerbs); a node-based map would allocate for each, this
// table only when it grows past its largest size so far.

#include <cstdint>
#include <functional>
#include <vector>

namespace rb {
class Collider;
}

namespace rb::physics_detail {

// A pair of colliders, the lower address first.
struct PairKey {
  const Collider* a;
  const Collider* b;
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};
inline PairKey MakeKey(const Collider* x, const Collider* y) {
  return std::less<const Collider*>()(x, y) ? PairKey{x, y} : PairKey{y, x};
}

// A pair that touched at the last step it was seen.
struct PairState {
  uint32_t serialA = 0, serialB = 0;
  long seen = 0;
  bool trigger = false;
};

class PairMap {
 public:
  struct Slot {
    PairKey key{nullptr, nullptr};
    PairState state;
    enum : uint8_t { kEmpty, kUsed, kGone } mark = kEmpty;
  };

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The pair's state, or null.
  PairState* Find(const PairKey& key);
  // Adds a pair that is not there yet.
  PairState& Add(const PairKey& key, const PairState& state);
  void Erase(const PairKey& key);
  void Reserve(size_t pairs);

  // Calls keep(key, state) for every pair and drops those it returns false
  // for. The order is the table's: sort what must come out in order.
  template <class Keep>
  void Filter(Keep&& keep) {
    for (Slot& s : slots_) {
      if (s.mark != Slot::kUsed || keep(s.key, s.state)) continue;
      s.mark = Slot::kGone;
      --count_;
      ++gone_;
    }
  }

 private:
  size_t IndexOf(const PairKey& key) const;
  void Rehash(size_t capacity);

  std::vector<Slot> slots_;
  std::vector<Slot> spare_;  // the other table of a rehash, kept for its room
  size_t count_ = 0;
  size_t gone_ = 0;  // slots of erased pairs, until the next rehash
};

}  // namespace rb::physics_detail
