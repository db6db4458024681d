// The touching pairs' table: what is added is found, what is erased or
// filtered out is gone, through growth and many erasures.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/PairMap.h"

namespace rb::physics_detail {
namespace {

const Collider* At(int i) { return reinterpret_cast<const Collider*>(static_cast<uintptr_t>(0x1000 + 16 * i)); }

TEST(PairMapTest, FindsWhatWasAddedAndNothingElse) {
  PairMap map;
  for (int i = 0; i < 500; ++i) map.Add(MakeKey(At(i), At(i + 1)), PairState{0, 0, i, false});
  ASSERT_EQ(map.size(), 500u);
  for (int i = 0; i < 500; ++i) {
    PairState* s = map.Find(MakeKey(At(i + 1), At(i)));  // either order
    ASSERT_NE(s, nullptr) << i;
    EXPECT_EQ(s->seen, i);
  }
  EXPECT_EQ(map.Find(MakeKey(At(3), At(7))), nullptr);
  // Erase every other one, then keep only multiples of four.
  for (int i = 0; i < 500; i += 2) map.Erase(MakeKey(At(i), At(i + 1)));
  map.Filter([](const PairKey&, const PairState& s) { return s.seen % 4 != 1; });
  int left = 0;
  for (int i = 0; i < 500; ++i) {
    bool present = map.Find(MakeKey(At(i), At(i + 1))) != nullptr;
    EXPECT_EQ(present, i % 2 == 1 && i % 4 != 1) << i;
    left += present;
  }
  EXPECT_EQ(map.size(), static_cast<size_t>(left));
  // Erased slots are reused: a long churn keeps finding everything.
  for (int round = 0; round < 20; ++round)
    for (int i = 0; i < 100; ++i) {
      PairKey k = MakeKey(At(1000 + i), At(2000 + round));
      map.Add(k, PairState{});
      ASSERT_NE(map.Find(k), nullptr);
      map.Erase(k);
    }
  EXPECT_EQ(map.size(), static_cast<size_t>(left));
}

}  // namespace
}  // namespace rb::physics_detail
