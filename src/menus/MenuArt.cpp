#include "menus/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/UiTextures.h"

namespace rb::menu_art {

namespace {

// Signed distances (negative inside) of the few shapes the icons are made of.
float RoundedBox(Vec2 p, Vec2 center, Vec2 half, float radius) {
  Vec2 q = glm::abs(p - center) - half + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float Circle(Vec2 p, Vec2 center, float radius) { return glm::length(p - center) - radius; }
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  Vec2 pa = p - a, ba = b - a;
  float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * h) - halfWidth;
}
// Coverage of a pixel from a signed distance in pixels: a one-pixel soft edge.
float Coverage(float distance) { return Clamp01(0.5f - distance); }

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// A white icon whose alpha is the coverage of a shape given in unit
// coordinates (0..1 across the icon).
UiTextureId WhiteIcon(const char* name, int size, const std::function<float(Vec2)>& distanceInUnits) {
  UiTextureId found = UiTextures::Get().Find(name);
  if (found != UiTextures::kInvalid) return found;
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Vec2 p{(x + 0.5f) / size, (y + 0.5f) / size};
      float a = Coverage(distanceInUnits(p) * size);
      uint8_t* px = &pixels[static_cast<size_t>((y * size + x) * 4)];
      px[0] = px[1] = px[2] = 255;
      px[3] = Byte(a);
    }
  return UiTextures::Get().Register(name, size, size, 4, std::move(pixels));
}

// Deterministic hash noise for the skyline, so every run draws the same city.
float Hash(int i) {
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return (h & 0xffffu) / 65535.0f;
}

}  // namespace

UiTextureId Backdrop() {
  constexpr const char* kName = "MenuBackdrop";
  UiTextureId found = UiTextures::Get().Find(kName);
  if (found != UiTextures::kInvalid) return found;
  constexpr int kW = 640, kH = 360;
  const Vec3 top{0.03f, 0.07f, 0.16f}, horizon{0.13f, 0.33f, 0.52f}, glow{0.98f, 0.56f, 0.26f};
  const Vec3 farCity{0.06f, 0.13f, 0.24f}, nearCity{0.025f, 0.05f, 0.10f}, window{1.0f, 0.80f, 0.45f};
  std::vector<uint8_t> pixels(static_cast<size_t>(kW * kH * 4));
  // Two rows of buildings: a far, lighter one and a near, darker one.
  auto height = [](int column, float base, float spread, int salt) { return base + spread * Hash(column * 7 + salt); };
  for (int y = 0; y < kH; ++y) {
    float v = static_cast<float>(y) / (kH - 1);  // 0 top, 1 bottom
    for (int x = 0; x < kW; ++x) {
      float u = static_cast<float>(x) / (kW - 1);
      // Sky: night blue to a warm band just above the horizon.
      Vec3 c = glm::mix(top, horizon, std::pow(v, 1.4f));
      float sunGlow = std::exp(-std::pow((v - 0.72f) * 5.0f, 2.0f)) *
                      (0.55f + 0.45f * std::exp(-std::pow((u - 0.7f) * 2.5f, 2.0f)));
      c = glm::mix(c, glow, sunGlow * 0.45f);
      // Far skyline: 24 px wide blocks.
      int farCol = x / 24;
      float farTop = kH * (1.0f - height(farCol, 0.22f, 0.18f, 3));
      if (y > farTop) c = glm::mix(c, farCity, 0.85f);
      // Near skyline with lit windows.
      int nearCol = (x + 11) / 38;
      float nearTop = kH * (1.0f - height(nearCol, 0.10f, 0.16f, 11));
      if (y > nearTop) {
        c = nearCity;
        int wx = (x + 11) % 38, wy = y - static_cast<int>(nearTop);
        bool inWindow = wx > 6 && wx < 32 && (wx % 8) < 4 && wy > 6 && (wy % 10) < 5;
        if (inWindow && Hash(nearCol * 131 + (wx / 8) * 17 + wy / 10) > 0.55f) c = glm::mix(c, window, 0.65f);
      }
      // A soft vignette keeps the eye on the centre.
      float d = glm::length(Vec2(u - 0.5f, (v - 0.5f) * 0.8f));
      c *= 1.0f - 0.35f * std::pow(Clamp01(d * 1.4f), 2.0f);
      uint8_t* px = &pixels[static_cast<size_t>((y * kW + x) * 4)];
      px[0] = Byte(c.r);
      px[1] = Byte(c.g);
      px[2] = Byte(c.b);
      px[3] = 255;
    }
  }
  return UiTextures::Get().Register(kName, kW, kH, 4, std::move(pixels));
}

UiTextureId Padlock() {
  return WhiteIcon("MenuPadlock", 96, [](Vec2 p) {
    float body = RoundedBox(p, {0.5f, 0.66f}, {0.30f, 0.23f}, 0.06f);
    // The shackle: the upper half of a ring, its ends sunk into the body.
    float ring = std::abs(Circle(p, {0.5f, 0.40f}, 0.19f)) - 0.055f;
    if (p.y > 0.50f) ring = 1.0f;
    float shape = std::min(body, ring);
    // The keyhole is cut out of the body.
    float hole = std::min(Circle(p, {0.5f, 0.62f}, 0.06f), RoundedBox(p, {0.5f, 0.72f}, {0.025f, 0.07f}, 0.02f));
    return std::max(shape, -hole);
  });
}

