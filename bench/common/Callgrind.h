#pragma once
// Instruction counts for the benchmarks. Run a benchmark program under
//   valgrind --tool=callgrind --collect-atstart=no PROGRAM --benchmark_filter=...
// and only the code inside a MeasuredRegion is counted: the timed loops, not
// the scene loads and warm-ups round them. Outside valgrind this costs nothing.

#include <valgrind/callgrind.h>

namespace rb::bench {

class MeasuredRegion {
 public:
  MeasuredRegion() { CALLGRIND_TOGGLE_COLLECT; }
  ~MeasuredRegion() { CALLGRIND_TOGGLE_COLLECT; }
  MeasuredRegion(const MeasuredRegion&) = delete;
  MeasuredRegion& operator=(const MeasuredRegion&) = delete;
};

}  // namespace rb::bench
