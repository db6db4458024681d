#pragma once
// Blocks of a few sizes kept for reuse: a freed block waits for the next
// request of its size instead of going back to the heap. For things made and
// dropped every frame at a steady rate (Bullet's objects, routine frames): once
// the pools have grown to the game's busiest moment, making them costs no heap
// allocation. Blocks are 16-byte aligned; larger requests go to the heap.
// Safe to use from any thread.

#include <cstddef>

namespace rb::block_pool {

void* Allocate(size_t size);
// Takes any block Allocate gave (null is ignored).
void Free(void* block);

}  // namespace rb::block_pool
