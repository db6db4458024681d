/*
 * Keeps the GPU side of the renderer's data: vertex arrays, textures and the off-screen
 * framebuffers. Mesh and texture lookups go through caches that compare a stored version with the
 * source's, upload on a mismatch, and stamp the entry with frame_, which Sweep later reads to drop
 * idle meshes and textures. The Ensure methods build a render target and keep it until a call asks
 * for a different size or sample count. All of it, the destructor included, issues GL calls and so
 * needs the context current. Uploads and rebuilds change the GL bindings, so callers should bind
 * their own target and textures after calling in here.
 */
#include "platform/render/gl/GlResources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/gl/GlProgram.h"
#include "platform/ui/UiTextures.h"

namespace rb::gl {

namespace {

constexpr long kCacheSweepFrames = 300;  // GPU copies unused this long are freed

// Returns a new texture name that the caller must delete, and leaves it bound to GL_TEXTURE_2D on
// the active unit. The pixels must be tightly packed bytes in the given format.
GLuint MakeTexture(int width, int height, GLenum internalFormat, GLenum format, const void* pixels, bool nearest,
                   bool repeat, bool mipmaps) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows have no padding. With GL's default alignment of 4, a one-channel image 5 pixels wide
  // would be read as if each row took 8 bytes, which skews it and reads past its end.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format, GL_UNSIGNED_BYTE,
               pixels);
  GLint mag = nearest ? GL_NEAREST : GL_LINEAR;
  // The min filter must match the levels that exist: GL's default expects mipmaps, and a texture
  // without them would be incomplete. Nearest wins over mipmaps, so a nearest texture has only
  // level 0.
  GLint min = nearest ? GL_NEAREST : (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  if (mipmaps && !nearest) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

// A white disc with a soft edge, for particles.
std::vector<uint8_t> DiscPixels(int size) {
  // Every channel starts at 255 and only alpha is written below, so filtering between texels never
  // pulls in a dark fringe.
  std::vector<uint8_t> px(static_cast<size_t>(size * size * 4), 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float d = std::sqrt(dx * dx + dy * dy);
      // Alpha is full out to half the radius and falls to zero at the rim; clamping keeps the
      // corners, where d exceeds 1, at zero. At d = 0.75, a is 0.5 and its square stores 63, so
      // the edge fades faster than a straight ramp.
      float a = Clamp01((1.0f - d) / 0.5f);
      px[static_cast<size_t>((y * size + x) * 4 + 3)] = static_cast<uint8_t>(a * a * 255.0f);
    }
  return px;
}

// Tiling fractal value noise: five octaves of a lattice that wraps at the
// texture's edge, so the sky's clouds repeat without a seam.
std::vector<uint8_t> CloudPixels(int size) {
  // Hashes a lattice point to a repeatable value from 0 to 1. The arithmetic is unsigned, so
  // overflow wraps and is well defined.
  auto lattice = [](int x, int y, int period) {
    // Wrapping before hashing is what makes the image tile. With period 4, the right neighbour of
    // cell 3 is point 4, which becomes point 0, the same value the left edge starts from.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + 1442695041u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
  };
  // Eases the blend so that its slope is zero at both lattice points, which hides the grid lines
  // that a straight blend would show.
  auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
  std::vector<uint8_t> px(static_cast<size_t>(size * size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float v = 0.0f, weight = 0.5f, total = 0.0f;
      // Each octave doubles the lattice and halves its weight: periods 4, 8, 16, 32 and 64. Whole
      // periods fit the texture, so every octave tiles on its own.
      for (int octave = 0, period = 4; octave < 5; ++octave, period *= 2, weight *= 0.5f) {
        // Pixel to lattice units: in a 256 pixel image with period 4, x = 96 gives 1.5, halfway
        // between points 1 and 2.
        float fx = static_cast<float>(x) * static_cast<float>(period) / static_cast<float>(size);
        float fy = static_cast<float>(y) * static_cast<float>(period) / static_cast<float>(size);
        int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        float tx = smooth(fx - static_cast<float>(ix)), ty = smooth(fy - static_cast<float>(iy));
        float top = lattice(ix, iy, period) + (lattice(ix + 1, iy, period) - lattice(ix, iy, period)) * tx;
        float bottom = lattice(ix, iy + 1, period) +
                       (lattice(ix + 1, iy + 1, period) - lattice(ix, iy + 1, period)) * tx;
        v += (top + (bottom - top) * ty) * weight;
        total += weight;
      }
      // The five weights add up to 0.96875, so dividing by their sum lets the noise use the full
      // range.
      px[static_cast<size_t>(y * size + x)] = static_cast<uint8_t>(std::lround(Clamp01(v / total) * 255.0f));
    }
  return px;
}

}  // namespace

// Points attributes 4 to 7 at the four columns of a Mat4, starting byteOffset into the buffer. It
// binds nothing itself: the target vertex array and the instance buffer must both be bound
// already. Changing the offset lets a draw begin at a later matrix, as GL 3.3 has no base instance
// argument.
void SetInstanceAttributes(size_t byteOffset) {
  for (GLuint col = 0; col < 4; ++col)
    glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                          reinterpret_cast<const void*>(byteOffset + col * sizeof(Vec4)));
}

// The instance buffer is only borrowed: its name is written into each mesh's vertex array, and the
// destructor does not delete it. It must therefore stay the same buffer object while these meshes
// are drawn.
GlResources::GlResources(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {
  const uint8_t white[4] = {255, 255, 255, 255};
  whiteTexture_ = MakeTexture(1, 1, GL_RGBA8, GL_RGBA, white, true, true, false);
  std::vector<uint8_t> disc = DiscPixels(64);
  discTexture_ = MakeTexture(64, 64, GL_RGBA8, GL_RGBA, disc.data(), false, false, true);
  std::vector<uint8_t> clouds = CloudPixels(256);
  cloudTexture_ = MakeTexture(256, 256, GL_R8, GL_RED, clouds.data(), false, true, true);
}

GlResources::~GlResources() {
  for (auto& [_, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [_, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [_, t] : uiTextures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteTextures(1, &discTexture_);
  glDeleteTextures(1, &cloudTexture_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
  if (msColor_) glDeleteRenderbuffers(1, &msColor_);
  if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
}

// Returns the sample count in use, or 0 when there is no multisampled target to draw into. A
// request for 8 on a driver that allows 4 gives 4; a request for 1 gives 0.
int GlResources::EnsureMultisampleTarget(int width, int height, int samples) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  samples = std::min(samples, static_cast<int>(most));
  if (samples < 2) return 0;
  // The comparison uses the clamped count, so asking for more than the driver allows does not
  // rebuild the target on each call.
  if (msFbo_ && msWidth_ == width && msHeight_ == height && msSamples_ == samples) return samples;
  if (!msFbo_) glGenFramebuffers(1, &msFbo_);
  if (msColor_) glDeleteRenderbuffers(1, &msColor_);
  if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
  glGenRenderbuffers(1, &msColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &msDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
  // Depth must have the same size and sample count as colour, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    // Smoothing is a nicety: without it the frame is drawn all the same.
    glDeleteFramebuffers(1, &msFbo_);
    // A zero name makes the next call miss the early return and try again; that call, or the
    // destructor, also releases the two renderbuffers still held.
    msFbo_ = 0;
    return 0;
  }
  msWidth_ = width;
  msHeight_ = height;
  msSamples_ = samples;
  return samples;
}

// Entries are keyed by the mesh's address, and only a changed version() triggers a new upload, so
// editing vertices without changing the version leaves the old data on the GPU.
GpuMesh& GlResources::MeshFor(const Mesh& mesh) {
  GpuMesh& g = meshes_[&mesh];
  // Stamped before the early return, so that a cache hit also counts as use and keeps the entry
  // from Sweep.
  g.lastUsed = frame_;
  if (g.vao && g.version == mesh.version()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  g.version = mesh.version();
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so it has to happen while g.vao is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  // glVertexAttribPointer captures whichever array buffer is bound at that moment. Attributes 0 to
  // 3 have already captured g.vbo, so switching now affects only the instance attributes.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint col = 0; col < 4; ++col) {
    glEnableVertexAttribArray(4 + col);
    // A divisor of 1 moves on one matrix per instance instead of one per vertex.
    glVertexAttribDivisor(4 + col, 1);
  }
  SetInstanceAttributes(0);
  // Unbound so that a later index buffer binding cannot alter this mesh's vertex array.
  glBindVertexArray(0);
  return g;
}

// A null texture gives the shared white texel, so the caller always has something to bind. The
// name belongs to the cache and changes when the version does, so fetch it again rather than
// storing it.
GLuint GlResources::TextureFor(const Texture* texture) {
  if (!texture) return whiteTexture_;
  GpuTexture& g = textures_[texture];
  g.lastUsed = frame_;
  if (g.id && g.version == texture->version()) return g.id;
  if (g.id) glDeleteTextures(1, &g.id);
  g.id = MakeTexture(texture->width(), texture->height(), GL_RGBA8, GL_RGBA, texture->pixels().data(), texture->nearest,
                     true, true);
  g.version = texture->version();
  return g.id;
}

// Sets coverage when the image has a single channel, which is uploaded as red only and so must be
// read differently from RGBA. An absent, external or empty image gives the white texel.
GLuint GlResources::UiTextureFor(UiTextureId id, bool& coverage) {
  // Cleared first because the white fallback is RGBA and must not be read as coverage.
  coverage = false;
  const UiTextureData* data = UiTextures::Get().Data(id);
  if (!data || data->external || data->width <= 0 || data->height <= 0 || data->pixels.empty()) return whiteTexture_;
  coverage = data->channels == 1;
  GpuTexture& g = uiTextures_[id];
  g.lastUsed = frame_;
  if (g.id && g.version == data->version) return g.id;
  if (g.id) glDeleteTextures(1, &g.id);
  bool one = data->channels == 1;
  g.id = MakeTexture(data->width, data->height, one ? GL_R8 : GL_RGBA8, one ? GL_RED : GL_RGBA, data->pixels.data(),
                     false, false, false);
  g.version = data->version;
  return g.id;
}

// Builds a square depth-only target and returns at once while the size is unchanged. After a
// rebuild the default framebuffer is bound.
void GlResources::EnsureShadowMap(int size) {
  if (shadowFbo_ && shadowSize_ == size) return;
  if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes sampling return the result of a depth comparison instead of the depth: 1 where the
  // reference is at or nearer than the stored value. Shaders must read it through a shadow
  // sampler.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  GLenum none = GL_NONE;
  // There is no colour attachment, so colour drawing and reading are switched off; this is stored
  // in the framebuffer object.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw GlError("the shadow map framebuffer (" + std::to_string(size) + " pixels) is not complete");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowSize_ = size;
}

// Colour is a texture so that it can be sampled afterwards, while depth is a renderbuffer used
// only for testing during the draw. A new size replaces both attachments but keeps the framebuffer
// name.
void GlResources::EnsureSceneTarget(int width, int height) {
  if (sceneFbo_ && sceneWidth_ == width && sceneHeight_ == height) return;
  if (!sceneFbo_) glGenFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  glGenTextures(1, &sceneColor_);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw GlError("the scaled render target (" + std::to_string(width) + "x" + std::to_string(height) +
                  ") is not complete");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  sceneWidth_ = width;
  sceneHeight_ = height;
}

// Does work only on frames divisible by kCacheSweepFrames, so an idle entry outlives the limit by
// up to one interval: last used at frame 299 it goes at 600, but last used at 300 it is exactly
// 300 old then and stays until 900.
void GlResources::Sweep() {
  if (frame_ % kCacheSweepFrames != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > kCacheSweepFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      // The GL names go first, since the entry is where they are kept; erase then returns the next
      // valid iterator, so the loop must not advance it again.
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kCacheSweepFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rb::gl
