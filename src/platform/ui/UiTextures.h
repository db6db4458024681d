#pragma once
// The textures UI draw lists refer to, as CPU images the renderer uploads (it
// re-uploads when version changes). Ids 0 to 5 are built in: white, the font
// atlas (filled when the font first loads), a soft disc, and the crosshair,
// lock-on and locked marks of the weapons' interface pass. Game code can add
// its own images (a crosshair drawn into pixels) and the renderer can reserve
// ids for textures it owns (a second camera's picture).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UiTypes.h"

namespace rb {

struct UiTextureData {
  std::string name;
  int width = 0, height = 0;
  int channels = 4;             // 4: RGBA8; 1: coverage, sampled as (1,1,1,r)
  std::vector<uint8_t> pixels;  // rows top to bottom
  bool external = false;        // pixels live in the renderer
  uint32_t version = 1;
};

class UiTextures {
 public:
  static constexpr UiTextureId kInvalid = 0xffffffffu;
  static UiTextures& Get();

  // Adds an image, or replaces the one with the same name (same id, new version).
  UiTextureId Register(std::string name, int width, int height, int channels, std::vector<uint8_t> pixels);
  // Reserves an id for a texture the renderer owns (same name, same id).
  UiTextureId RegisterExternal(std::string name);
  UiTextureId Find(std::string_view name) const;  // kInvalid if none
  const UiTextureData* Data(UiTextureId id) const;
  int count() const { return static_cast<int>(textures_.size()); }

  // Draws of `from` go to a part of `to` instead (the solid block and the disc
  // live in the font atlas once it is baked), so neighbours share a command.
  void SetAlias(UiTextureId from, UiTextureId to, const Rect& uv);
  // Rewrites a texture id and a texture coordinate through the aliases.
  void Resolve(UiTextureId& id, Vec2& uv) const {
    if (id < aliases_.size() && aliases_[id].set) {
      uv = aliases_[id].uv.min + uv * aliases_[id].uv.size;
      id = aliases_[id].to;
    }
  }
  bool HasAlias(UiTextureId id) const { return id < aliases_.size() && aliases_[id].set; }

 private:
  UiTextures();
  struct Alias {
    bool set = false;
    UiTextureId to = 0;
    Rect uv;
  };
  std::vector<UiTextureData> textures_;
  std::vector<Alias> aliases_;
};

}  // namespace rb
