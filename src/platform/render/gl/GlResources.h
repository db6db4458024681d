#pragma once
// The GPU side of what the renderer draws with, made on first use and kept
// while it is used: vertex arrays of meshes, textures of materials and of the
// UI, the shadow map and the scaled render target. Meshes and textures are
// keyed by address and content version (unique in the process), so a changed
// or a new object at a freed address is uploaded again; copies unused for a
// while are freed. Needs the GL context current for its whole life.

#include <cstdint>
#include <unordered_map>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlApi.h"
#include "platform/ui/UiTypes.h"

namespace rb::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t version = 0;
  long lastUsed = 0;
};

// Points the bound vertex array's instance attributes (4 to 7: the model
// matrix) at byteOffset in the bound instance buffer.
void SetInstanceAttributes(size_t byteOffset);

class GlResources {
 public:
  // instanceBuffer: the buffer every mesh's instance attributes read from.
  explicit GlResources(GLuint instanceBuffer);
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // Call once a frame: counts the frames that tell what is still in use.
  void BeginFrame() { ++frame_; }
  // Frees what has not been used for a while (every few hundred frames).
  void Sweep();

  GpuMesh& MeshFor(const Mesh& mesh);
  // A material's texture; white for none.
  GLuint TextureFor(const Texture* texture);
  // A UI texture; coverage is set for one-channel images (sampled as alpha).
  GLuint UiTextureFor(UiTextureId id, bool& coverage);
  GLuint whiteTexture() const { return whiteTexture_; }
  GLuint discTexture() const { return discTexture_; }
  // A tiling cloud pattern for the detailed sky: one channel, soft, repeating.
  GLuint cloudTexture() const { return cloudTexture_; }

  // The shadow map's depth texture and framebuffer at size x size.
  void EnsureShadowMap(int size);
  GLuint shadowFbo() const { return shadowFbo_; }
  GLuint shadowTexture() const { return shadowTexture_; }
  int shadowSize() const { return shadowSize_; }
  // The colour and depth target the 3D view is drawn into below full scale.
  void EnsureSceneTarget(int width, int height);
  GLuint sceneFbo() const { return sceneFbo_; }
  // A multisampled colour and depth target for edge smoothing; samples are
  // limited to what the driver offers. Returns the samples in use (0: none).
  int EnsureMultisampleTarget(int width, int height, int samples);
  GLuint multisampleFbo() const { return msFbo_; }

 private:
  struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    long lastUsed = 0;
  };
  GLuint instanceBuffer_;
  GLuint whiteTexture_ = 0, discTexture_ = 0, cloudTexture_ = 0;
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int sceneWidth_ = 0, sceneHeight_ = 0;
  GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  int msWidth_ = 0, msHeight_ = 0, msSamples_ = 0;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  std::unordered_map<UiTextureId, GpuTexture> uiTextures_;
  long frame_ = 0;
};

}  // namespace rb::gl
