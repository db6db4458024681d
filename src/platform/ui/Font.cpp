#include "platform/ui/Font.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/ui/UiTextures.h"

// stb as private, static copies: nothing else in the program sees these symbols.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace rb {

namespace {
// Baked pixel sizes (em). Small UI text gets a bitmap close to its size; big
// titles scale the largest one up a little.
constexpr float kBakedSizes[] = {14.0f, 20.0f, 28.0f, 40.0f, 56.0f, 80.0f};
constexpr int kSizeCount = static_cast<int>(std::size(kBakedSizes));
// Printable ASCII, then Latin-1 (accents, degree sign, currency).
constexpr int kAsciiFirst = 32, kAsciiCount = 95;
constexpr int kLatinFirst = 160, kLatinCount = 96;
// Dashes, quotes, bullet and ellipsis (U+2013 to U+2026), then the euro sign.
constexpr int kPunctFirst = 0x2013, kPunctCount = 0x2026 - 0x2013 + 1;
constexpr int kEuro = 0x20AC;
constexpr int kGlyphCount = kAsciiCount + kLatinCount + kPunctCount + 1;

int GlyphIndex(uint32_t cp) {
  if (cp >= kAsciiFirst && cp < kAsciiFirst + kAsciiCount) return static_cast<int>(cp - kAsciiFirst);
  if (cp >= kLatinFirst && cp < kLatinFirst + kLatinCount) return kAsciiCount + static_cast<int>(cp - kLatinFirst);
  if (cp >= kPunctFirst && cp < kPunctFirst + kPunctCount)
    return kAsciiCount + kLatinCount + static_cast<int>(cp - kPunctFirst);
  if (cp == kEuro) return kGlyphCount - 1;
  return '?' - kAsciiFirst;
}
uint32_t CodepointOf(int glyph) {
  if (glyph < kAsciiCount) return static_cast<uint32_t>(kAsciiFirst + glyph);
  glyph -= kAsciiCount;
  if (glyph < kLatinCount) return static_cast<uint32_t>(kLatinFirst + glyph);
  glyph -= kLatinCount;
  if (glyph < kPunctCount) return static_cast<uint32_t>(kPunctFirst + glyph);
  return kEuro;
}

// Decodes UTF-8; a broken sequence yields '?' for its first byte.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = (b >= 0xF0) ? 3 : (b >= 0xE0) ? 2 : (b >= 0xC0) ? 1 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) > s.size()) return '?';
  uint32_t cp = b & (0x3Fu >> extra);
  for (int k = 0; k < extra; ++k) {
    auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (c & 0x3F);
    ++i;
  }
  return cp;
}
uint32_t ReadU32(const std::vector<unsigned char>& f, size_t at) {
  return (uint32_t{f[at]} << 24) | (uint32_t{f[at + 1]} << 16) | (uint32_t{f[at + 2]} << 8) | uint32_t{f[at + 3]};
}

// stb_truetype trusts the file's table directory; check it first so a
// truncated or foreign file is an error, not a read past the end. Returns
// what is wrong, or "" for a usable single-font file.
std::string CheckFontFile(const std::vector<unsigned char>& f) {
  if (f.size() < 12) return "the file is too short";
  uint32_t tag = ReadU32(f, 0);
  if (tag != 0x00010000u && tag != 0x74727565u /* 'true' */ && tag != 0x4F54544Fu /* 'OTTO' */)
    return "it is not a TrueType font";
  size_t tables = (size_t{f[4]} << 8) | size_t{f[5]};
  if (12 + tables * 16 > f.size()) return "its table directory is cut off";
  int required = 0;
  for (size_t i = 0; i < tables; ++i) {
    size_t rec = 12 + i * 16;
    uint64_t offset = ReadU32(f, rec + 8), length = ReadU32(f, rec + 12);
    if (offset + length > f.size()) return "a table lies outside the file";
    uint32_t t = ReadU32(f, rec);
    if (t == 0x636D6170u || t == 0x68656164u || t == 0x68686561u || t == 0x686D7478u)
      ++required;  // cmap head hhea hmtx
  }
  if (required < 4) return "it lacks the tables a font needs";
  return "";
}
}  // namespace

