#pragma once
// Private to the physics library: Bullet's memory. Everything Bullet allocates
// (bodies, shapes, tree nodes, contact algorithms) comes from size-class pools
// that keep freed blocks for the next request, so objects joining and leaving
// the world every frame (pooled shots, zones switched on and off) cost no heap
// allocation once the pools have grown to the fight's size. Installed before
// main, ahead of any Bullet allocation.

namespace rb::physics_detail {

void InstallBulletMemory();

}  // namespace rb::physics_detail
