#pragma once
// The UI font: DejaVu Sans baked with stb_truetype into one coverage atlas at
// a handful of pixel sizes (printable ASCII, Latin-1, dashes, quotes, the
// bullet, the ellipsis and the euro sign; anything else shows as "?"). Text is laid out in
// any unit: metrics scale linearly with the requested size, and the bitmap
// baked nearest above the on-screen size is used for the glyphs.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UiTypes.h"

namespace rb {

class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One glyph placed by Layout: its box in layout units and its atlas corners.
struct GlyphQuad {
  Rect rect;
  Rect uv;
};

class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // The game's UI font, loaded on first use from kDefaultPath (or the file
  // named by ROTORBUS_UI_FONT). Throws FontError naming the file when it is
  // missing or unreadable.
  static Font& Default();

  // Loads and bakes a TrueType file; throws FontError naming the path.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return path_; }
  float LineHeight(float size) const;  // baseline to baseline
  float Ascent(float size) const;
  // Width and height of text laid out without wrapping ("\n" breaks lines).
  Vec2 Measure(std::string_view text, float size) const;
  // The lines of text wrapped at maxWidth (words longer than a line break
  // inside the word).
  std::vector<std::string> WrapLines(std::string_view text, float size, float maxWidth) const;
  // The same lines as pieces of text, into out (cleared first): nothing is
  // allocated once out has room.
  void WrapLines(std::string_view text, float size, float maxWidth, std::vector<std::string_view>& out) const;
  // Lays text into rect (layout units; size is the em size in those units).
  // pixelsPerUnit picks the baked bitmap. Returns the bounds of the text.
  // Appends to out; a steady frame's layout allocates nothing.
  Rect Layout(std::string_view text, float size, const Rect& rect, TextAlignment alignment, bool wrap,
              float lineSpacing, float pixelsPerUnit, std::vector<GlyphQuad>& out) const;

  int atlasWidth() const { return atlasWidth_; }
  int atlasHeight() const { return atlasHeight_; }
  const std::vector<uint8_t>& atlasPixels() const { return atlas_; }  // 1 byte coverage
  // Where the solid block and the UI disc sit in the atlas.
  const Rect& whiteUv() const { return whiteUv_; }
  const Rect& discUv() const { return discUv_; }

 private:
  struct Impl;
  float LineWidth(std::string_view line, float size) const;
  // Bytes of the longest start of text no wider than maxWidth; at least one
  // character.
  size_t FittingLength(std::string_view text, float size, float maxWidth) const;
  void AddShapeStrip();
  std::string path_;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  std::vector<uint8_t> atlas_;
  Rect whiteUv_, discUv_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rb
