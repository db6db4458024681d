#include "scenes/city/CityTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace rb::city_looks {

namespace {

// A repeatable hash of two integers, 0 to 1: per brick or slab shading.
float Hash(int x, int y, int seed = 0) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth value noise that repeats every `period` cells.
float TiledNoise(float x, float y, int period, int seed) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float tx = x - static_cast<float>(ix), ty = y - static_cast<float>(iy);
  tx = tx * tx * (3.0f - 2.0f * tx);
  ty = ty * ty * (3.0f - 2.0f * ty);
  auto at = [&](int cx, int cy) {
    return Hash(((cx % period) + period) % period, ((cy % period) + period) % period, seed);
  };
  float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
  float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

// What a facade texel is, by the meaning of its alpha.
constexpr float kWall = 1.0f, kTrim = 0.5f, kGlass = 0.0f;

struct Texel {
  Vec3 rgb;
  float kind;
};

bool Inside(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// Glass darker at the foot than at the head, as a window shows the sky.
Texel GlassAt(float y, float y0, float y1) {
  float t = std::clamp((y - y0) / std::max(y1 - y0, 0.01f), 0.0f, 1.0f);
  return {Vec3(0.1f, 0.14f, 0.19f) + Vec3(0.1f, 0.12f, 0.14f) * t, kGlass};
}

// A framed window from (x0, y0) to (x1, y1) (metres in the bay; y up from the
// storey's floor), with a mullion and a transom; nothing outside it.
bool Window(float x, float y, float x0, float y0, float x1, float y1, const Vec3& frame, Texel& out) {
  if (!Inside(x, y, x0, y0, x1, y1)) return false;
  const float f = 0.08f, bar = 0.05f;
  float mid = (x0 + x1) * 0.5f, transom = y1 - (y1 - y0) * 0.28f;
  bool edge = x < x0 + f || x >= x1 - f || y < y0 + f || y >= y1 - f;
  bool bars = std::abs(x - mid) < bar * 0.5f || std::abs(y - transom) < bar * 0.5f;
  out = edge || bars ? Texel{frame, kTrim} : GlassAt(y, y0, y1);
  return true;
}

// Brick courses 0.14 m high, bricks 0.42 m long, each course shifted half a
// brick, with light mortar joints.
Texel Brick(float x, float y) {
  int course = static_cast<int>(std::floor(y / 0.14f));
  float shifted = x + (course % 2 ? 0.21f : 0.0f);
  int brick = static_cast<int>(std::floor(shifted / 0.42f));
  float inCourse = y - static_cast<float>(course) * 0.14f;
  float inBrick = shifted - static_cast<float>(brick) * 0.42f;
  if (inCourse < 0.022f || inBrick < 0.022f) return {Vec3(0.78f, 0.76f, 0.72f), kTrim};
  float shade = 0.82f + 0.16f * Hash(brick, course, 1);
  return {Vec3(shade), kWall};
}

// Dressed stone: courses 0.35 m high of blocks 0.7 m long with fine joints.
Texel Ashlar(float x, float y, float joint) {
  int course = static_cast<int>(std::floor(y / 0.35f));
  float shifted = x + (course % 2 ? 0.35f : 0.0f);
  int block = static_cast<int>(std::floor(shifted / 0.7f));
  float inCourse = y - static_cast<float>(course) * 0.35f;
  float inBlock = shifted - static_cast<float>(block) * 0.7f;
  if (inCourse < joint || inBlock < joint) return {Vec3(0.62f), kWall};
  return {Vec3(0.88f + 0.1f * Hash(block, course, 2)), kWall};
}

Texel Render(float x, float y) { return {Vec3(0.9f + 0.06f * TiledNoise(x * 6.0f, y * 6.0f, 24, 3)), kWall}; }

// The upper storeys, y from 0 (the floor) to kStoreyHeight.
Texel UpperStorey(FacadeStyle style, float x, float y) {
  Texel t;
  const Vec3 white(0.93f, 0.93f, 0.9f), stone(0.86f, 0.83f, 0.76f);
  switch (style) {
    case FacadeStyle::Brick:
      if (Window(x, y, 0.9f, 0.95f, 3.1f, 2.75f, white, t)) return t;
      if (Inside(x, y, 0.8f, 0.78f, 3.2f, 0.95f)) return {stone, kTrim};         // sill
      if (Inside(x, y, 0.85f, 2.75f, 3.15f, 2.95f)) return {Vec3(0.7f), kWall};  // lintel
      return Brick(x, y);
    case FacadeStyle::Stone: {
      // A tall window with a round head.
      float cx = 2.0f, half = 0.7f, spring = 2.45f;
      float dx = x - cx, dy = y - spring;
      bool head = y >= spring && dx * dx + dy * dy < half * half;
      if (Inside(x, y, cx - half, 0.75f, cx + half, spring) || head) {
        float ring = head ? half - std::sqrt(dx * dx + dy * dy) : std::min(x - (cx - half), (cx + half) - x);
        bool frame = ring < 0.08f || y < 0.83f || std::abs(dx) < 0.03f || std::abs(y - spring) < 0.03f;
        return frame ? Texel{white, kTrim} : GlassAt(y, 0.75f, spring + half);
      }
      if (Inside(x, y, cx - half - 0.12f, 0.6f, cx + half + 0.12f, 0.75f)) return {stone, kTrim};
      if (y < 0.22f) return {Vec3(0.8f), kWall};  // the string course between storeys
      return Ashlar(x, y, 0.018f);
    }
    case FacadeStyle::Plaster: {
      const Vec3 shutter(0.2f, 0.38f, 0.3f);
      if (Window(x, y, 1.2f, 0.9f, 2.8f, 2.7f, white, t)) return t;
      bool leftShutter = Inside(x, y, 0.55f, 0.9f, 1.15f, 2.7f), rightShutter = Inside(x, y, 2.85f, 0.9f, 3.45f, 2.7f);
      if (leftShutter || rightShutter) {
        bool slat = std::fmod(y, 0.12f) < 0.025f;
        return {shutter * (slat ? 0.7f : 1.0f), kTrim};
      }
      if (Inside(x, y, 1.0f, 0.75f, 3.0f, 0.9f)) return {white, kTrim};
      if (y < 0.18f) return {Vec3(0.84f), kWall};
      return Render(x, y);
    }
    case FacadeStyle::Office:
      if (y < 0.95f) return {Vec3(0.86f + 0.05f * TiledNoise(x * 4.0f, y * 4.0f, 16, 4)), kWall};  // spandrel
      if (std::fmod(x + 0.03f, 1.0f) < 0.06f) return {Vec3(0.35f, 0.37f, 0.4f), kTrim};            // mullions
      return GlassAt(y, 0.95f, kStoreyHeight);
  }
  return Render(x, y);
}

// The ground floor, y from 0 (the pavement) to kStoreyHeight.
Texel GroundFloor(FacadeStyle style, float x, float y) {
  Texel t;
  const Vec3 dark(0.18f, 0.17f, 0.16f), white(0.93f, 0.93f, 0.9f), wood(0.36f, 0.22f, 0.14f);
  switch (style) {
    case FacadeStyle::Brick:
      if (y < 0.3f) return {Vec3(0.3f, 0.3f, 0.32f), kTrim};                                // plinth
      if (Inside(x, y, 0.0f, 2.95f, 4.0f, 3.4f)) return {Vec3(0.12f, 0.3f, 0.26f), kTrim};  // the shop's fascia
      if (Inside(x, y, 2.75f, 0.3f, 3.6f, 2.6f)) {                                          // the shop door
        bool frame = x < 2.83f || x > 3.52f || y > 2.52f;
        return frame ? Texel{dark, kTrim} : GlassAt(y, 0.3f, 2.6f);
      }
      if (Window(x, y, 0.3f, 0.6f, 2.65f, 2.8f, dark, t)) return t;
      return Brick(x, y);
    case FacadeStyle::Stone: {
      float cx = 2.0f, half = 0.8f, spring = 2.2f;
      float dx = x - cx, dy = y - spring;
      if (Inside(x, y, cx - half, 0.0f, cx + half, spring) || (y >= spring && dx * dx + dy * dy < half * half)) {
        bool split = std::abs(dx) < 0.03f;
        return split ? Texel{dark, kTrim} : Texel{wood * (0.85f + 0.15f * std::sin(x * 40.0f)), kTrim};
      }
      return Ashlar(x, y, 0.035f);  // rusticated: deeper joints
    }
    case FacadeStyle::Plaster:
      if (y < 0.25f) return {Vec3(0.45f, 0.43f, 0.4f), kTrim};
      if (Inside(x, y, 0.5f, 0.25f, 1.6f, 2.5f)) {  // a panelled door
        bool panel = std::abs(x - 1.05f) < 0.02f || std::abs(y - 1.4f) < 0.02f || x < 0.58f || x > 1.52f || y > 2.42f;
        return {panel ? wood * 0.7f : wood, kTrim};
      }
      if (Window(x, y, 2.1f, 1.0f, 3.4f, 2.5f, white, t)) return t;
      return Render(x, y);
    case FacadeStyle::Office:
      if (y > 3.0f) return {Vec3(0.8f), kWall};
      if (std::fmod(x, 2.0f) < 0.08f || y < 0.12f) return {Vec3(0.3f, 0.32f, 0.35f), kTrim};
      return GlassAt(y, 0.0f, 3.0f);
  }
  return Render(x, y);
}

template <class Paint>
TexturePtr Painted(int width, int height, const char* name, bool nearest, Paint&& paint) {
  auto texture = std::make_shared<Texture>(width, height, name);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texture->SetPixel(x, y, paint(x, y));
  texture->nearest = nearest;
  texture->MarkChanged();
  return texture;
}

TexturePtr MakeFacade(FacadeStyle style) {
  constexpr int kWidth = 128, kStorey = 128;
  return Painted(kWidth, kStorey * 2, "Facade", false, [style](int px, int py) {
    float x = (static_cast<float>(px) + 0.5f) / kWidth * kBayWidth;
    bool ground = py >= kStorey;
    int row = ground ? py - kStorey : py;
    float y = (1.0f - (static_cast<float>(row) + 0.5f) / kStorey) * kStoreyHeight;
    Texel t = ground ? GroundFloor(style, x, y) : UpperStorey(style, x, y);
    return Vec4(t.rgb, t.kind);
  });
}

// ---- The street ---------------------------------------------------------

// One point of a street square, (u, v) metres from its corner.
Vec4 StreetPixel(float u, float v, float spacing, float block) {
  const float edge = (spacing - block) * 0.5f;  // where the block starts
  const float kerb = edge - 3.5f;               // the pavement's outer edge
  const float blockEnd = spacing - edge, kerbEnd = spacing - kerb;
  // Distance from the square's edge: the road's centre line is at 0.
  auto fromCentre = [&](float w) { return std::min(w, spacing - w); };
  bool roadU = u < kerb || u > kerbEnd;  // on the road running along v (across u)
  bool roadV = v < kerb || v > kerbEnd;
  float grain = 0.9f + 0.1f * TiledNoise(u * 1.3f, v * 1.3f, static_cast<int>(spacing * 1.3f), 7) +
                0.04f * Hash(static_cast<int>(u * 12.0f), static_cast<int>(v * 12.0f), 8);
  Vec3 asphalt = Vec3(0.31f, 0.315f, 0.33f) * grain;
  if (!roadU && !roadV) {
    // The block and the pavement round it: slabs 1.5 m square, a kerb stone
    // at the road's edge with a dark gutter line before it.
    float out = std::min({u - kerb, kerbEnd - u, v - kerb, kerbEnd - v});
    if (u >= edge && u <= blockEnd && v >= edge && v <= blockEnd) return Vec4(0.5f, 0.5f, 0.48f, 1.0f);
    if (out < 0.12f) return Vec4(Vec3(0.2f, 0.2f, 0.21f), 1.0f);
    if (out < 0.4f) return Vec4(Vec3(0.78f, 0.77f, 0.73f), 1.0f);
    bool joint = std::fmod(u, 1.5f) < 0.05f || std::fmod(v, 1.5f) < 0.05f;
    float slab = 0.62f + 0.06f * Hash(static_cast<int>(u / 1.5f), static_cast<int>(v / 1.5f), 9);
    return Vec4(Vec3(slab * (joint ? 0.82f : 1.0f)) * Vec3(1.0f, 0.99f, 0.95f), 1.0f);
  }
  const Vec3 white(0.9f, 0.9f, 0.86f), yellow(0.92f, 0.75f, 0.2f);
  bool junction = roadU && roadV;
  if (junction) return Vec4(asphalt, 1.0f);
  // On one road: `across` is the distance from its centre line, `along` runs
  // down it, from the junction at one end to the one at the other.
  float across = roadU ? fromCentre(u) : fromCentre(v);
  float along = roadU ? v : u;
  float sideOfLine = roadU ? (u < spacing * 0.5f ? u : u - spacing) : (v < spacing * 0.5f ? v : v - spacing);
  float fromJunction = std::min(along - kerb, kerbEnd - along);  // metres into the road from the junction's edge
  // Zebra crossing across the road just out of the junction, then a stop line
  // on the side where the traffic comes up to the junction.
  if (fromJunction >= 0.6f && fromJunction < 4.6f) {
    bool stripe = std::fmod(across, 1.2f) < 0.6f && across < kerb - 0.6f;
    return Vec4(stripe ? white : asphalt, 1.0f);
  }
  bool approaching = (along < spacing * 0.5f) == (sideOfLine > 0.0f);
  if (fromJunction >= 5.2f && fromJunction < 5.6f && approaching && across > 0.3f && across < kerb - 0.4f)
    return Vec4(white, 1.0f);
  // A double yellow centre line, dashed white lines between the lanes.
  if (across > 0.05f && across < 0.17f && fromJunction > 5.6f) return Vec4(yellow, 1.0f);
  bool dash = std::fmod(along, 6.0f) < 3.0f;
  if (std::abs(across - kerb * 0.5f) < 0.08f && dash && fromJunction > 5.6f) return Vec4(white, 1.0f);
  return Vec4(asphalt, 1.0f);
}

}  // namespace

TexturePtr FacadeTexture(FacadeStyle style) {
  static std::array<TexturePtr, 4> made;
  TexturePtr& t = made[static_cast<size_t>(style)];
  if (!t) t = MakeFacade(style);
  return t;
}

TexturePtr StreetTexture(float spacing, float block) {
  static TexturePtr made;
  static float madeFor[2] = {0.0f, 0.0f};
  if (made && madeFor[0] == spacing && madeFor[1] == block) return made;
  constexpr int kSize = 1024;
  made = Painted(kSize, kSize, "Street", false, [&](int px, int py) {
    float u = (static_cast<float>(px) + 0.5f) / kSize * spacing, v = (static_cast<float>(py) + 0.5f) / kSize * spacing;
    return StreetPixel(u, v, spacing, block);
  });
  madeFor[0] = spacing;
  madeFor[1] = block;
  return made;
}

TexturePtr LawnTexture() {
  static TexturePtr made = Painted(256, 256, "Lawn", false, [](int x, int y) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    float patches = TiledNoise(fx / 32.0f, fy / 32.0f, 8, 11) * 0.6f + TiledNoise(fx / 8.0f, fy / 8.0f, 32, 12) * 0.4f;
    float blade = Hash(x, y, 13);
    Vec3 light(0.42f, 0.62f, 0.28f), deep(0.25f, 0.45f, 0.2f);
    Vec3 c = deep + (light - deep) * patches;
    if (blade > 0.93f) c *= 0.8f;                     // tufts
    if (blade < 0.004f) c = Vec3(0.95f, 0.9f, 0.5f);  // a daisy here and there
    return Vec4(c * (0.95f + 0.1f * blade), 1.0f);
  });
  return made;
}

TexturePtr PavingTexture() {
  static TexturePtr made = Painted(256, 256, "Paving", false, [](int x, int y) {
    constexpr int kSlab = 32;
    bool joint = x % kSlab < 2 || y % kSlab < 2;
    float shade = 0.6f + 0.1f * Hash(x / kSlab, y / kSlab, 21) + 0.03f * Hash(x, y, 22);
    return Vec4(Vec3(joint ? 0.44f : shade) * Vec3(1.0f, 0.98f, 0.94f), 1.0f);
  });
  return made;
}

}  // namespace rb::city_looks
