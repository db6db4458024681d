#pragma once
// Draws a scene with OpenGL 3.3 core: every enabled camera in depth order into
// its viewport (so a second camera with a small rect is a picture-in-picture),
// meshes in instanced batches (one draw call per mesh, submesh and material),
// one sun with a shadow map fitted around the main camera's view, ambient
// light, distance fog, line and trail ribbons, billboard particles and each
// camera's screen effect. The 3D view is drawn at RenderSettings::renderScale
// of the window (multisampled when msaaSamples asks) and stretched up; the UI
// draw list goes on top at full size.
// Needs a current GL context; GPU copies of meshes and textures are made on
// first use and refreshed when their version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rb {
class Scene;
class UiDrawList;
}  // namespace rb

namespace rb::gl {

// What the last frame drew.
struct FrameStats {
  int cameras = 0;
  int batches = 0;        // mesh batches drawn, summed over cameras
  int instances = 0;      // objects drawn, summed over cameras
  int meshDrawCalls = 0;  // one instanced call per batch
  int shadowDrawCalls = 0;
  int shadowCasters = 0;
  int effectDrawCalls = 0;  // lines, trails, particles, screen effects
  int uiDrawCalls = 0;
  int renderWidth = 0, renderHeight = 0;  // the 3D target after render scale
  bool shadows = false;
  int msaaSamples = 0;   // edge smoothing samples of the 3D view (0: off)
  unsigned glError = 0;  // the first GL error the frame raised (0: none)
};

class GlRenderer {
 public:
  // Compiles the shaders; throws GlError (GlProgram.h) with the driver's log.
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws the frame into the default framebuffer of the window (pixels).
  // scene and ui may be null. gameTime is the game clock (trails fade by it).
  void RenderFrame(Scene* scene, const UiDrawList* ui, int windowWidth, int windowHeight, double gameTime);
  // The default framebuffer as RGBA8 rows from top to bottom (call before the
  // buffers are swapped).
  std::vector<uint8_t> ReadPixels(int width, int height) const;

  const FrameStats& stats() const;
  // The driver's renderer and version strings.
  std::string deviceDescription() const;
  // Whether the driver draws on the CPU (Mesa's llvmpipe or softpipe, and the
  // like), where every pixel costs the game's own frame time.
  bool softwareRasteriser() const;

  // Compiles and links every shader of the renderer in the current context,
  // with the GLES 3.00 header when es is set; throws GlError on the first
  // failure. The renderer itself uses the desktop form.
  static void CompileShaders(bool es);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rb::gl