struct Font::Impl {
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  float emScale = 0.0f;  // font units -> pixels for a 1-pixel em
  int ascent = 0, descent = 0, lineGap = 0;
  int advance[kGlyphCount] = {};
  std::vector<int16_t> kern;  // kGlyphCount^2, lazily filled (INT16_MIN = unknown)
  stbtt_packedchar packed[kSizeCount][kGlyphCount] = {};

  int Kern(int a, int b) {
    int16_t& k = kern[static_cast<size_t>(a) * kGlyphCount + static_cast<size_t>(b)];
    if (k == INT16_MIN)
      k = static_cast<int16_t>(
          stbtt_GetCodepointKernAdvance(&info, static_cast<int>(CodepointOf(a)), static_cast<int>(CodepointOf(b))));
    return k;
  }
};

Font& Font::Default() {
  static std::unique_ptr<Font> font;
  if (!font) {
    const char* env = std::getenv("ROTORBUS_UI_FONT");
    font = std::make_unique<Font>(env && *env ? env : kDefaultPath);
    std::vector<uint8_t> pixels = font->atlas_;
    UiTextures& textures = UiTextures::Get();
    textures.Register("font", font->atlasWidth_, font->atlasHeight_, 1, std::move(pixels));
    // Plain colour and discs sample the atlas too, so whole screens of panels,
    // captions and round buttons draw from one texture in few commands.
    textures.SetAlias(kWhiteTexture, kFontTexture, font->whiteUv_);
    textures.SetAlias(kCircleTexture, kFontTexture, font->discUv_);
  }
  return *font;
}

Font::Font(const std::string& path) : path_(path), impl_(std::make_unique<Impl>()) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FontError("UI font not found: " + path + " (Debian package fonts-dejavu-core provides DejaVu Sans)");
  impl_->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (std::string why = CheckFontFile(impl_->file); !why.empty())
    throw FontError("UI font unreadable: " + path + " (" + why + ")");
  if (!stbtt_InitFont(&impl_->info, impl_->file.data(), 0))
    throw FontError("UI font unreadable: " + path + " (it is not a TrueType font)");
  Impl& f = *impl_;
  f.emScale = stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f);
  stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
  for (int g = 0; g < kGlyphCount; ++g) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, static_cast<int>(CodepointOf(g)), &adv, &lsb);
    f.advance[g] = adv;
  }
  f.kern.assign(static_cast<size_t>(kGlyphCount) * kGlyphCount, INT16_MIN);

  // Pack every size into one atlas, growing it until everything fits.
  for (int w = 1024, h = 1024; w <= 4096; (w == h ? w *= 2 : h *= 2)) {
    atlas_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, atlas_.data(), w, h, 0, 1, nullptr)) break;
    bool ok = true;
    for (int s = 0; s < kSizeCount && ok; ++s) {
      stbtt_pack_range ranges[4] = {};
      stbtt_packedchar* out = f.packed[s];
      ranges[0] = {STBTT_POINT_SIZE(kBakedSizes[s]), kAsciiFirst, nullptr, kAsciiCount, out, 0, 0};
      ranges[1] = {STBTT_POINT_SIZE(kBakedSizes[s]), kLatinFirst, nullptr, kLatinCount, out + kAsciiCount, 0, 0};
      ranges[2] = {STBTT_POINT_SIZE(kBakedSizes[s]), kPunctFirst, nullptr, kPunctCount,
                   out + kAsciiCount + kLatinCount,  0,           0};
      ranges[3] = {STBTT_POINT_SIZE(kBakedSizes[s]), kEuro, nullptr, 1, out + kGlyphCount - 1, 0, 0};
      ok = stbtt_PackFontRanges(&pc, f.file.data(), 0, ranges, 4) != 0;
    }
    stbtt_PackEnd(&pc);
    if (ok) {
      atlasWidth_ = w;
      atlasHeight_ = h;
      AddShapeStrip();
      return;
    }
  }
  throw FontError("UI font could not be baked: " + path);
}

Font::~Font() = default;

