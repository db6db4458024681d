/*
 * Adapts the block pool to Bullet's allocator hook, as a pair so that blocks return to where they
 * came from.
 */
#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include "platform/core/BlockPool.h"

namespace rb::physics_detail {

namespace {
void* Allocate(size_t size) { return block_pool::Allocate(size); }
void Free(void* block) { block_pool::Free(block); }
}  // namespace

void InstallBulletMemory() { btAlignedAllocSetCustom(&Allocate, &Free); }

}  // namespace rb::physics_detail
