/*
 * Keeps the UI's images in one table where a texture's id is its index, with an alias table beside
 * it that redirects draws. The constructor paints the built-in images, the marks among them from
 * distance functions turned into antialiased pixels. Entries are replaced in place but not
 * removed, so an id stays good once handed out. A rising version number tells users of an image
 * that its pixels changed.
 */
#include "platform/ui/UiTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace rb {

UiTextures& UiTextures::Get() {
  static UiTextures textures;
  return textures;
}

namespace {

constexpr int kMarkSize = 64;

// Distance from p to an axis-aligned box (negative inside).
float BoxDistance(Vec2 p, Vec2 centre, Vec2 half) {
  // Outside the box the first term is the distance to it and the second is zero; inside, the first
  // is zero and the second is the negative depth. A point 3 right of and 4 below a corner gives 5.
  Vec2 d = glm::abs(p - centre) - half;
  return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

// An RGBA mark from a distance function (pixels, negative inside): the shape
// in its colour over a dark rim 1.5 pixels wide, antialiased.
std::vector<uint8_t> PaintMark(const std::function<float(Vec2)>& shape, Vec4 colour) {
  std::vector<uint8_t> px(static_cast<size_t>(kMarkSize * kMarkSize * 4));
  for (int y = 0; y < kMarkSize; ++y)
    for (int x = 0; x < kMarkSize; ++x) {
      float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      // Coverage fades over one pixel centred on the edge: 1 at d = -0.5, 0.5 at d = 0, and 0 at d
      // = 0.5.
      float inner = Clamp01(0.5f - d);
      float rim = Clamp01(0.5f - (d - 1.5f)) * 0.55f;
      // The shape over the rim, straight alpha.
      float a = inner + rim * (1.0f - inner);
      // The rim is black, so it adds alpha but no colour. Dividing by a keeps the colour
      // unmultiplied: at d = 0, inner is 0.5, a is 0.775 and the colour is scaled by about 0.65.
      Vec3 c = a > 0.0f ? Vec3(colour) * (inner / a) : Vec3(0.0f);
      size_t i = static_cast<size_t>((y * kMarkSize + x) * 4);
      for (int k = 0; k < 3; ++k) px[i + static_cast<size_t>(k)] = static_cast<uint8_t>(std::lround(255.0f * c[k]));
      px[i + 3] = static_cast<uint8_t>(std::lround(255.0f * a * colour.a));
    }
  return px;
}

// Four L-shaped corner brackets inside the mark, arm length and thickness in pixels.
float Brackets(Vec2 p, float inset, float arm, float thick) {
  float d = 1e9f;
  const float lo = inset, hi = kMarkSize - inset;
  for (float cx : {lo, hi})
    for (float cy : {lo, hi}) {
      // The signs point the arms inward from each corner. With inset 4, arm 16 and thickness 3,
      // the top-left horizontal arm covers x 4 to 20 and y 4 to 7.
      float sx = cx == lo ? 1.0f : -1.0f, sy = cy == lo ? 1.0f : -1.0f;
      d = std::min(d, BoxDistance(p, {cx + sx * arm * 0.5f, cy + sy * thick * 0.5f}, {arm * 0.5f, thick * 0.5f}));
      d = std::min(d, BoxDistance(p, {cx + sx * thick * 0.5f, cy + sy * arm * 0.5f}, {thick * 0.5f, arm * 0.5f}));
    }
  return d;
}

}  // namespace

UiTextures::UiTextures() {
  // Registration order fixes the ids: these six calls must stay in step with the texture constants
  // 0 to 5 in UiTypes.h.
  Register("white", 1, 1, 4, {255, 255, 255, 255});
  // Replaced by the real atlas when the font first loads.
  Register("font", 1, 1, 1, {255});
  // A disc with a one-pixel soft rim, for round knobs and buttons.
  constexpr int kSize = 64;
  std::vector<uint8_t> disc(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = static_cast<float>(x) + 0.5f - kSize * 0.5f, dy = static_cast<float>(y) + 0.5f - kSize * 0.5f;
      // Positive inside the disc, the opposite sign to the mark distances, hence the plus 0.5 in
      // the coverage below.
      float edge = kSize * 0.5f - std::sqrt(dx * dx + dy * dy);
      disc[static_cast<size_t>(y * kSize + x)] = static_cast<uint8_t>(std::lround(255.0f * Clamp01(edge + 0.5f)));
    }
  Register("circle", kSize, kSize, 1, std::move(disc));

  const Vec2 mid{kMarkSize * 0.5f};
  Register("crosshair", kMarkSize, kMarkSize, 4,
           PaintMark(
               [&](Vec2 p) {
                 // Taking the smallest distance joins the parts into one shape. The ring covers
                 // radii 16.75 to 19.25, and the ticks run from 19 to 29, so they touch it.
                 Vec2 q = p - mid;
                 float r = glm::length(q);
                 float d = std::abs(r - 18.0f) - 1.25f;                               // ring
                 d = std::min(d, r - 2.0f);                                           // centre dot
                 d = std::min(d, BoxDistance(p, mid + Vec2(0, -24), {1.25f, 5.0f}));  // ticks
                 d = std::min(d, BoxDistance(p, mid + Vec2(0, 24), {1.25f, 5.0f}));
                 d = std::min(d, BoxDistance(p, mid + Vec2(-24, 0), {5.0f, 1.25f}));
                 d = std::min(d, BoxDistance(p, mid + Vec2(24, 0), {5.0f, 1.25f}));
                 return d;
               },
               {1.0f, 1.0f, 1.0f, 1.0f}));
  Register("lock-on", kMarkSize, kMarkSize, 4,
           PaintMark([](Vec2 p) { return Brackets(p, 4.0f, 16.0f, 3.0f); }, {1.0f, 0.78f, 0.2f, 1.0f}));
  Register("locked", kMarkSize, kMarkSize, 4,
           PaintMark(
               [&](Vec2 p) {
                 // The absolute value turns the solid box into its outline, 2 pixels thick and 24
                 // pixels from the middle on each side.
                 float frame = std::abs(BoxDistance(p, mid, Vec2(kMarkSize * 0.5f - 8.0f))) - 1.0f;
                 float dot = glm::length(p - mid) - 3.0f;
                 return std::min({Brackets(p, 3.0f, 18.0f, 4.0f), frame, dot});
               },
               {1.0f, 0.25f, 0.2f, 1.0f}));
}

UiTextureId UiTextures::Register(std::string name, int width, int height, int channels, std::vector<uint8_t> pixels) {
  UiTextureId id = Find(name);
  if (id == kInvalid) {
    id = static_cast<UiTextureId>(textures_.size());
    // Starting at version 0 lets the shared increment below give a new image version 1 and its
    // first replacement version 2.
    textures_.push_back({});
    textures_.back().version = 0;
  }
  // Taken only after the push, which may move the table's elements.
  UiTextureData& t = textures_[id];
  t.name = std::move(name);
  t.width = width;
  t.height = height;
  t.channels = channels;
  t.pixels = std::move(pixels);
  t.external = false;
  ++t.version;
  return id;
}

UiTextureId UiTextures::RegisterExternal(std::string name) {
  UiTextureId id = Find(name);
  // An existing entry is returned untouched, even one holding CPU pixels; it does not become
  // external.
  if (id != kInvalid) return id;
  id = static_cast<UiTextureId>(textures_.size());
  UiTextureData t;
  t.name = std::move(name);
  t.external = true;
  textures_.push_back(std::move(t));
  return id;
}

UiTextureId UiTextures::Find(std::string_view name) const {
  for (size_t i = 0; i < textures_.size(); ++i)
    if (textures_[i].name == name) return static_cast<UiTextureId>(i);
  return kInvalid;
}

void UiTextures::SetAlias(UiTextureId from, UiTextureId to, const Rect& uv) {
  // Grows only as far as the highest aliased id; slots in between stay unset, so Resolve leaves
  // those ids alone.
  if (from >= aliases_.size()) aliases_.resize(from + 1);
  aliases_[from] = {true, to, uv};
}

// The pointer is into the table, so registering a new name can invalidate it. Ids past the end,
// kInvalid included, give null.
const UiTextureData* UiTextures::Data(UiTextureId id) const { return id < textures_.size() ? &textures_[id] : nullptr; }

}  // namespace rb