UiTextureId Tick() {
  return WhiteIcon("MenuTick", 96, [](Vec2 p) {
    return std::min(Segment(p, {0.20f, 0.52f}, {0.42f, 0.74f}, 0.07f),
                    Segment(p, {0.42f, 0.74f}, {0.80f, 0.28f}, 0.07f));
  });
}

UiTextureId Coin() {
  constexpr const char* kName = "MenuCoin";
  UiTextureId found = UiTextures::Get().Find(kName);
  if (found != UiTextures::kInvalid) return found;
  constexpr int kSize = 96;
  const Vec3 rim{0.78f, 0.50f, 0.08f}, face{1.0f, 0.80f, 0.20f}, shine{1.0f, 0.95f, 0.70f};
  std::vector<uint8_t> pixels(static_cast<size_t>(kSize * kSize * 4));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      Vec2 p{(x + 0.5f) / kSize, (y + 0.5f) / kSize};
      float outer = Circle(p, {0.5f, 0.5f}, 0.46f) * kSize;
      float inner = Circle(p, {0.5f, 0.5f}, 0.36f) * kSize;
      Vec3 c = glm::mix(rim, face, Coverage(inner));
      // A raised bar across the face and a highlight at the top left.
      float bar = RoundedBox(p, {0.5f, 0.5f}, {0.06f, 0.20f}, 0.03f) * kSize;
      c = glm::mix(c, rim, Coverage(bar) * 0.8f);
      c = glm::mix(c, shine, Coverage(Circle(p, {0.36f, 0.33f}, 0.08f) * kSize) * 0.6f);
      uint8_t* px = &pixels[static_cast<size_t>((y * kSize + x) * 4)];
      px[0] = Byte(c.r);
      px[1] = Byte(c.g);
      px[2] = Byte(c.b);
      px[3] = Byte(Coverage(outer));
    }
  return UiTextures::Get().Register(kName, kSize, kSize, 4, std::move(pixels));
}

std::vector<uint8_t> AppIconPixels(int size) {
  const Vec3 skyTop{0.05f, 0.10f, 0.24f}, skyLow{0.98f, 0.56f, 0.26f};
  const Vec3 body{1.0f, 0.78f, 0.10f}, stripe{0.85f, 0.30f, 0.10f}, glass{0.10f, 0.20f, 0.34f};
  const Vec3 tyre{0.08f, 0.08f, 0.10f}, hub{0.70f, 0.72f, 0.76f}, rotor{0.86f, 0.89f, 0.93f};
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
  const float px = static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Vec2 p{(x + 0.5f) / px, (y + 0.5f) / px};
      auto cover = [&](float distanceInUnits) { return Coverage(distanceInUnits * px); };
      Vec3 c = glm::mix(skyTop, skyLow, std::pow(p.y, 1.6f));
      // The rotor: mast and blades above the roof.
      float rotorShape = std::min(Segment(p, {0.50f, 0.37f}, {0.50f, 0.25f}, 0.028f),
                                  Segment(p, {0.12f, 0.25f}, {0.88f, 0.25f}, 0.026f));
      c = glm::mix(c, rotor, cover(rotorShape));
      // The bus: body, a stripe along it, a row of windows and the windscreen.
      float hull = RoundedBox(p, {0.50f, 0.53f}, {0.38f, 0.17f}, 0.06f);
      c = glm::mix(c, body, cover(hull));
      float band = std::max(hull, std::abs(p.y - 0.615f) - 0.025f);
      c = glm::mix(c, stripe, cover(band));
      float windows = 1.0f;
      for (int i = 0; i < 4; ++i)
        windows = std::min(windows, RoundedBox(p, {0.20f + 0.13f * i, 0.47f}, {0.050f, 0.050f}, 0.015f));
      windows = std::min(windows, RoundedBox(p, {0.80f, 0.49f}, {0.060f, 0.070f}, 0.02f));
      c = glm::mix(c, glass, cover(windows));
      // Two wheels with light hubs.
      for (float wx : {0.27f, 0.73f}) {
        c = glm::mix(c, tyre, cover(Circle(p, {wx, 0.71f}, 0.085f)));
        c = glm::mix(c, hub, cover(Circle(p, {wx, 0.71f}, 0.035f)));
      }
      uint8_t* out = &pixels[static_cast<size_t>((y * size + x) * 4)];
      out[0] = Byte(c.r);
      out[1] = Byte(c.g);
      out[2] = Byte(c.b);
      out[3] = Byte(cover(RoundedBox(p, {0.5f, 0.5f}, {0.46f, 0.46f}, 0.12f)));
    }
  return pixels;
}

}  // namespace rb::menu_art
