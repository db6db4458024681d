/*
 * Draws one frame with OpenGL: a shadow map fitted to the main camera's view, then each camera's
 * picture in depth order, then the UI over the window. RenderFrame drives the steps, while Impl
 * holds the programs, buffers and scratch lists that are refilled for each pass. Instances must be
 * uploaded before the draws that use them, because the offsets and counts describe just the queue
 * uploaded last. Depth writes, blending, scissor and the active texture unit carry over from step
 * to step, so their order matters. A current GL context is needed throughout, construction and
 * destruction included.
 */
#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraScreenEffect.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/FrameMath.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/Ribbons.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiTextures.h"

namespace rb::gl {

namespace {

// A run of the per-frame colour geometry drawn with one blend and fog setting.
// What every step of one camera's picture shares.
struct CameraView {
  Mat4 viewProj{1.0f};
  Vec3 position{0.0f};
  Vec3 skyTop{0.0f};  // the camera's background: the sky overhead
  float time = 0.0f;  // the game clock, wrapped, for waves and clouds
  bool detailed = false;
};

// The sun of the frame and the shadow map it cast (shadowsOn false: none).
struct SunShadow {
  const Light* light = nullptr;
  Mat4 viewProj{1.0f};
  bool shadowsOn = false;
};

struct ColorRange {
  // Counted in vertices of colorVertices, not in bytes or triangles.
  int first = 0, count = 0;
  bool additive = false;
  bool disc = false;
  float fogAmount = 1.0f;
};

// The detailed mesh fragment shader for one SurfaceKind.
std::string DetailedMeshFragment(const std::string& header, int surface) {
  return header + shaders::DetailedSurfaceDefine(surface) + shaders::kMeshFragmentInputs +
         shaders::kDetailedMeshFragment;
}

// The first camera tagged MainCamera wins. Without one the first camera in the world's list is
// taken, and null comes back only when there are no cameras at all.
const Camera* MainCameraOf(const RenderWorld& world) {
  for (const Camera* c : world.cameras())
    if (c->CompareTag("MainCamera")) return c;
  return world.cameras().empty() ? nullptr : world.cameras().front();
}

}  // namespace

struct GlRenderer::Impl {
  GlProgram meshProgram, shadowProgram, colorProgram, effectProgram, skyProgram, uiProgram;
  // The detailed look's mesh programs, one per SurfaceKind.
  static constexpr int kSurfaceKinds = 3;
  // Indexed by the integer value of Material::surface, so each SurfaceKind value must stay below
  // kSurfaceKinds and match its case in DetailedSurfaceDefine.
  GlProgram detailedMeshPrograms[kSurfaceKinds];
  GlProgram detailedSkyProgram;
  GlProgram* inUse = nullptr;  // the mesh program last made current, while drawing batches
  GLuint instanceBuffer = 0;
  GLuint colorVao = 0, colorVbo = 0;
  GLuint effectVao = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  std::unique_ptr<GlResources> res;

  RenderQueue mainQueue, cameraQueue;
  std::vector<Mat4> instances;
  // Byte offset of each batch's first matrix in the instance buffer, parallel to the batches of
  // the queue uploaded last; batchCounts runs alongside it.
  std::vector<size_t> batchOffsets;
  std::vector<size_t> batchCounts;
  std::vector<size_t> drawOrder;
  std::vector<std::pair<float, size_t>> transparentOrder;  // distance, batch
  std::vector<ColorVertex> colorVertices;
  std::vector<ColorRange> colorRanges;
  FrameStats stats;

  Impl();
  ~Impl();

