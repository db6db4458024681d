#include "platform/ui/UiTextures.h"

#include <cmath>

namespace rb {

UiTextures& UiTextures::Get() {
  static UiTextures textures;
  return textures;
}

UiTextures::UiTextures() {
  Register("white", 1, 1, 4, {255, 255, 255, 255});
  // Replaced by the real atlas when the font first loads.
  Register("font", 1, 1, 1, {255});
  // A disc with a one-pixel soft rim, for round knobs and buttons.
  constexpr int kSize = 64;
  std::vector<uint8_t> disc(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = static_cast<float>(x) + 0.5f - kSize * 0.5f, dy = static_cast<float>(y) + 0.5f - kSize * 0.5f;
      float edge = kSize * 0.5f - std::sqrt(dx * dx + dy * dy);
      disc[static_cast<size_t>(y * kSize + x)] = static_cast<uint8_t>(std::lround(255.0f * Clamp01(edge + 0.5f)));
    }
  Register("circle", kSize, kSize, 1, std::move(disc));
}

UiTextureId UiTextures::Register(std::string name, int width, int height, int channels, std::vector<uint8_t> pixels) {
  UiTextureId id = Find(name);
  if (id == kInvalid) {
    id = static_cast<UiTextureId>(textures_.size());
    textures_.push_back({});
    textures_.back().version = 0;
  }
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

const UiTextureData* UiTextures::Data(UiTextureId id) const {
  return id < textures_.size() ? &textures_[id] : nullptr;
}

}  // namespace rb
