// What the renderer receives: text quads, fills, world canvases placed by the
// camera and the interface pass, checked by counts, areas and bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "UiBench.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTextures.h"

namespace rb::test {
namespace {

// Total area of the list's triangles (screen pixels squared).
float TriangleArea(const UiDrawList& list) {
  const auto& v = list.vertices();
  const auto& idx = list.indices();
  float area = 0.0f;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
  }
  return area;
}

struct OneImage {
  UiBench bench;
  Image* image = nullptr;
  OneImage(Vec2 size, Vec2 screen = {1280, 720}) : bench(screen) {
    bench.Load([&](Scene& s) {
      GameObject& canvas = MakeCanvas(s, "Canvas");
      image = &MakeBox(s, "Fill", canvas, {0, 0}, {100, 100}, size).AddComponent<Image>();
      image->type = ImageType::Filled;
    });
  }
  const UiDrawList& Draw() {
    bench.Frame();
    return bench.list();
  }
};

TEST(DrawListTest, RadialFillCoversItsShareOfTheImage) {
  // From 12 o'clock, each quarter turn covers one quarter of any rectangle and
  // each eighth one eighth of a square.
  struct Case {
    Vec2 size;
    float amount;
    size_t vertices;  // centre plus the boundary points, one per corner passed
  };
  const Case cases[] = {
      {{200, 100}, 0.25f, 4},  {{200, 100}, 0.5f, 5},   {{200, 100}, 0.75f, 6},  {{200, 100}, 1.0f, 7},
      {{100, 100}, 0.125f, 3}, {{100, 100}, 0.375f, 4}, {{100, 100}, 0.625f, 5}, {{100, 100}, 0.875f, 6},
  };
  for (const Case& c : cases) {
    OneImage ui(c.size);
    ui.image->fillMethod = FillMethod::Radial360;
    ui.image->fillAmount = c.amount;
    const UiDrawList& list = ui.Draw();
    EXPECT_EQ(list.vertices().size(), c.vertices) << c.amount;
    EXPECT_EQ(list.indices().size(), (c.vertices - 2) * 3) << c.amount;
    EXPECT_NEAR(TriangleArea(list), c.size.x * c.size.y * c.amount, 0.5f) << c.amount;
  }
}

TEST(DrawListTest, RadialFillStartsAtItsOriginAndTurnsItsWay) {
  struct Case {
    int origin;
    bool clockwise;
    Rect quarter;  // the quadrant a quarter fill covers, screen pixels
  };
  // Image at (100,100) 200x100: centre (200,150).
  const Case cases[] = {
      {0, true, {{200, 100}, {100, 50}}}, {0, false, {{100, 100}, {100, 50}}}, {1, true, {{200, 150}, {100, 50}}},
      {2, true, {{100, 150}, {100, 50}}}, {3, false, {{100, 150}, {100, 50}}}, {3, true, {{100, 100}, {100, 50}}},
  };
  for (const Case& c : cases) {
    OneImage ui({200, 100});
    ui.image->fillMethod = FillMethod::Radial360;
    ui.image->fillAmount = 0.25f;
    ui.image->fillOrigin = c.origin;
    ui.image->fillClockwise = c.clockwise;
    Rect got = ui.Draw().Bounds();
    const char* way = c.clockwise ? " clockwise" : " counter-clockwise";
    EXPECT_NEAR(got.min.x, c.quarter.min.x, 1e-3f) << "origin " << c.origin << way;
    EXPECT_NEAR(got.min.y, c.quarter.min.y, 1e-3f) << "origin " << c.origin << way;
    EXPECT_NEAR(got.size.x, c.quarter.size.x, 1e-3f) << "origin " << c.origin << way;
    EXPECT_NEAR(got.size.y, c.quarter.size.y, 1e-3f) << "origin " << c.origin << way;
  }
  // A sweep that ends between corners ends on the border at its angle.
  OneImage ui({100, 100});
  ui.image->fillMethod = FillMethod::Radial360;
  ui.image->fillAmount = 0.3f;  // 108 degrees from 12 o'clock
  Vec2 end = ui.Draw().vertices().back().position;
  EXPECT_NEAR(end.x, 200.0f, 1e-3f);  // on the right edge
  EXPECT_NEAR(end.y, 150.0f + 50.0f * std::tan(18.0f * kDeg2Rad), 1e-3f);
  // Nothing at all for an empty fill, clamped for values past the ends.
  ui.image->fillAmount = 0.0f;
  EXPECT_TRUE(ui.Draw().empty());
  ui.image->fillAmount = 3.0f;
  EXPECT_NEAR(TriangleArea(ui.Draw()), 100.0f * 100.0f, 0.5f);
}

TEST(DrawListTest, LinearFillsCutTheImageAndItsTexture) {
  struct Case {
    FillMethod method;
    int origin;
    Rect box;
    Rect uv;
  };
  // Image at (100,100) 200x100, fill 0.25.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, {{100, 100}, {50, 100}}, {{0, 0}, {0.25f, 1}}},
      {FillMethod::Horizontal, 1, {{250, 100}, {50, 100}}, {{0.75f, 0}, {0.25f, 1}}},
      {FillMethod::Vertical, 0, {{100, 175}, {200, 25}}, {{0, 0.75f}, {1, 0.25f}}},
      {FillMethod::Vertical, 1, {{100, 100}, {200, 25}}, {{0, 0}, {1, 0.25f}}},
  };
  const UiTextureId stripes = UiTextures::Get().Register("test-stripes", 4, 1, 4, std::vector<uint8_t>(16, 200));
  for (const Case& c : cases) {
    OneImage ui({200, 100});
    ui.image->texture = stripes;
    ui.image->fillMethod = c.method;
    ui.image->fillOrigin = c.origin;
    ui.image->fillAmount = 0.25f;
    const UiDrawList& list = ui.Draw();
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.Bounds(), c.box);
    EXPECT_EQ(list.vertices()[0].uv, c.uv.min);
    EXPECT_EQ(list.vertices()[2].uv, c.uv.max());
  }
}

