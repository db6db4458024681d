// The containers that let a steady frame allocate nothing: the ring buffer
// keeps its order through wrap-around and growth, the block pool hands a
// freed block out again.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/RingBuffer.h"

namespace rb {
namespace {

std::vector<int> Contents(const RingBuffer<int>& ring) {
  std::vector<int> out;
  for (int v : ring) out.push_back(v);
  return out;
}

TEST(RingBufferTest, KeepsOrderThroughWrapAroundAndGrowth) {
  RingBuffer<int> ring;
  for (int i = 0; i < 6; ++i) ring.push_back(i);
  for (int i = 0; i < 4; ++i) ring.pop_front();    // the head walks on
  for (int i = 6; i < 12; ++i) ring.push_back(i);  // wraps round, then grows
  EXPECT_EQ(Contents(ring), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(ring.front(), 4);
  EXPECT_EQ(ring.back(), 11);
  ring.push_slot() = 12;
  EXPECT_EQ(ring.size(), 9u);
  EXPECT_EQ(ring.back(), 12);
  ring.clear();
  EXPECT_TRUE(ring.empty());
}

TEST(BlockPoolTest, AFreedBlockIsHandedOutAgainAligned) {
  for (size_t size : {1u, 40u, 200u, 4000u}) {
    void* a = block_pool::Allocate(size);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u) << size;
    block_pool::Free(a);
    void* b = block_pool::Allocate(size);
    EXPECT_EQ(a, b) << size << ": the same block comes back";
    block_pool::Free(b);
  }
  void* large = block_pool::Allocate(1 << 20);  // past the pools: the heap's
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % 16, 0u);
  block_pool::Free(large);
  block_pool::Free(nullptr);
}

}  // namespace
}  // namespace rb
