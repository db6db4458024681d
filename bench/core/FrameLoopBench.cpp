// What the core costs per frame: a scene of N objects, each with one component
// that does a trivial amount of per-frame work. Reports ns per component update.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

class Spinner : public rb::Component {
 public:
  float angle = 0.0f;
  void Update() override { angle += rb::Time::deltaTime() * 90.0f; }
};

// Objects with components that have no per-frame work; the frame loop must not
// pay for them.
class Inert : public rb::Component {};

void BM_FrameLoop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int inertPerObject = static_cast<int>(state.range(1));
  rb::Engine engine;
  engine.scenes().LoadImmediately("Bench", [&](rb::Scene& s) {
    for (int i = 0; i < count; ++i) {
      rb::GameObject& go = s.CreateObject("Obj");
      go.AddComponent<Spinner>();
      for (int k = 0; k < inertPerObject; ++k) go.AddComponent<Inert>();
    }
  });
  engine.Frame(1.0f / 60.0f);  // Start everything
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  state.counters["ns_per_update"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_FrameLoop)
    ->ArgNames({"objects", "inert"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 3})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