TEST(DrawListTest, PanelsDiscsAndCaptionsShareTheFontAtlas) {
  UiBench bench;
  bench.Load([&](Scene& s) {
    GameObject& canvas = MakeCanvas(s, "Canvas");
    for (int i = 0; i < 5; ++i) {
      GameObject& b = MakeBox(s, "Level" + std::to_string(i), canvas, {0, 0}, {100.0f + 120.0f * i, 100}, {100, 100});
      b.AddComponent<Image>().cornerRadius = 12;
      MakeBox(s, "Lock", b, {1, 0}, {0, 0}, {30, 30}).AddComponent<Image>().texture = kCircleTexture;
      Text& t = MakeBox(s, "Caption", b, {0.5f, 0.5f}, {0, 0}, {100, 100}).AddComponent<Text>();
      t.text = std::to_string(i + 1);
      t.alignment = TextAlignment::MiddleCenter;
    }
  });
  bench.Frame();
  const UiDrawList& list = bench.list();
  ASSERT_EQ(list.commands().size(), 1u) << "fifteen widgets, one texture, one command";
  EXPECT_EQ(list.commands()[0].texture, kFontTexture);
  // Plain colour samples only solid texels; the disc keeps its round shape.
  const Font& font = Font::Default();
  auto texel = [&](Vec2 uv) {
    int x = std::min(static_cast<int>(uv.x * font.atlasWidth()), font.atlasWidth() - 1);
    int y = std::min(static_cast<int>(uv.y * font.atlasHeight()), font.atlasHeight() - 1);
    return font.atlasPixels()[static_cast<size_t>(y * font.atlasWidth() + x)];
  };
  const Rect& white = font.whiteUv();
  for (Vec2 corner : {white.min, white.max(), Vec2(white.min.x, white.max().y)}) EXPECT_EQ(texel(corner), 255);
  const Rect& disc = font.discUv();
  EXPECT_EQ(texel(disc.center()), 255);
  EXPECT_EQ(texel(disc.min), 0);
  // The atlas the renderer uploads holds the same pixels.
  EXPECT_EQ(UiTextures::Get().Data(kFontTexture)->pixels, font.atlasPixels());
  EXPECT_EQ(UiTextures::Get().Data(kFontTexture)->height, font.atlasHeight());
}