  // Puts the batches' instances into the instance buffer: the drawn ones, or
  // with a light's view-projection the shadow casters inside its box.
  void UploadInstances(const RenderQueue& queue, const Mat4* lightViewProj);
  void DrawShadows(const RenderQueue& queue, const Mat4& lightViewProj);
  void DrawCamera(const Camera& camera, const RenderWorld& world, const RenderQueue& queue, const PixelRect& target,
                  const SunShadow& sun, double gameTime);
  void BeginViewport(const Camera& camera, const PixelRect& target);
  void DrawSky(const Camera& camera, const CameraView& view, const SunShadow& sun);
  void SetUpMeshProgram(GlProgram& program, const CameraView& view, const SunShadow& sun);
  void OrderBatches(const RenderQueue& queue, const Vec3& cameraPosition);
  void DrawMeshBatch(const RenderQueue& queue, size_t i, bool shadowsOn, bool detailed);
  void DrawColorGeometry(const Camera& camera, const RenderWorld& world, const Mat4& viewProj, double gameTime);
  void DrawScreenEffect(const Camera& camera);
  void DrawUi(const UiDrawList& ui, int width, int height);
};

// Compiles every program up front, both looks included, so switching the look never compiles in
// mid-game. A shader that fails throws GlError out of the constructor.
GlRenderer::Impl::Impl() {
  std::string header = shaders::Header(false);
  meshProgram = GlProgram("mesh", header + shaders::kMeshVertex,
                          header + shaders::kMeshFragmentInputs + shaders::kMeshFragment);
  shadowProgram = GlProgram("shadow", header + shaders::kShadowVertex, header + shaders::kShadowFragment);
  colorProgram = GlProgram("color", header + shaders::kColorVertex, header + shaders::kColorFragment);
  effectProgram = GlProgram("screen effect", header + shaders::kEffectVertex, header + shaders::kEffectFragment);
  skyProgram = GlProgram("sky", header + shaders::kSkyVertex, header + shaders::kSkyFragment);
  // Each pass differs only in the define put before the fragment source. A further surface kind
  // needs a larger kSurfaceKinds, the same bound in CompileShaders and a case in
  // DetailedSurfaceDefine.
  for (int k = 0; k < kSurfaceKinds; ++k)
    detailedMeshPrograms[k] = GlProgram("detailed mesh", header + shaders::kMeshVertex,
                                        DetailedMeshFragment(header, k));
  detailedSkyProgram = GlProgram("detailed sky", header + shaders::kSkyVertex, header + shaders::kDetailedSkyFragment);
  uiProgram = GlProgram("ui", header + shaders::kUiVertex, header + shaders::kUiFragment);

  glGenBuffers(1, &instanceBuffer);

  glGenVertexArrays(1, &colorVao);
  glGenBuffers(1, &colorVbo);
  glBindVertexArray(colorVao);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo);
  glEnableVertexAttribArray(0);
  // The pointer call records the buffer bound at that moment in the vertex array, so colorVbo has
  // to be bound first. Later uploads reuse the same buffer name and leave this layout valid.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        reinterpret_cast<const void*>(offsetof(ColorVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        reinterpret_cast<const void*>(offsetof(ColorVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        reinterpret_cast<const void*>(offsetof(ColorVertex, color)));

