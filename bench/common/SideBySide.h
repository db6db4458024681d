#pragma once
// Our code and its bare reference timed in the same run, in turns: each
// benchmark iteration runs both, the order swapped every time, so load from
// the rest of the (shared, noisy) machine falls on both alike. The figures
// are reported as counters: ours and bare in microseconds per iteration, and
// their ratio, which is the figure to read.
//
//   rb::bench::SideBySide pair;
//   for (auto _ : state) pair.Run([&] { OurStep(); }, [&] { BareStep(); });
//   pair.Report(state);

#include <benchmark/benchmark.h>

#include <chrono>

namespace rb::bench {

class SideBySide {
 public:
  template <class Ours, class Bare>
  void Run(Ours&& ours, Bare&& bare) {
    if (turn_++ % 2 == 0) {
      ours_ += Time(ours);
      bare_ += Time(bare);
    } else {
      bare_ += Time(bare);
      ours_ += Time(ours);
    }
  }

  double ratio() const { return bare_ > 0.0 ? ours_ / bare_ : 0.0; }
  double oursMicros() const { return turn_ ? ours_ * 1e6 / static_cast<double>(turn_) : 0.0; }
  double bareMicros() const { return turn_ ? bare_ * 1e6 / static_cast<double>(turn_) : 0.0; }

  // Counters "ours_us", "bare_us" and "ratio"; the benchmark's own time is
  // both together.
  void Report(benchmark::State& state) const {
    state.counters["ours_us"] = oursMicros();
    state.counters["bare_us"] = bareMicros();
    state.counters["ratio"] = ratio();
  }

 private:
  template <class F>
  static double Time(F& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }

  double ours_ = 0.0, bare_ = 0.0;  // seconds in all
  long turn_ = 0;
};

}  // namespace rb::bench
