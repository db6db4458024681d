/*
 * Serves small requests from one free list per block size, and carves a new block from a slab when
 * the list is empty. Each block carries its class in a header, which is how Free finds the right
 * list or returns a large block to the heap. The lists and the slab position are shared between
 * threads under gLock.
 */
#include "platform/core/BlockPool.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace rb::block_pool {

namespace {

// Block sizes, header included; larger requests go straight to malloc.
constexpr size_t kClassSizes[] = {48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096};
constexpr uint32_t kClassCount = sizeof(kClassSizes) / sizeof(kClassSizes[0]);
constexpr uint32_t kLarge = kClassCount;
constexpr size_t kSlabSize = 64 * 1024;

// Before every block: its class, padded to keep the payload 16-byte aligned.
struct alignas(16) Header {
  uint32_t sizeClass;
};
static_assert(sizeof(Header) == 16);

// Overlays the block's own header while it is free, so sizeClass is overwritten and Allocate has
// to set it again.
struct FreeBlock {
  FreeBlock* next;
};

std::mutex gLock;
FreeBlock* gFree[kClassCount] = {};
char* gSlab = nullptr;  // where the current slab's next block starts
size_t gSlabLeft = 0;

uint32_t ClassOf(size_t bytes) {
  for (uint32_t c = 0; c < kClassCount; ++c)
    if (kClassSizes[c] >= bytes) return c;
  return kLarge;
}

}  // namespace

void* Allocate(size_t size) {
  // A request of 100 bytes needs 116 and takes a 128-byte block.
  size_t bytes = size + sizeof(Header);
  uint32_t c = ClassOf(bytes);
  Header* h = nullptr;
  if (c == kLarge) {
    // The size is rounded up to a multiple of the alignment: 5016 becomes 5024.
    h = static_cast<Header*>(std::aligned_alloc(16, (bytes + 15) & ~size_t{15}));
    if (!h) return nullptr;
  } else {
    std::lock_guard<std::mutex> lock(gLock);
    if (FreeBlock* b = gFree[c]) {
      gFree[c] = b->next;
      h = reinterpret_cast<Header*>(b);
    } else {
      // What is left of the old slab is given up when it cannot hold this class.
      if (gSlabLeft < kClassSizes[c]) {
        gSlab = static_cast<char*>(std::aligned_alloc(16, kSlabSize));  // slabs are kept for good
        if (!gSlab) return nullptr;
        gSlabLeft = kSlabSize;
      }
      h = reinterpret_cast<Header*>(gSlab);
      gSlab += kClassSizes[c];
      gSlabLeft -= kClassSizes[c];
    }
  }
  h->sizeClass = c;
  return h + 1;
}

void Free(void* p) {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  uint32_t c = h->sizeClass;
  if (c == kLarge) {
    std::free(h);
    return;
  }
  std::lock_guard<std::mutex> lock(gLock);
  auto* b = reinterpret_cast<FreeBlock*>(h);
  b->next = gFree[c];
  gFree[c] = b;
}

}  // namespace rb::block_pool