  // Has no attributes: the sky and the screen effect draw three vertices without any vertex data,
  // but a core profile still wants a vertex array bound.
  glGenVertexArrays(1, &effectVao);

  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glGenBuffers(1, &uiIbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  // The index buffer binding is part of the vertex array's own state, so it is made while uiVao is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  // Unbound so that a later index buffer binding cannot change uiVao by accident.
  glBindVertexArray(0);
  res = std::make_unique<GlResources>(instanceBuffer);
}

GlRenderer::Impl::~Impl() {
  // The resources were given the instance buffer's name, so they go before the buffer itself. The
  // programs are members and delete themselves afterwards.
  res.reset();
  glDeleteBuffers(1, &instanceBuffer);
  glDeleteVertexArrays(1, &colorVao);
  glDeleteBuffers(1, &colorVbo);
  glDeleteVertexArrays(1, &effectVao);
  glDeleteVertexArrays(1, &uiVao);
  glDeleteBuffers(1, &uiVbo);
  glDeleteBuffers(1, &uiIbo);
}

// All batches' matrices go into one buffer; each draw points its instance
// attributes at its own run.
void GlRenderer::Impl::UploadInstances(const RenderQueue& queue, const Mat4* lightViewProj) {
  instances.clear();
  batchOffsets.clear();
  batchCounts.clear();
  for (const DrawBatch& b : queue.batches()) {
    // With 64-byte matrices, batches of 3 and 2 instances start at bytes 0 and 192.
    batchOffsets.push_back(instances.size() * sizeof(Mat4));
    size_t before = instances.size();
    if (!lightViewProj) {
      instances.insert(instances.end(), b.models.begin(), b.models.end());
    } else {
      // Casters wholly outside the sun's box throw no shadow we can see.
      Bounds bounds = b.mesh->bounds();
      // Half the box's diagonal is the radius of a sphere around it: a 2 x 2 x 1 box has a
      // diagonal of 3, so 1.5.
      float halfSize = Length(bounds.size()) * 0.5f;
      for (const Mat4& m : b.shadowModels) {
        Vec3 centre = Vec3(m * Vec4(bounds.center(), 1.0f));
        // The columns' lengths are the scales along the three axes. Taking the largest keeps the
        // sphere big enough under uneven scaling: scales of 1, 2 and 1 turn a radius of 1.5 into
        // 3.
        float scale = std::max({Length(Vec3(m[0])), Length(Vec3(m[1])), Length(Vec3(m[2]))});
        if (SphereTouchesClipBox(*lightViewProj, centre, halfSize * scale)) instances.push_back(m);
      }
    }
    // Pushed for empty batches too, so index i means the same batch in the queue and in both
    // lists.
    batchCounts.push_back(instances.size() - before);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Room for at least one matrix is made even when nothing is drawn. Giving the buffer a fresh
  // store for each pass leaves the data of draws already issued untouched.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<size_t>(instances.size(), 1) * sizeof(Mat4)),
               instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
}

// Renders depth only, as the light sees it. This overwrites the instance buffer and its offsets,
// so a camera has to upload its own instances before drawing.
void GlRenderer::Impl::DrawShadows(const RenderQueue& queue, const Mat4& lightViewProj) {
  UploadInstances(queue, &lightViewProj);
  glBindFramebuffer(GL_FRAMEBUFFER, res->shadowFbo());
  glViewport(0, 0, res->shadowSize(), res->shadowSize());
  // Clearing obeys both the scissor box and the depth mask; either one left over from earlier
  // drawing could keep old depths in the map.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // Both sides cast: the ground planes are one-sided and thin parts would leak.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, so a lit surface does not shadow itself
  // through rounding.
  glPolygonOffset(1.5f, 3.0f);
  shadowProgram.Use();
  shadowProgram.Set("uLightViewProj", lightViewProj);
  const auto& batches = queue.batches();
  for (size_t i = 0; i < batches.size(); ++i) {
    const DrawBatch& b = batches[i];
    size_t count = batchCounts[i];
    // The count is of casters that passed the box test, which may be none even when the batch has
    // visible instances. Transparent materials cast no shadow.
    if (count == 0 || b.material->transparent) continue;
    GpuMesh& g = res->MeshFor(*b.mesh);
    SubMesh sm = b.mesh->subMesh(b.subMesh);
    if (sm.indexCount == 0) continue;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Batches that share a mesh also share its vertex array, so the instance attributes have to be
    // pointed at this batch's run before each draw.
    SetInstanceAttributes(batchOffsets[i]);
    // The last pointer argument is a byte offset into the bound index buffer: a submesh starting
    // at index 36 starts at byte 144.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<size_t>(sm.firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(count));
    ++stats.shadowDrawCalls;
    stats.shadowCasters += static_cast<int>(count);
  }
  // Turned off again, or the offset would also shift the depths of the cameras' meshes.
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// One camera's picture, in the order the steps depend on: its viewport
// cleared, the mesh programs set up once, the opaque batches, the sky in what
// they left empty, then the ribbons and particles, then the transparent
// batches (so glass in front of a line or smoke still tints it), and the
// camera's screen effect over the lot.
void GlRenderer::Impl::DrawCamera(const Camera& camera, const RenderWorld& world, const RenderQueue& queue,
                                  const PixelRect& target, const SunShadow& sun, double gameTime) {
  CameraView view;
  view.viewProj = camera.projectionMatrix() * camera.viewMatrix();
  view.position = camera.transform().position();
  view.skyTop = Vec3(camera.backgroundColor);
  // Wrapped so a float keeps the waves smooth however long the game runs.
  view.time = static_cast<float>(std::fmod(gameTime, 3600.0));
  view.detailed = RenderSettings::current().effectiveLook() == ShadingLook::Detailed;
  BeginViewport(camera, target);
  // Replaces what the shadow pass or the previous camera left in the buffer; DrawMeshBatch reads
  // the offsets set here.
  UploadInstances(queue, nullptr);
  if (view.detailed) {
    // All of them are set up in advance because uniforms stay with their program, so DrawMeshBatch
    // can switch between surfaces without sending the shared values again.
    for (GlProgram& p : detailedMeshPrograms) SetUpMeshProgram(p, view, sun);
  } else {
    SetUpMeshProgram(meshProgram, view, sun);
  }
  // The setup left some program current without recording it here; null makes the first batch call
  // Use.
  inUse = nullptr;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Front faces wind clockwise in our left-handed world, and the view keeps
  // that winding on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  const size_t opaque = static_cast<size_t>(queue.opaqueCount());
  // Fills drawOrder with the opaque batches at the front, which lets one list serve both the loop
  // below and the transparent loop further down.
  OrderBatches(queue, view.position);
  for (size_t n = 0; n < opaque; ++n) DrawMeshBatch(queue, drawOrder[n], sun.shadowsOn, view.detailed);

  // The sky triangle, ribbons and particles then show whichever way they wind.
  glDisable(GL_CULL_FACE);
  // With fog off the cleared background colour stays as a flat sky. A camera that does not clear
  // colour keeps the picture beneath it and gets no sky.
  if (camera.clearColor && RenderSettings::current().fog) DrawSky(camera, view, sun);
  DrawColorGeometry(camera, world, view.viewProj, gameTime);

  inUse = nullptr;  // the ribbons took over the program
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are tested against the depth of solid ones but store none, so one pane
  // cannot hide another drawn after it.
  glDepthMask(GL_FALSE);
  for (size_t n = opaque; n < drawOrder.size(); ++n) DrawMeshBatch(queue, drawOrder[n], sun.shadowsOn, view.detailed);
  // Must be back on before the next camera, whose depth clear would otherwise do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  DrawScreenEffect(camera);
}

// The camera's rectangle of the target, scissored so a picture-in-picture
// clears only its own part, cleared to the background or only in depth.
void GlRenderer::Impl::BeginViewport(const Camera& camera, const PixelRect& target) {
  // On a 1280 x 720 target, a rect at x 0.75, y 0 with width and height 0.25 becomes x 960, y 540,
  // 320 x 180: the top right corner, counted from the bottom.
  PixelRect vp = ViewportPixels(camera.rect, target.width, target.height);
  glViewport(vp.x, vp.y, vp.width, vp.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.width, vp.height);
  // glClear skips the depth buffer while depth writes are off.
  glDepthMask(GL_TRUE);
  if (camera.clearColor) {
    Vec4 bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // The colour below is kept, but old depths must go, or an overlay camera's objects could
    // vanish behind those of the camera before it.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
}

// The sky fills what the opaque batches left empty: drawn after them at the
// far plane with the depth test on, so a fragment hidden behind a building
// never runs the sky's shader (on a software rasteriser the sky drawn first
// under everything cost about a sixth of the frame).
void GlRenderer::Impl::DrawSky(const Camera& camera, const CameraView& view, const SunShadow& sun) {
  const RenderSettings& settings = RenderSettings::current();
  glEnable(GL_DEPTH_TEST);
  // Depth is cleared to 1 and the far plane also lies at 1, so a strict less-than test would
  // reject the sky everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  GlProgram& sky = view.detailed ? detailedSkyProgram : skyProgram;
  sky.Use();
  // Takes a screen point back into the world; the detailed shader subtracts the camera position
  // from it to get the direction it looks along.
  sky.Set("uInverseViewProj", glm::inverse(view.viewProj));
  sky.Set("uCameraPosition", camera.transform().position());
  sky.Set("uTop", view.skyTop);
  // The horizon has the fog's colour, so distant geometry fades into the sky without a visible
  // edge.
  sky.Set("uHorizon", settings.fogColor);
  if (view.detailed) {
    const Light* light = sun.light;
    sky.Set("uSunDirection", light ? Normalized(light->direction()) : Vec3(0.0f, -1.0f, 0.0f));
    sky.Set("uSunColor", light ? light->color * light->intensity : Vec3(0.0f));
    sky.Set("uCloudCover", Clamp01(settings.cloudCover));
    sky.Set("uTime", view.time);
    sky.Set("uClouds", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, res->cloudTexture());
  }
  glBindVertexArray(effectVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// The uniforms every mesh batch of the camera shares: view, sun and its
// shadow, ambient light and fog (and for the detailed look the sky overhead
// and the clock); the shadow map on texture unit 1.
void GlRenderer::Impl::SetUpMeshProgram(GlProgram& m, const CameraView& view, const SunShadow& sun) {
  const RenderSettings& settings = RenderSettings::current();
  const Light* light = sun.light;
  m.Use();
  m.Set("uViewProj", view.viewProj);
  m.Set("uLightViewProj", sun.viewProj);
  m.Set("uShadowOn", sun.shadowsOn ? 1 : 0);
  m.Set("uShadowStrength", light ? Clamp01(light->shadowStrength) : 0.0f);
  // The size of one texel in texture coordinates: a 2048 map gives about 0.00049. The detailed
  // shader scales its depth bias and the spread of its taps by it.
  m.Set("uShadowTexel", res->shadowSize() > 0 ? 1.0f / static_cast<float>(res->shadowSize()) : 0.0f);
  m.Set("uSunDirection", light ? Normalized(light->direction()) : Vec3(0.0f, -1.0f, 0.0f));
  m.Set("uSunColor", light ? light->color * light->intensity : Vec3(0.0f));
  m.Set("uAmbient", settings.ambientLight);
  m.Set("uCameraPosition", view.position);
  m.Set("uFogOn", settings.fog ? 1 : 0);
  m.Set("uFogColor", settings.fogColor);
  m.Set("uFogRange", Vec2(settings.fogStartDistance, settings.fogEndDistance));
  m.Set("uTexture", 0);
  m.Set("uShadowMap", 1);
  // These two are used by the detailed programs, which are the ones set up when the flag is on.
  if (view.detailed) {
    m.Set("uSkyTop", view.skyTop);
    m.Set("uTime", view.time);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, sun.shadowsOn ? res->shadowTexture() : 0);
  // DrawMeshBatch binds textures without choosing a unit, so unit 0 must be the active one here,
  // or it would replace the shadow map on unit 1.
  glActiveTexture(GL_TEXTURE0);
}

// drawOrder: the opaque batches as queued, then the transparent ones farthest
// first (by their nearest instance), so nearer glass blends over farther glass.
void GlRenderer::Impl::OrderBatches(const RenderQueue& queue, const Vec3& cameraPosition) {
  const auto& batches = queue.batches();
  const size_t opaque = static_cast<size_t>(queue.opaqueCount());
  drawOrder.resize(batches.size());
  for (size_t i = 0; i < opaque; ++i) drawOrder[i] = i;
  transparentOrder.clear();
  for (size_t i = opaque; i < batches.size(); ++i) {
    // A batch without instances keeps this huge distance and sorts first, which is harmless since
    // DrawMeshBatch skips it.
    float nearest = std::numeric_limits<float>::max();
    for (const Mat4& m : batches[i].models) nearest = std::min(nearest, Distance(Vec3(m[3]), cameraPosition));
    transparentOrder.push_back({nearest, i});
  }
  // Equal distances keep their queue order, so such batches do not swap from frame to frame and
  // flicker.
  std::stable_sort(transparentOrder.begin(), transparentOrder.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // With 2 opaque batches and transparent ones 2, 3 and 4 at distances 5, 20 and 10, the order
  // becomes 0, 1, 3, 4, 2.
  for (size_t k = 0; k < transparentOrder.size(); ++k) drawOrder[opaque + k] = transparentOrder[k].second;
}

// One instanced call for batch i, its instances already in the buffer. The
// plain look draws a facade in its colour alone and water as a plain sheet.
void GlRenderer::Impl::DrawMeshBatch(const RenderQueue& queue, size_t i, bool shadowsOn, bool detailed) {
  const DrawBatch& b = queue.batches()[i];
  if (b.models.empty()) return;
  SubMesh sm = b.mesh->subMesh(b.subMesh);
  if (sm.indexCount == 0) return;
  const Material& m = *b.material;
  GpuMesh& g = res->MeshFor(*b.mesh);
  GlProgram& program = detailed ? detailedMeshPrograms[static_cast<int>(m.surface)] : meshProgram;
  // Consecutive batches with the same surface skip the program switch. Code that makes another
  // program current in between must reset inUse to null.
  if (inUse != &program) {
    program.Use();
    inUse = &program;
  }
  // Overrides the camera-wide value from SetUpMeshProgram. It is sent for each batch because the
  // previous batch's choice would otherwise stay in the program.
  program.Set("uShadowOn", shadowsOn && b.receiveShadows ? 1 : 0);
  program.Set("uColor", m.color);
  program.Set("uEmissive", m.emissive);
  program.Set("uUvScale", m.textureScale);
  program.Set("uUvOffset", m.textureOffset);
  if (detailed && m.surface == SurfaceKind::Facade) program.Set("uBay", m.facadeBay);
  bool plainFacade = !detailed && m.surface == SurfaceKind::Facade;
  glBindTexture(GL_TEXTURE_2D, plainFacade ? res->whiteTexture() : res->TextureFor(m.texture.get()));
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  SetInstanceAttributes(batchOffsets[i]);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(static_cast<size_t>(sm.firstIndex) * sizeof(uint32_t)),
                          static_cast<GLsizei>(b.models.size()));
  // The counts add up over all cameras, so an object seen by two cameras counts twice.
  ++stats.meshDrawCalls;
  ++stats.batches;
  stats.instances += static_cast<int>(b.models.size());
}

// Gathers lines, trails and particles into one vertex list, uploads it once and draws it in up to
// four runs. The geometry is rebuilt for each camera because its shape depends on the camera's
// position and axes.
void GlRenderer::Impl::DrawColorGeometry(const Camera& camera, const RenderWorld& world, const Mat4& viewProj,
                                         double gameTime) {
  Vec3 cameraPosition = camera.transform().position();
  Vec3 right = camera.transform().right(), up = camera.transform().up();
  colorVertices.clear();
  colorRanges.clear();
  // Runs fill and notes the vertices it added as one range. If the first fill adds 60 vertices,
  // the second none and the third 120, the ranges are 0 to 59 and 60 to 179, and the empty one
  // costs no draw call.
  auto range = [&](bool additive, bool disc, float fog, auto&& fill) {
    int first = static_cast<int>(colorVertices.size());
    fill();
    int count = static_cast<int>(colorVertices.size()) - first;
    if (count > 0) colorRanges.push_back({first, count, additive, disc, fog});
  };
  range(false, false, 1.0f, [&] {
    for (const LineRenderer* l : world.lines())
      if (!l->emissive) AppendLine(*l, cameraPosition, colorVertices);
  });
  // Emissive lines share this run with the trails: they blend as ordinary lines do but take the
  // fog at 0.5, so they stay visible farther out.
  range(false, false, 0.5f, [&] {
    for (const LineRenderer* l : world.lines())
      if (l->emissive) AppendLine(*l, cameraPosition, colorVertices);
    for (const TrailRenderer* t : world.trails()) AppendTrail(*t, gameTime, cameraPosition, colorVertices);
  });
  range(false, true, 1.0f, [&] {
    for (const ParticleSystem* p : world.particles())
      if (!p->emissive) AppendParticles(*p, right, up, colorVertices);
  });
  // Emissive particles come last and add their light to everything already drawn.
  range(true, true, 0.5f, [&] {
    for (const ParticleSystem* p : world.particles())
      if (p->emissive) AppendParticles(*p, right, up, colorVertices);
  });
  // Leaving early is fine for the caller, since no GL state has been touched yet.
  if (colorRanges.empty()) return;

  const RenderSettings& settings = RenderSettings::current();
  glBindVertexArray(colorVao);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colorVertices.size() * sizeof(ColorVertex)),
               colorVertices.data(), GL_STREAM_DRAW);
  colorProgram.Use();
  colorProgram.Set("uViewProj", viewProj);
  colorProgram.Set("uCameraPosition", cameraPosition);
  colorProgram.Set("uFogOn", settings.fog ? 1 : 0);
  colorProgram.Set("uFogColor", settings.fogColor);
  colorProgram.Set("uFogRange", Vec2(settings.fogStartDistance, settings.fogEndDistance));
  colorProgram.Set("uTexture", 0);
  glEnable(GL_DEPTH_TEST);
  // Solid objects still hide these shapes, but overlapping sprites do not cut holes in one
  // another.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  for (const ColorRange& r : colorRanges) {
    // A source of 0.5 with alpha 0.4 over 0.3 gives 0.2 + 0.3 = 0.5 when added, but 0.2 + 0.18 =
    // 0.38 when blended normally.
    glBlendFunc(GL_SRC_ALPHA, r.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, r.disc ? res->discTexture() : res->whiteTexture());
    colorProgram.Set("uFogAmount", r.fogAmount);
    glDrawArrays(GL_TRIANGLES, r.first, r.count);
    ++stats.effectDrawCalls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::Impl::DrawScreenEffect(const Camera& camera) {
  const CameraScreenEffect* effect = camera.gameObject().GetComponent<CameraScreenEffect>();
  // A camera without the component counts as strength 0 and returns before any state changes.
  float strength = effect ? effect->EffectiveStrength() : 0.0f;
  if (strength <= 0.0f) return;
  // The tint belongs over every pixel, whatever its depth. The viewport and scissor box from
  // BeginViewport still keep it inside this camera's rectangle.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  effectProgram.Use();
  effectProgram.Set("uTint", Vec3(effect->color));
  effectProgram.Set("uStrength", strength);
  effectProgram.Set("uVignette", effect->vignette);
  glBindVertexArray(effectVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.effectDrawCalls;
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

// Draws straight into the window at full size, after any upscaling, so text stays sharp at a low
// render scale. All commands share one vertex and one index buffer and run in list order, later
// ones on top.
void GlRenderer::Impl::DrawUi(const UiDrawList& ui, int width, int height) {
  if (ui.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  uiProgram.Use();
  uiProgram.Set("uScreenSize", Vec2(static_cast<float>(width), static_cast<float>(height)));
  uiProgram.Set("uTexture", 0);
  // Bound before the index buffer below, because that binding goes into whichever vertex array is
  // current.
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices().size() * sizeof(UiVertex)), ui.vertices().data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices().size() * sizeof(uint32_t)),
               ui.indices().data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  // Matches neither 0 nor 1, so the first command drawn always sends uCoverage; after that it is
  // sent only on a change.
  int coverageNow = -1;
  bool scissor = false;
  for (const UiDrawCommand& c : ui.commands()) {
    if (c.indexCount == 0) continue;
    if (c.clipped) {
      // In a window 720 high, a clip at (10, 20) of size 100 x 50 becomes a box at x 10, y 650, as
      // GL counts from the bottom.
      PixelRect box = ScissorPixels(c.clip.min, c.clip.size, height);
      if (box.width <= 0 || box.height <= 0) continue;  // masked away entirely
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      glScissor(box.x, box.y, box.width, box.height);
    } else if (scissor) {
      // A command without a clip must not inherit the box of the one before it.
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    bool coverage = false;
    // The coverage flag is passed by reference, so it is read only after this call.
    glBindTexture(GL_TEXTURE_2D, res->UiTextureFor(c.texture, coverage));
    if (coverageNow != static_cast<int>(coverage)) {
      coverageNow = coverage ? 1 : 0;
      uiProgram.Set("uCoverage", coverageNow);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
    ++stats.uiDrawCalls;
  }
  // The scissor may still be on from a clipped last command.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Checks that every shader builds with the chosen header. Each program is a temporary that is
// destroyed at the end of its statement; nothing is kept, and the first failure throws GlError
// with the driver's log.
void GlRenderer::CompileShaders(bool es) {
  std::string header = shaders::Header(es);
  GlProgram("mesh", header + shaders::kMeshVertex, header + shaders::kMeshFragmentInputs + shaders::kMeshFragment);
  GlProgram("shadow", header + shaders::kShadowVertex, header + shaders::kShadowFragment);
  GlProgram("color", header + shaders::kColorVertex, header + shaders::kColorFragment);
  GlProgram("screen effect", header + shaders::kEffectVertex, header + shaders::kEffectFragment);
  GlProgram("sky", header + shaders::kSkyVertex, header + shaders::kSkyFragment);
  for (int k = 0; k < 3; ++k)
    GlProgram("detailed mesh", header + shaders::kMeshVertex, DetailedMeshFragment(header, k));
  GlProgram("detailed sky", header + shaders::kSkyVertex, header + shaders::kDetailedSkyFragment);
  GlProgram("ui", header + shaders::kUiVertex, header + shaders::kUiFragment);
}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
GlRenderer::~GlRenderer() = default;

const FrameStats& GlRenderer::stats() const { return impl_->stats; }

std::string GlRenderer::deviceDescription() const {
  auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
}

// Looks for the names of known CPU renderers anywhere in the driver's renderer string; the match
// is case-sensitive.
bool GlRenderer::softwareRasteriser() const {
  const GLubyte* s = glGetString(GL_RENDERER);
  std::string name = s ? reinterpret_cast<const char*>(s) : "";
  for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"})
    if (name.find(cpu) != std::string::npos) return true;
  return false;
}

// Renders the scene and then the UI into the window's framebuffer. A null scene, or one without a
// render world, still gives a cleared window with the UI on it; a null ui skips that step.
void GlRenderer::RenderFrame(Scene* scene, const UiDrawList* ui, int windowWidth, int windowHeight, double gameTime) {
  Impl& m = *impl_;
  m.res->BeginFrame();
  m.stats = FrameStats{};
  while (glGetError() != GL_NO_ERROR) {}  // errors of whoever drew before us are not this frame's
  // A minimised window can report a size of 0; at least one pixel each way keeps the render
  // targets valid.
  windowWidth = std::max(windowWidth, 1);
  windowHeight = std::max(windowHeight, 1);
  const RenderSettings& settings = RenderSettings::current();
  // At scale 0.5 a 1280 x 720 window gets a 640 x 360 target, which is stretched back at the end.
  PixelRect target = ScaledTarget(windowWidth, windowHeight, settings.renderScale);
  bool scaled = target.width != windowWidth || target.height != windowHeight;
  m.stats.renderWidth = target.width;
  m.stats.renderHeight = target.height;

  const RenderWorld* world = scene ? RenderWorld::Of(*scene) : nullptr;
  std::vector<const Camera*> cameras;
  if (world) cameras.assign(world->cameras().begin(), world->cameras().end());
  // Sorts a copy, lowest depth first, so cameras with a higher depth paint over the others and
  // ties keep the world's order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  const Camera* mainCamera = world ? MainCameraOf(*world) : nullptr;
  // Only the first light in the world's list acts as the sun.
  const Light* sun = world && !world->lights().empty() ? world->lights().front() : nullptr;

  // Shadows first: they need the main camera's view of the casters.
  Mat4 lightViewProj(1.0f);
  bool shadowsOn = false;
  if (mainCamera) {
    // Built once and used twice, for the shadow pass and for the main camera's own picture.
    m.mainQueue.Build(*world, mainCamera);
    if (settings.shadows && sun && sun->shadows && sun->shadowStrength > 0.0f) {
      // Must come before the matrix is fitted, which snaps to texels of the map's actual size.
      m.res->EnsureShadowMap(std::clamp(settings.shadowMapSize, 256, 8192));
      ShadowView view{mainCamera->transform().position(), mainCamera->transform().rotation(), mainCamera->fieldOfView,
                      mainCamera->aspect(), std::min(settings.shadowDistance, mainCamera->farClipPlane)};
      lightViewProj = FitShadowMatrix(view, sun->direction(), m.res->shadowSize());
      m.DrawShadows(m.mainQueue, lightViewProj);
      shadowsOn = true;
    }
  }
  m.stats.shadows = shadowsOn;
  // Every camera shares this one map. It is fitted to the main camera's view, so other cameras
  // find shadows only where that area overlaps theirs.
  const SunShadow sunShadow{sun, lightViewProj, shadowsOn};

  // Where the 3D view goes: a multisampled target when smoothing is on, the
  // scaled target below full scale, else straight into the window.
  int samples = settings.msaaSamples >= 2
                    ? m.res->EnsureMultisampleTarget(target.width, target.height, settings.msaaSamples)
                    : 0;
  // From here on, 0 means drawing directly into the scaled target or the window, with no resolve
  // step.
  m.stats.msaaSamples = samples;
  if (scaled) m.res->EnsureSceneTarget(target.width, target.height);
  if (samples > 0)
    glBindFramebuffer(GL_FRAMEBUFFER, m.res->multisampleFbo());
  else
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? m.res->sceneFbo() : 0);
  glViewport(0, 0, target.width, target.height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // Clears the whole target first, since the cameras' rectangles may leave parts of it uncovered.
  glClearColor(0.08f, 0.09f, 0.11f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (const Camera* camera : cameras) {
    const RenderQueue* queue = &m.mainQueue;
    if (camera != mainCamera) {
      m.cameraQueue.Build(*world, camera);
      // This queue is rebuilt for each further camera, so its contents last only until the next
      // one.
      queue = &m.cameraQueue;
    }
    m.DrawCamera(*camera, *world, *queue, target, sunShadow, gameTime);
    ++m.stats.cameras;
  }
  // Blits are clipped by the scissor too; the last camera's box would cut the copies below.
  glDisable(GL_SCISSOR_TEST);

  if (samples > 0) {
    // Resolve the samples into the scaled target or the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.res->multisampleFbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaled ? m.res->sceneFbo() : 0);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  // A separate step from the resolve, because a multisampled blit cannot change size. Linear
  // filtering smooths the enlarged picture.
  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.res->sceneFbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  if (ui) m.DrawUi(*ui, windowWidth, windowHeight);
  glBindVertexArray(0);
  m.res->Sweep();
  // Holds one error flag raised since the loop at the top emptied them, or GL_NO_ERROR.
  m.stats.glError = glGetError();
}

// Returns the window's picture as RGBA bytes, top row first. Call it after RenderFrame and before
// the buffers are swapped, as a swap may leave the back buffer undefined.
std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows are packed without padding, matching the width * 4 bytes used below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom to top.
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends towards the middle: with 5 rows, 0 trades with 4 and 1 with 3, while
  // row 2 stays put.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
    uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  // The picture is opaque whatever blending left in the alpha channel.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

}  // namespace rb::gl
