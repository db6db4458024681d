#pragma once
// Counts the heap allocations made on the calling thread while a
// CountAllocations is alive: a benchmark puts one round its steady frames to
// show that they allocate nothing. Link bench/common/AllocationCounter.cpp
// into the benchmark program (it replaces the global operator new).

#include <cstdint>

namespace rb::bench {

class CountAllocations {
 public:
  CountAllocations();
  ~CountAllocations();
  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;
  // Allocations since this counter started.
  uint64_t count() const;

 private:
  uint64_t start_;
  bool outer_;
};

}  // namespace rb::bench