TEST(DrawListTest, TextIsOneFontQuadPerVisibleGlyphInsideItsBox) {
  UiBench bench({2560, 1440});
  Text* label = nullptr;
  bench.Load([&](Scene& s) {
    GameObject& canvas = MakeCanvas(s, "Canvas");
    label = &MakeBox(s, "Title", canvas, {0, 0}, {100, 100}, {600, 200}).AddComponent<Text>();
    label->text = "Play Game";
    label->fontSize = 40;
    label->alignment = TextAlignment::MiddleCenter;
  });
  bench.Frame();
  const UiDrawList& list = bench.list();
  EXPECT_EQ(list.vertices().size(), 8u * 4u) << "eight letters; the space draws nothing";
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].texture, kFontTexture);
  const UiTextureData* atlas = UiTextures::Get().Data(kFontTexture);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->width, Font::Default().atlasWidth());
  EXPECT_EQ(atlas->channels, 1);
  for (const UiVertex& v : list.vertices()) {
    EXPECT_GE(v.uv.x, 0.0f);
    EXPECT_LE(v.uv.x, 1.0f);
  }
  const UiDrawnText* drawn = list.FindText("Play");
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->pixelSize, 80.0f) << "40 units on a doubled screen";
  // Centred in the box (200,200) 1200x400, and the glyphs lie within the text's bounds.
  EXPECT_NEAR(drawn->rect.center().x, 800.0f, 1.0f);
  EXPECT_NEAR(drawn->rect.center().y, 400.0f, 1.0f);
  Rect glyphs = list.Bounds();
  EXPECT_GE(glyphs.min.x, drawn->rect.min.x - 1.0f);
  EXPECT_LE(glyphs.max().x, drawn->rect.max().x + 1.0f);
  EXPECT_GE(glyphs.min.y, drawn->rect.min.y - 1.0f);
  EXPECT_LE(glyphs.max().y, drawn->rect.max().y + 1.0f);

  // Wrapped into a narrow box it takes several lines, each within the width.
  label->text = "Destroy all the enemy cars before the time runs out";
  label->alignment = TextAlignment::UpperLeft;
  bench.Frame();
  const UiDrawnText* wrapped = bench.list().FindText("Destroy");
  ASSERT_NE(wrapped, nullptr);
  EXPECT_LE(wrapped->rect.size.x, 1200.0f + 0.5f);
  EXPECT_GT(wrapped->rect.size.y, Font::Default().LineHeight(80) * 1.5f);
  EXPECT_LE(bench.list().Bounds().max().x, 1400.0f + 0.5f);
}

TEST(DrawListTest, ShadowedCaptionsAndIconsThatKeepTheirShape) {
  UiBench bench({2560, 1440});
  Text* label = nullptr;
  Image* icon = nullptr;
  const UiTextureId wide = UiTextures::Get().Register("test-wide", 200, 100, 4,
                                                      std::vector<uint8_t>(200 * 100 * 4, 255));
  bench.Load([&](Scene& s) {
    GameObject& canvas = MakeCanvas(s, "Canvas");
    label = &MakeBox(s, "Cash", canvas, {0, 0}, {100, 100}, {600, 100}).AddComponent<Text>();
    label->text = "$1500";
    label->shadowColor = {0, 0, 0, 0.6f};
    label->shadowOffset = {3, 4};
    icon = &MakeBox(s, "Icon", canvas, {0, 0}, {100, 300}, {100, 100}).AddComponent<Image>();
    icon->texture = wide;
    icon->preserveAspect = true;
  });
  bench.Frame();
  const auto& v = bench.list().vertices();
  ASSERT_EQ(v.size(), 5u * 4u * 2u + 4u);
  // The shadow goes first, the same glyphs moved by the offset (doubled on screen).
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_NEAR(v[i].position.x - v[i + 20].position.x, 6.0f, 1e-3f);
    EXPECT_NEAR(v[i].position.y - v[i + 20].position.y, 8.0f, 1e-3f);
    EXPECT_EQ(v[i].uv, v[i + 20].uv);
    EXPECT_EQ(v[i].color, Color(0, 0, 0, 0.6f));
  }
  // A 2:1 icon in a square box: full width, half height, centred.
  Rect drawn{v[40].position, v[42].position - v[40].position};
  EXPECT_EQ(drawn, (Rect{{200, 650}, {200, 100}}));
}

