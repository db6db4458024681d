#include "platform/ui/UiDrawList.h"

namespace rb {

Vec2 CanvasMapping::Map(Vec2 p) const {
  if (!world) return origin + axisX * p.x + axisY * p.y;
  Vec2 screen{0.0f};
  if (project && *project) (*project)(worldOrigin + worldX * p.x + worldY * p.y, screen);
  return screen;
}

void UiDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  texts_.clear();
}

void UiDrawList::Begin(UiTextureId texture, uint32_t indexCount) {
  if (commands_.empty() || commands_.back().texture != texture)
    commands_.push_back({texture, static_cast<uint32_t>(indices_.size()), 0});
  commands_.back().indexCount += indexCount;
}

void UiDrawList::AddQuad(const Vec2 (&pos)[4], const Vec2 (&uv)[4], const Color& color, UiTextureId texture) {
  if (color.a <= 0.0f) return;
  Begin(texture, 6);
  auto base = static_cast<uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({pos[i], uv[i], color});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
}

void UiDrawList::AddRect(const Rect& r, const Color& color, UiTextureId texture, const Rect& uv) {
  Vec2 a = r.min, b = r.max();
  Vec2 ua = uv.min, ub = uv.max();
  AddQuad({{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}, {{ua.x, ua.y}, {ub.x, ua.y}, {ub.x, ub.y}, {ua.x, ub.y}},
          color, texture);
}

void UiDrawList::AddConvex(const std::vector<Vec2>& points, const Color& color) {
  AddConvex(points, std::vector<Vec2>(points.size(), Vec2(0.5f)), color, kWhiteTexture);
}

void UiDrawList::AddConvex(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, const Color& color,
                           UiTextureId texture) {
  if (points.size() < 3 || color.a <= 0.0f) return;
  auto n = static_cast<uint32_t>(points.size());
  Begin(texture, (n - 2) * 3);
  auto base = static_cast<uint32_t>(vertices_.size());
  for (uint32_t i = 0; i < n; ++i) vertices_.push_back({points[i], i < uvs.size() ? uvs[i] : Vec2(0.5f), color});
  for (uint32_t i = 1; i + 1 < n; ++i) {
    indices_.push_back(base);
    indices_.push_back(base + i);
    indices_.push_back(base + i + 1);
  }
}

const UiDrawnText* UiDrawList::FindText(std::string_view part) const {
  for (auto& t : texts_)
    if (t.text.find(part) != std::string::npos) return &t;
  return nullptr;
}

}  // namespace rb
