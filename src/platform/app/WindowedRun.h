#pragma once
// The windowed main loop: opens the SDL window with a GL 3.3 core context, feeds
// keyboard, mouse, touch and gamepads into the engine's input, steps the session
// once per displayed frame and draws the 3D view and the UI. Returns the process
// exit code. `--screenshot FILE --at T` saves the frame shown T unscaled seconds
// after the start as a PNG and ends the run.

namespace rb {

class RunSession;
struct AppOptions;

int RunWindowed(RunSession& session, const AppOptions& options);

}  // namespace rb