void Font::AddShapeStrip() {
  // A strip below the glyphs: a solid block and the UI's disc, each with
  // empty pixels around it so filtering never picks up a neighbour.
  const UiTextureData* disc = UiTextures::Get().Data(kCircleTexture);
  const int discSize = disc ? disc->width : 0;
  const int strip = std::max(discSize, 8) + 8;
  const int w = atlasWidth_, top = atlasHeight_;
  atlas_.resize(static_cast<size_t>(w) * static_cast<size_t>(top + strip), 0);
  auto at = [&](int x, int y) -> uint8_t& {
    return atlas_[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
  };
  // Solid 8x8 block at (4, top+4); only its middle is ever sampled.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) at(4 + x, top + 4 + y) = 255;
  atlasHeight_ = top + strip;
  auto uv = [&](float x, float y, float sx, float sy) {
    return Rect{{x / static_cast<float>(w), y / static_cast<float>(atlasHeight_)},
                {sx / static_cast<float>(w), sy / static_cast<float>(atlasHeight_)}};
  };
  whiteUv_ = uv(6.0f, static_cast<float>(top) + 6.0f, 4.0f, 4.0f);
  if (disc && disc->channels == 1 && discSize > 0) {
    const int x0 = 20, y0 = top + 4;
    for (int y = 0; y < disc->height; ++y)
      for (int x = 0; x < disc->width; ++x) at(x0 + x, y0 + y) = disc->pixels[static_cast<size_t>(y * disc->width + x)];
    discUv_ = uv(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(disc->width),
                 static_cast<float>(disc->height));
  }
}

float Font::LineHeight(float size) const {
  return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->emScale * size;
}
float Font::Ascent(float size) const { return static_cast<float>(impl_->ascent) * impl_->emScale * size; }

float Font::LineWidth(std::string_view line, float size) const {
  int units = 0, prev = -1;
  for (size_t i = 0; i < line.size();) {
    uint32_t cp = NextCodepoint(line, i);
    if (cp == '\t') cp = ' ';
    if (cp < 32) continue;
    int g = GlyphIndex(cp);
    if (prev >= 0) units += impl_->Kern(prev, g);
    units += impl_->advance[g];
    prev = g;
  }
  return static_cast<float>(units) * impl_->emScale * size;
}

size_t Font::FittingLength(std::string_view text, float size, float maxWidth) const {
  int units = 0, prev = -1;
  size_t fit = 0;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodepoint(text, i);
    if (cp == '\t') cp = ' ';
    if (cp >= 32) {
      int g = GlyphIndex(cp);
      int next = units + (prev >= 0 ? impl_->Kern(prev, g) : 0) + impl_->advance[g];
      if (fit > 0 && static_cast<float>(next) * impl_->emScale * size > maxWidth) return fit;
      units = next;
      prev = g;
    }
    fit = i;  // i is past the whole character, so the cut keeps UTF-8 whole
  }
  return fit;
}

Vec2 Font::Measure(std::string_view text, float size) const {
  float width = 0.0f;
  int lines = 1;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      width = std::max(width, LineWidth(text.substr(start, i - start), size));
      if (i < text.size()) ++lines;
      start = i + 1;
    }
  }
  return {width, static_cast<float>(lines) * LineHeight(size)};
}

void Font::WrapLines(std::string_view text, float size, float maxWidth, std::vector<std::string_view>& lines) const {
  // Every line is a piece of the text: a run of whole words with the single
  // spaces between them, or a cut of a word too long for a line.
  lines.clear();
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i != text.size() && text[i] != '\n') continue;
    std::string_view para = text.substr(start, i - start);
    start = i + 1;
    size_t lineStart = 0, lineEnd = 0;  // the line so far: para[lineStart, lineEnd)
    size_t w = 0;
    while (w <= para.size()) {
      size_t end = para.find(' ', w);
      if (end == std::string_view::npos) end = para.size();
      bool empty = lineEnd == lineStart;
      size_t from = empty ? w : lineStart;  // the line with this word added
      if (empty || LineWidth(para.substr(from, end - from), size) <= maxWidth) {
        lineStart = from;
      } else {
        lines.push_back(para.substr(lineStart, lineEnd - lineStart));
        lineStart = w;
      }
      lineEnd = end;
      // A single word wider than the line breaks between characters, one
      // measured pass per piece (a very long word must not cost its square).
      while (LineWidth(para.substr(lineStart, lineEnd - lineStart), size) > maxWidth) {
        std::string_view line = para.substr(lineStart, lineEnd - lineStart);
        size_t cut = FittingLength(line, size, maxWidth);
        if (cut >= line.size()) break;
        lines.push_back(line.substr(0, cut));
        lineStart += cut;
      }
      w = end + 1;
    }
    lines.push_back(para.substr(lineStart, lineEnd - lineStart));
  }
}

