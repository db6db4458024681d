/*
 * Translates the options into the window loop's configuration and connects the loop to the session
 * through hooks. gl::RunWindowLoop then keeps control until the run ends and gives the exit code,
 * while the step hook runs one session frame and passes on its exit code once there is one.
 */
#include "platform/app/WindowedRun.h"

#include "platform/app/AppExtensions.h"
#include "platform/app/AppOptions.h"
#include "platform/app/RunSession.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/WindowLoop.h"
#include "platform/storage/Device.h"
#include "platform/ui/UiLayer.h"

namespace rb {

int RunWindowed(RunSession& session, const AppOptions& options) {
  gl::WindowLoopConfig config;
  config.window.width = options.windowWidth;
  config.window.height = options.windowHeight;
  config.window.fullscreen = options.fullscreen;
  config.screenshotPath = options.screenshot;
  config.screenshotAt = options.at;
  config.screenshotFolder = session.dataFolder();

  UiLayer& ui = session.ui();
  // Set for the length of the loop and cleared again after it, as the UI layer belongs to the
  // session and outlives this call.
  ui.viewProvider = gl::FillUiViewFromMainCamera;
  gl::WindowLoopHooks hooks;
  // The hooks hold references to session and ui, both of which outlive the loop call.
  hooks.step = [&session](float dt) { return session.Frame(dt); };
  hooks.ui = [&ui] { return &ui.drawList(); };
  hooks.qualityLevel = RegisteredQualityLevel();
  hooks.mouseOnUi = [&ui] { return ui.events().IsPointerOverUi(-1); };
  // Before the first frame, so a first launch picks its graphics level for it.
  hooks.ready = [](gl::GlWindow&, gl::GlRenderer& renderer) {
    Device::SetGraphicsRenderer(renderer.softwareRasteriser() ? GraphicsRenderer::Software
                                                              : GraphicsRenderer::Hardware);
  };
  int code = gl::RunWindowLoop(session.engine(), config, hooks, session.out(), session.err());
  ui.viewProvider = nullptr;
  return code;
}

}  // namespace rb
