// Frame cost of the GL renderer at 1280x720: 2,000 boxes in a few shared
// materials under one sun, at each graphics-quality level, and the main menu
// (its canvases rebuilt and drawn every frame). Each iteration
// draws a frame and waits for the GPU (glFinish), so the time is the whole
// frame. Without a display it runs itself again under xvfb-run (Mesa's
// software rasteriser there: the figures are CPU figures).
//   ./build/bench/render/bench_render
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/ui/UiLayer.h"
#include "scenes/BuildList.h"
#include "scenes/screens/MenuScenes.h"

namespace rb {
namespace {

// CPU seconds the whole process (every thread) has used so far.
double ProcessCpuSeconds() {
  // User time and system time are added, each as whole seconds plus microseconds: 2 s and 500000
  // us read as 2.5. The value only grows, so a cost is the difference between two readings.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Sets up one camera, one light, a ground plane and a grid of boxes 50 wide. The camera stands at
// height 30 behind the grid, at z = -45, and is pitched 30 degrees. For 2000 boxes the grid has 40
// rows, with x from -50 to 48 and z from -10 to 68.
void BuildBoxes(Scene& s, int count) {
  GameObject& cam = s.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPositionAndRotation(Vec3(0, 30, -45), Euler(30, 0, 0));
  cam.AddComponent<Camera>();
  GameObject& sun = s.CreateObject("Sun");
  sun.transform().SetRotation(Euler(50, 30, 0));
  sun.AddComponent<Light>();
  s.CreateObject("Ground").AddComponent<MeshRenderer>(meshes::Plane(Vec2(200.0f)),
                                                      MakeMaterial(Vec4(0.55f, 0.6f, 0.5f, 1)));
  // One mesh and four materials serve all the boxes, so 2000 boxes use each material 500 times.
  // Creating them inside the loop would give every box its own and measure a different load.
  MeshPtr box = meshes::Box();
  std::vector<MaterialPtr> mats = {MakeMaterial(Vec4(0.9f, 0.2f, 0.1f, 1)), MakeMaterial(Vec4(0.2f, 0.5f, 0.9f, 1)),
                                   MakeMaterial(Vec4(0.9f, 0.8f, 0.2f, 1)), MakeMaterial(Vec4(0.8f, 0.8f, 0.8f, 1))};
  int side = 50;
  for (int i = 0; i < count; ++i) {
    GameObject& go = s.CreateObject("Box");
    // Height and turn follow from the index, so every run draws the same picture. Box 1234 is in
    // column 34 and row 24: x = 18, z = 38, y = 0.5 + 2 * 0.3 = 1.1, turned by 45658 % 360 = 298
    // degrees.
    float x = static_cast<float>(i % side) * 2.0f - static_cast<float>(side);
    float z = static_cast<float>(i / side) * 2.0f - 10.0f;
    go.transform().SetPosition(Vec3(x, 0.5f + static_cast<float>(i % 7) * 0.3f, z));
    go.transform().SetRotation(Euler(0, static_cast<float>(i * 37 % 360), 0));
    go.AddComponent<MeshRenderer>(box, mats[static_cast<size_t>(i) % mats.size()]);
  }
}

// The window is declared before the renderer, so it is created first and destroyed last; the
// renderer's GL work needs the window's context.
struct GlSetup {
  std::unique_ptr<gl::GlWindow> window;
  std::unique_ptr<gl::GlRenderer> renderer;
  // An exception from either constructor becomes a skipped benchmark with its message, and the
  // result is false. The caller must then return, as the pointers may be null.
  bool Open(benchmark::State& state) {
    gl::WindowSettings ws;
    // With vsync on, the swap could wait for the display and the time would show the refresh rate
    // instead of the drawing cost.
    ws.vsync = false;
    try {
      window = std::make_unique<gl::GlWindow>(ws);
      renderer = std::make_unique<gl::GlRenderer>();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return false;
    }
    return true;
  }
};

// Only the loop is timed; the engine, the scene and the window are built anew on each call. The
// locals are destroyed in reverse order, so the GL objects go first, then the UI layer, then the
// engine it was built on.
void BM_MainMenu(benchmark::State& state) {
  Engine engine;
  engine.input().SetScreenSize(Vec2(1280, 720));
  UiLayer ui(engine);
  engine.scenes().LoadImmediately("MainMenu", BuildMainMenu);
  GlSetup gl;
  if (!gl.Open(state)) return;
  RenderSettings::current().Reset();
  // Ten untimed frames move the scene on by about a sixth of a second. The timed loop never calls
  // Frame, so the scene stands still there and only the UI rebuild and the drawing are measured.
  for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60.0f);
  Vec2 px = gl.window->pixelSize();
  for (auto _ : state) {
    // The rebuild has to come before RenderFrame, which is handed the draw list it fills.
    ui.Rebuild();
    gl.renderer->RenderFrame(engine.activeScene(), &ui.drawList(), static_cast<int>(px.x), static_cast<int>(px.y), 0.0);
    glFinish();
    gl.window->Swap();
  }
  state.counters["ui_draw_calls"] = gl.renderer->stats().uiDrawCalls;
  // Three indices make a triangle, so 600 indices count as 200.
  state.counters["ui_triangles"] = static_cast<double>(ui.drawList().indices().size() / 3);
}
BENCHMARK(BM_MainMenu)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The mission scene as it starts (city, bus, HUD), at each quality level in
// the plain look (0) and the detailed one (1).
void BM_GamePlay(benchmark::State& state) {
  // The arguments come in the order of ArgNames below: first the quality level, then the look,
  // where anything but zero selects the detailed one.
  const int quality = static_cast<int>(state.range(0));
  const ShadingLook look = state.range(1) ? ShadingLook::Detailed : ShadingLook::Plain;
  Engine engine;
  engine.input().SetScreenSize(Vec2(1280, 720));
  UiLayer ui(engine);
  engine.scenes().SetBuildList(MakeBuildList());
  // The build list must be set before this, because the scene is looked up in it by name. A failed
  // load skips the benchmark before a window is opened.
  if (!engine.scenes().LoadImmediately(engine.scenes().IndexOf("GamePlay"))) {
    state.SkipWithError("no GamePlay scene in the build list");
    return;
  }
  GlSetup gl;
  if (!gl.Open(state)) return;
  RenderSettings::current().ApplyQualityLevel(quality);
  RenderSettings::current().forcedLook = look;
  for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60.0f);
  Vec2 px = gl.window->pixelSize();
  // Read after the warm-up frames, so loading and setup stay out of the figure.
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    ui.Rebuild();
    gl.renderer->RenderFrame(engine.activeScene(), &ui.drawList(), static_cast<int>(px.x), static_cast<int>(px.y), 0.0);
    glFinish();
    gl.window->Swap();
  }
  // The rasteriser's threads included: on a busy machine the work a frame
  // takes reads steadier than the time it waits for.
  state.counters["process_cpu_ms"] = (ProcessCpuSeconds() - cpuBefore) * 1e3 /
                                     static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  const gl::FrameStats& st = gl.renderer->stats();
  state.counters["draw_calls"] = st.meshDrawCalls;
  state.counters["shadow_calls"] = st.shadowDrawCalls;
  state.counters["instances"] = st.instances;
  state.counters["ui_draw_calls"] = st.uiDrawCalls;
  // The settings outlive this function, so the forced look and the level are put back before
  // another benchmark runs.
  RenderSettings::current().Reset();
}
// The product of the two lists gives six runs, each level in both looks.
BENCHMARK(BM_GamePlay)
    ->ArgNames({"quality", "detailed"})
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_Boxes(benchmark::State& state) {
  int quality = static_cast<int>(state.range(0));
  int count = static_cast<int>(state.range(1));
  Engine engine;
  engine.input().SetScreenSize(Vec2(1280, 720));
  engine.scenes().LoadImmediately("Boxes", [&](Scene& s) { BuildBoxes(s, count); });
  GlSetup gl;
  if (!gl.Open(state)) return;
  auto& window = gl.window;
  auto& renderer = gl.renderer;
  // Starting from reset settings keeps anything an earlier benchmark changed out of this one; the
  // level is then applied on top.
  RenderSettings::current().Reset();
  RenderSettings::current().ApplyQualityLevel(quality);
  Vec2 px = window->pixelSize();
  // Three untimed draws and a glFinish take first-use work out of the measurement. The null draw
  // list means no UI is drawn here.
  for (int i = 0; i < 3; ++i) renderer->RenderFrame(engine.activeScene(), nullptr, int(px.x), int(px.y), 0.0);
  glFinish();
  for (auto _ : state) {
    renderer->RenderFrame(engine.activeScene(), nullptr, static_cast<int>(px.x), static_cast<int>(px.y), 0.0);
    glFinish();
    window->Swap();
  }
  const gl::FrameStats& st = renderer->stats();
  state.counters["draw_calls"] = st.meshDrawCalls;
  state.counters["shadow_calls"] = st.shadowDrawCalls;
  state.counters["instances"] = st.instances;
  state.counters["render_w"] = st.renderWidth;
  // The label names the device, which tells figures from a software rasteriser apart from those of
  // a GPU.
  state.SetLabel(renderer->deviceDescription());
  RenderSettings::current().Reset();
}
// The box count is the same in all three runs, so they differ by quality level alone.
BENCHMARK(BM_Boxes)
    ->ArgNames({"quality", "boxes"})
    ->Args({1, 2000})
    ->Args({2, 2000})
    ->Args({3, 2000})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace rb

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY counts as missing. xvfb-run sets DISPLAY for its child, so the second start
  // skips this branch and does not loop. If xvfb-run is not there, the benchmarks go on in this
  // process.
  if ((!display || !*display) && access("/usr/bin/xvfb-run", X_OK) == 0) {
    // The link gives the full path of the running binary, whatever argv[0] holds. The screen
    // settings after -s must stay one argument, and -a picks a free display number.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x720x24", self};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // execv wants a null-terminated array of mutable pointers. They point into the strings of
    // args, so they are collected only once args is complete: growing it could move the strings.
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(raw[0], raw.data());
    // A successful execv does not return, so this is reached only when it failed.
    std::cerr << "bench_render: could not start xvfb-run\n";
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