std::vector<std::string> Font::WrapLines(std::string_view text, float size, float maxWidth) const {
  std::vector<std::string_view> pieces;
  WrapLines(text, size, maxWidth, pieces);
  return std::vector<std::string>(pieces.begin(), pieces.end());
}

Rect Font::Layout(std::string_view text, float size, const Rect& rect, TextAlignment alignment, bool wrap,
                  float lineSpacing, float pixelsPerUnit, std::vector<GlyphQuad>& out) const {
  if (size <= 0.0f) return {rect.min, Vec2(0.0f)};
  thread_local std::vector<std::string_view> lines;  // kept: a steady frame allocates nothing
  if (wrap) {
    WrapLines(text, size, rect.size.x, lines);
  } else {
    lines.clear();
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
      if (i == text.size() || text[i] == '\n') {
        lines.push_back(text.substr(start, i - start));
        start = i + 1;
      }
  }
  // The bitmap nearest above the size the glyphs will have on screen.
  float onScreen = size * std::max(pixelsPerUnit, 0.01f);
  int bake = kSizeCount - 1;
  for (int s = 0; s < kSizeCount; ++s)
    if (kBakedSizes[s] >= onScreen * 0.95f) {
      bake = s;
      break;
    }
  float k = size / kBakedSizes[bake];
  float natural = static_cast<float>(impl_->ascent - impl_->descent) * impl_->emScale * size;
  float step = LineHeight(size) * lineSpacing;
  float total = step * static_cast<float>(lines.size() - 1) + natural;
  int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float top = row == 0 ? rect.min.y : row == 1 ? rect.center().y - total * 0.5f : rect.max().y - total;
  Rect bounds{{rect.max().x, top}, {0.0f, total}};
  float right = rect.min.x;
  for (size_t l = 0; l < lines.size(); ++l) {
    float width = LineWidth(lines[l], size);
    float x = column == 0 ? rect.min.x : column == 1 ? rect.center().x - width * 0.5f : rect.max().x - width;
    float baseline = top + static_cast<float>(l) * step + Ascent(size);
    bounds.min.x = std::min(bounds.min.x, x);
    right = std::max(right, x + width);
    int prev = -1;
    std::string_view line = lines[l];
    for (size_t i = 0; i < line.size();) {
      uint32_t cp = NextCodepoint(line, i);
      if (cp == '\t') cp = ' ';
      if (cp < 32) continue;
      int g = GlyphIndex(cp);
      if (prev >= 0) x += static_cast<float>(impl_->Kern(prev, g)) * impl_->emScale * size;
      const stbtt_packedchar& pc = impl_->packed[bake][g];
      if (pc.x1 > pc.x0) {
        GlyphQuad q;
        q.rect = {{x + pc.xoff * k, baseline + pc.yoff * k}, {(pc.xoff2 - pc.xoff) * k, (pc.yoff2 - pc.yoff) * k}};
        q.uv = {{static_cast<float>(pc.x0) / static_cast<float>(atlasWidth_),
                 static_cast<float>(pc.y0) / static_cast<float>(atlasHeight_)},
                {static_cast<float>(pc.x1 - pc.x0) / static_cast<float>(atlasWidth_),
                 static_cast<float>(pc.y1 - pc.y0) / static_cast<float>(atlasHeight_)}};
        out.push_back(q);
      }
      x += static_cast<float>(impl_->advance[g]) * impl_->emScale * size;
      prev = g;
    }
  }
  bounds.size.x = std::max(0.0f, right - bounds.min.x);
  if (lines.empty() || bounds.size.x == 0.0f) bounds.min.x = rect.min.x;
  return bounds;
}

}  // namespace rb
