/*
 * Builds RGBA textures in memory, four bytes per pixel, row after row, and fills them with simple
 * patterns. The pattern functions create a square texture and write it through SetPixel, which
 * turns 0..1 colours into bytes.
 */
#include "platform/render/Texture.h"

#include <cmath>

namespace rb {

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

// Sizes below 1 become 1, so there is at least one pixel; all start as opaque white, which White()
// relies on.
Texture::Texture(int width, int height, std::string name)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      name_(std::move(name)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255) {}

void Texture::SetPixel(int x, int y, Vec4 rgba) {
  // Writes outside the texture are dropped, while GetPixel clamps to the nearest edge pixel.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  for (int i = 0; i < 4; ++i) p[i] = ToByte(rgba[i]);
}

Vec4 Texture::GetPixel(int x, int y) const {
  x = Clamp(x, 0, width_ - 1);
  y = Clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

std::shared_ptr<Texture> Texture::White() {
  // Every caller shares this one texture, so a change to it shows everywhere.
  static std::shared_ptr<Texture> white = std::make_shared<Texture>(1, 1, "white");
  return white;
}

std::shared_ptr<Texture> Texture::Checker(int size, int cells, Vec4 a, Vec4 b) {
  auto t = std::make_shared<Texture>(size, size, "checker");
  // Whole-pixel cells can give more than asked: size 10 with 4 cells makes 2-pixel cells, five
  // across.
  int cell = std::max(1, size / std::max(cells, 1));
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
  t->nearest = true;
  return t;
}

std::shared_ptr<Texture> Texture::Stripes(int size, int stripes, Vec4 a, Vec4 b) {
  auto t = std::make_shared<Texture>(size, size, "stripes");
  // One stripe is a pair of bands: size 64 with 4 stripes gives bands of 8 pixels.
  int band = std::max(1, size / std::max(stripes * 2, 1));
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, ((x / band) % 2) ? b : a);
  return t;
}

std::shared_ptr<Texture> Texture::Noise(int size, Vec4 a, Vec4 b, uint64_t seed) {
  auto t = std::make_shared<Texture>(size, size, "noise");
  // The + 1 gives seed 0 a nonzero state; xorshift would stay at zero forever.
  uint64_t s = seed * 0x9E3779B97F4A7C15ull + 1;
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x) {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      float v = static_cast<float>(s >> 40) / static_cast<float>(1ull << 24);
      t->SetPixel(x, y, a + (b - a) * v);
    }
  return t;
}

}  // namespace rb
