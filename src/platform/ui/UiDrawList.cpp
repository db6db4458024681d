/*
 * Collects a frame's triangles into one vertex and one index list, split into commands where the
 * texture or clip changes. The shape methods skip invisible or fully clipped shapes, call Begin
 * with their index count, and only then append indices, because Begin takes firstIndex from the
 * current end of the index list. Clips form a stack whose top is already the intersection of those
 * below it.
 */
#include "platform/ui/UiDrawList.h"

#include "platform/ui/UiTextures.h"

namespace rb {

Vec2 CanvasMapping::Map(Vec2 p) const {
  // A failed projection is not reported here, and without a projector the result is zero; use
  // TryMap where that matters.
  Vec2 screen{0.0f};
  TryMap(p, screen);
  return screen;
}

bool CanvasMapping::TryMap(Vec2 p, Vec2& screen) const {
  if (!world) {
    screen = origin + axisX * p.x + axisY * p.y;
    return true;
  }
  if (!project || !*project) return false;
  return (*project)(worldOrigin + worldX * p.x + worldY * p.y, screen);
}

void UiDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  textCount_ = 0;
  clips_.clear();
}

void UiDrawList::NoteText(std::string_view text, const Rect& rect, const Color& color, float pixelSize) {
  // Entries past textCount_ survive Clear, so an old one is overwritten and its string buffer
  // reused; the vector grows only when all are taken.
  if (textCount_ == texts_.size()) texts_.emplace_back();
  UiDrawnText& t = texts_[textCount_++];
  t.text.assign(text);
  t.rect = rect;
  t.color = color;
  t.pixelSize = pixelSize;
}

void UiDrawList::PushClip(const Rect& r) {
  Rect c = r;
  if (!clips_.empty()) {
    const Rect& outer = clips_.back();
    // A clip spanning 0 to 100 with a new one from 80 to 150 leaves 80 to 100. Disjoint rectangles
    // give size zero, not a negative one, and ClippedAway then drops the shapes.
    Vec2 lo = glm::max(c.min, outer.min), hi = glm::min(c.max(), outer.max());
    c = {lo, glm::max(hi - lo, Vec2(0.0f))};
  }
  clips_.push_back(c);
}

void UiDrawList::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

Rect UiDrawList::Bounds() const {
  if (vertices_.empty()) return {};
  Vec2 lo = vertices_.front().position, hi = lo;
  for (const UiVertex& v : vertices_) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {lo, hi - lo};
}

void UiDrawList::Begin(UiTextureId texture, uint32_t indexCount) {
  bool clipped = !clips_.empty();
  Rect clip = clipped ? clips_.back() : Rect{};
  bool same = !commands_.empty() && commands_.back().texture == texture && commands_.back().clipped == clipped &&
              (!clipped || commands_.back().clip == clip);
  if (!same) commands_.push_back({texture, static_cast<uint32_t>(indices_.size()), 0, clipped, clip});
  commands_.back().indexCount += indexCount;
}

void UiDrawList::AddQuad(const Vec2 (&pos)[4], const Vec2 (&uv)[4], const Color& color, UiTextureId texture) {
  if (color.a <= 0.0f || ClippedAway()) return;
  const UiTextures& textures = UiTextures::Get();
  // Resolve can change both the texture and the coordinates, so each corner below resolves a fresh
  // copy of the original id, while the command uses the id found for the first corner.
  UiTextureId target = texture;
  Vec2 first = uv[0];
  textures.Resolve(target, first);
  Begin(target, 6);
  auto base = static_cast<uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) {
    UiTextureId id = texture;
    Vec2 t = uv[i];
    textures.Resolve(id, t);
    vertices_.push_back({pos[i], t, color});
  }
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
}

void UiDrawList::AddRect(const Rect& r, const Color& color, UiTextureId texture, const Rect& uv) {
  Vec2 a = r.min, b = r.max();
  Vec2 ua = uv.min, ub = uv.max();
  AddQuad({{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}, {{ua.x, ua.y}, {ub.x, ua.y}, {ub.x, ub.y}, {ua.x, ub.y}},
          color, texture);
}

void UiDrawList::AddConvex(const std::vector<Vec2>& points, const Color& color) {
  static const std::vector<Vec2> kNoUvs;  // every point gets the texture's middle
  AddConvex(points, kNoUvs, color, kWhiteTexture);
}

void UiDrawList::AddConvex(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, const Color& color,
                           UiTextureId texture) {
  if (points.size() < 3 || color.a <= 0.0f || ClippedAway()) return;
  auto n = static_cast<uint32_t>(points.size());
  const UiTextures& textures = UiTextures::Get();
  UiTextureId target = texture;
  Vec2 probe{0.5f};
  textures.Resolve(target, probe);
  Begin(target, (n - 2) * 3);
  auto base = static_cast<uint32_t>(vertices_.size());
  for (uint32_t i = 0; i < n; ++i) {
    UiTextureId id = texture;
    Vec2 t = i < uvs.size() ? uvs[i] : Vec2(0.5f);
    textures.Resolve(id, t);
    vertices_.push_back({points[i], t, color});
  }
  // All triangles share the first point: five points give (0,1,2), (0,2,3), (0,3,4), the nine
  // indices already announced to Begin.
  for (uint32_t i = 1; i + 1 < n; ++i) {
    indices_.push_back(base);
    indices_.push_back(base + i);
    indices_.push_back(base + i + 1);
  }
}

const UiDrawnText* UiDrawList::FindText(std::string_view part) const {
  for (const UiDrawnText& t : texts())
    if (t.text.find(part) != std::string::npos) return &t;
  return nullptr;
}

}  // namespace rb