TEST(DrawListTest, TextMeasureMatchesWhatIsDrawnAndAccentsAreOneGlyph) {
  Font& font = Font::Default();
  std::vector<GlyphQuad> plain, accented;
  font.Layout("Cafe", 28, {{0, 0}, {1000, 100}}, TextAlignment::UpperLeft, false, 1, 1, plain);
  Rect b = font.Layout("Caf\xC3\xA9", 28, {{0, 0}, {1000, 100}}, TextAlignment::UpperLeft, false, 1, 1, accented);
  EXPECT_EQ(plain.size(), 4u);
  EXPECT_EQ(accented.size(), 4u);
  EXPECT_NEAR(b.size.x, font.Measure("Caf\xC3\xA9", 28).x, 0.01f);
  // Punctuation a game's texts use has its own glyphs; other scripts show "?".
  auto uvOf = [&](const char* t) {
    std::vector<GlyphQuad> q;
    font.Layout(t, 28, {{0, 0}, {1000, 100}}, TextAlignment::UpperLeft, false, 1, 1, q);
    return q.size() == 1 ? q[0].uv : Rect{};
  };
  const Rect unknown = uvOf("?");
  for (const char* t : {"\xE2\x80\xA6", "\xE2\x82\xAC", "\xE2\x80\x94", "\xE2\x80\x9C"})
    EXPECT_FALSE(uvOf(t) == unknown) << t;
  EXPECT_EQ(uvOf("\xE4\xB8\xAD"), unknown);
  // A long word with no spaces still breaks to fit.
  auto lines = font.WrapLines("Supercalifragilistic", 28, 80);
  ASSERT_GT(lines.size(), 1u);
  for (auto& l : lines) EXPECT_LE(font.Measure(l, 28).x, 80.0f + 0.01f) << l;
  // However long the word, and in whatever script: every piece fits, none is
  // empty, no character is split or lost.
  std::string word;
  for (int i = 0; i < 3000; ++i) word += i % 3 ? "W" : "\xC3\xA9";
  std::string joined;
  for (const std::string& l : font.WrapLines(word, 28, 120)) {
    EXPECT_FALSE(l.empty());
    EXPECT_LE(font.Measure(l, 28).x, 120.0f + 0.01f);
    EXPECT_NE(static_cast<unsigned char>(l[0]) & 0xC0, 0x80u) << "a piece starts inside a character";
    joined += l;
  }
  EXPECT_EQ(joined, word);
}

TEST(DrawListTest, MissingOrBrokenFontFileIsNamedInTheError) {
  const std::string missing = "/nonexistent/fonts/DejaVuSans.ttf";
  try {
    Font f(missing);
    FAIL() << "a missing font must not load";
  } catch (const FontError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("fonts-dejavu-core"), std::string::npos) << e.what();
  }
  // Files that are not fonts, or fonts cut short, are errors naming the file
  // (never a crash reading past the end).
  std::string real;
  {
    std::ifstream in(Font::kDefaultPath, std::ios::binary);
    real.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(real.size(), 1000u);
  struct Bad {
    const char* what;
    std::string bytes;
    const char* says;
  };
  const Bad bads[] = {
      {"text", "this is not a font", "not a TrueType font"},
      {"empty", "", "too short"},
      {"header only", real.substr(0, 12), "cut off"},
      {"directory but no tables", real.substr(0, 12 + 16 * 20), "outside the file"},
      {"half a font", real.substr(0, real.size() / 2), "outside the file"},
  };
  for (const Bad& b : bads) {
    std::string path = ::testing::TempDir() + "bad_font.ttf";
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << b.bytes;
    }
    try {
      Font f(path);
      ADD_FAILURE() << b.what << ": must not load";
    } catch (const FontError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << b.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << b.what << ": " << e.what();
    }
  }
  EXPECT_STREQ(Font::kDefaultPath, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

TEST(DrawListTest, UiLayerReportsAMissingFontAtStartUp) {
  // A fresh process: the font of this one is already loaded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("ROTORBUS_UI_FONT", "/nonexistent/DejaVuSans.ttf", 1);
        try {
          Engine engine;
          UiLayer ui(engine);
        } catch (const FontError& e) {
          std::fprintf(stderr, "%s\n", e.what());
          std::exit(3);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "UI font not found: /nonexistent/DejaVuSans.ttf");
}

}  // namespace
}  // namespace rb::test
