#pragma once
// An RGBA8 image in memory. Textures are made procedurally (checker, stripes,
// noise) or by the UI's font baker; the GL renderer uploads a texture the first
// time it is drawn and again whenever its version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace rb {

class Texture {
 public:
  Texture(int width, int height, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& pixels() { return pixels_; }
  // Call after editing pixels() so the GPU copy is refreshed.
  void MarkChanged() { version_ = Mesh::NextContentVersion(); }
  // Unique across the process (see Mesh::version).
  uint64_t version() const { return version_; }
  // Nearest sampling keeps pixel art and the low-poly look crisp.
  bool nearest = false;

  void SetPixel(int x, int y, Vec4 rgba);
  Vec4 GetPixel(int x, int y) const;

  // Procedural textures, each of size x size pixels.
  static std::shared_ptr<Texture> White();
  static std::shared_ptr<Texture> Checker(int size, int cells, Vec4 a, Vec4 b);
  static std::shared_ptr<Texture> Stripes(int size, int stripes, Vec4 a, Vec4 b);
  static std::shared_ptr<Texture> Noise(int size, Vec4 a, Vec4 b, uint64_t seed);

 private:
  int width_, height_;
  std::string name_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = Mesh::NextContentVersion();
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace rb
