// Which widget a finger reaches, and what buttons do with it.
#include <gtest/gtest.h>

#include "UiBench.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRecord.h"

namespace rb::test {
namespace {

// Two overlapping buttons, Back under Front, on a canvas; a second canvas with
// a higher sort order carries an overlay that can cover both.
struct TwoButtons {
  UiBench bench;
  Button* back = nullptr;
  Button* front = nullptr;
  Image* overlay = nullptr;
  Canvas* top = nullptr;
  int backClicks = 0, frontClicks = 0;

  TwoButtons() {
    UiRecord::Get().Clear();
    bench.Load([&](Scene& s) {
      GameObject& canvas = MakeCanvas(s, "Canvas");
      GameObject& b = MakeBox(s, "Back", canvas, {0, 0}, {100, 100}, {200, 200});
      b.AddComponent<Image>();
      back = &b.AddComponent<Button>();
      GameObject& f = MakeBox(s, "Front", canvas, {0, 0}, {200, 200}, {200, 200});
      f.AddComponent<Image>();
      front = &f.AddComponent<Button>();
      // The caption lets touches through to its button.
      GameObject& caption = MakeBox(s, "Caption", f, {0.5f, 0.5f}, {0, 0}, {200, 200});
      caption.AddComponent<Text>().text = "Play";
      GameObject& overCanvas = MakeCanvas(s, "Overlay", 5);
      top = overCanvas.GetComponent<Canvas>();
      GameObject& o = MakeBox(s, "Veil", overCanvas, {0, 0}, {0, 0}, {1280, 720});
      overlay = &o.AddComponent<Image>();
      overlay->color = {0, 0, 0, 0.5f};
      o.SetActive(false);
    });
    back->onClick.AddListener([this] { ++backClicks; });
    front->onClick.AddListener([this] { ++frontClicks; });
  }
};

TEST(PointerTest, TheTopmostWidgetThatTakesTouchesGetsTheFinger) {
  TwoButtons ui;
  const Vec2 both{250, 250}, backOnly{150, 150}, frontOnly{350, 350}, nothing{900, 600};
  struct Step {
    const char* what;
    std::function<void()> arrange;
    Vec2 at;
    int back, front;
  };
  const Step steps[] = {
      {"overlap: the later sibling is on top", [] {}, both, 0, 1},
      {"only the back button there", [] {}, backOnly, 1, 0},
      {"the front button, through its caption", [] {}, frontOnly, 0, 1},
      {"empty screen", [] {}, nothing, 0, 0},
      {"front image stops taking touches: the finger goes through",
       [&] { ui.front->GetComponent<Image>()->raycastTarget = false; }, both, 1, 0},
      {"front object inactive",
       [&] {
         ui.front->GetComponent<Image>()->raycastTarget = true;
         ui.front->gameObject().SetActive(false);
       },
       both, 1, 0},
      {"an overlay canvas above catches it",
       [&] {
         ui.front->gameObject().SetActive(true);
         ui.overlay->gameObject().SetActive(true);
       },
       both, 0, 0},
      {"overlay lets touches through", [&] { ui.overlay->raycastTarget = false; }, both, 0, 1},
      {"disabled canvas: its widgets get nothing",
       [&] {
         ui.overlay->gameObject().SetActive(false);
         ui.back->GetComponentInParent<Canvas>()->SetEnabled(false);
       },
       backOnly, 0, 0},
  };
  for (const Step& s : steps) {
    s.arrange();
    ui.backClicks = ui.frontClicks = 0;
    ui.bench.Tap(s.at);
    EXPECT_EQ(ui.backClicks, s.back) << s.what;
    EXPECT_EQ(ui.frontClicks, s.front) << s.what;
  }
}

TEST(PointerTest, DisabledCanvasDrawsNothingAndSortOrderDecidesWhatIsOnTop) {
  TwoButtons ui;
  ui.overlay->gameObject().SetActive(true);
  ui.bench.Frame();
  const auto& v = ui.bench.list().vertices();
  ASSERT_FALSE(v.empty());
  // The veil (sort order 5) is drawn last, over the buttons of sort order 0.
  EXPECT_EQ(v.back().color, ui.overlay->color);
  ui.top->sortingOrder = -1;
  ui.bench.Frame();
  EXPECT_NE(ui.bench.list().vertices().back().color, ui.overlay->color);
  // A touch now lands on the front button: the veil is underneath.
  ui.bench.Tap({250, 250});
  EXPECT_EQ(ui.frontClicks, 1);

  ui.top->SetEnabled(false);
  ui.front->GetComponentInParent<Canvas>()->SetEnabled(false);
  ui.bench.Frame();
  EXPECT_TRUE(ui.bench.list().empty());

  // Canvases that come later (a lose screen built while playing, a hidden one
  // switched on) show up from the next frame.
  Scene& s = *ui.bench.scene;
  GameObject& late = MakeCanvas(s, "LoseScreen", 9);
  MakeBox(s, "Dim", late, {0, 0}, {0, 0}, {100, 100}).AddComponent<Image>();
  ui.bench.Frame();
  EXPECT_EQ(ui.bench.list().vertices().size(), 4u);
  late.SetActive(false);
  ui.top->SetEnabled(true);
  ui.bench.Frame();
  EXPECT_EQ(ui.bench.list().vertices().back().color, ui.overlay->color);
  EXPECT_EQ(ui.bench.list().vertices().size(), 4u);
}

TEST(PointerTest, ButtonClicksOnlyWhenTheFingerLiftsOverIt) {
  TwoButtons ui;
  UiBench& b = ui.bench;
  // Press on the front button, slide off, lift elsewhere: no click.
  b.Down(0, {350, 350});
  b.Frame();
  EXPECT_TRUE(ui.front->pressed());
  EXPECT_TRUE(b.ui.events().IsPointerOverUi(0));
  b.Move(0, {900, 600});
  b.Frame();
  EXPECT_FALSE(ui.front->pressed()) << "slid off: normal look";
  b.Move(0, {360, 360});
  b.Frame();
  EXPECT_TRUE(ui.front->pressed()) << "back over it: pressed again";
  b.Move(0, {900, 600});
  b.Frame();
  b.Up(0, {900, 600});
  b.Frame();
  EXPECT_EQ(ui.frontClicks, 0);
  EXPECT_FALSE(ui.front->pressed());
  EXPECT_TRUE(b.ui.events().IsPointerOverUi(0)) << "the lift frame still belongs to the UI";
  b.Frame();
  EXPECT_FALSE(b.ui.events().IsPointerOverUi(0));
  // Press on empty screen, lift over the button: not a click either.
  b.Down(0, {900, 600});
  b.Frame();
  EXPECT_FALSE(b.ui.events().IsPointerOverUi(0));
  b.Up(0, {350, 350});
  b.Frame();
  EXPECT_EQ(ui.frontClicks, 0);
  // Down and up inside a single frame still counts as a tap.
  b.Down(-1, {350, 350});
  b.Up(-1, {350, 350});
  b.Frame();
  EXPECT_EQ(ui.frontClicks, 1);
  EXPECT_TRUE(b.input().GetMouseButtonDown());
  EXPECT_TRUE(b.ui.events().IsPointerOverUi(-1)) << "a world tap check in this frame must see the button took it";
  EXPECT_EQ(UiRecord::Get().Count(UiRecordEntry::Kind::Click, "Canvas/Front"), 1);
}

TEST(PointerTest, ButtonLooksFollowPressedAndDisabledStates) {
  TwoButtons ui;
  UiBench& b = ui.bench;
  Image& img = *ui.front->GetComponent<Image>();
  img.color = {1, 0, 0, 1};
  ui.front->navigable = false;  // the focused look would hide the ones under test
  auto frontColour = [&] {
    // The front image is the second graphic drawn: its four vertices follow the back's.
    return b.list().vertices().at(4).color;
  };
  b.Frame();
  EXPECT_EQ(frontColour(), img.color * ui.front->normalColor);
  b.Down(0, {350, 350});
  b.Frame();
  EXPECT_EQ(frontColour(), img.color * ui.front->pressedColor);
  b.Up(0, {350, 350});
  b.Frame();
  EXPECT_EQ(frontColour(), img.color * ui.front->normalColor);
  EXPECT_EQ(ui.frontClicks, 1);

  ui.front->interactable = false;
  b.Frame();
  EXPECT_EQ(frontColour(), img.color * ui.front->disabledColor);
  // A disabled button still blocks the finger, but does not click, nor from code.
  b.Tap({250, 250});
  ui.front->Click();
  EXPECT_EQ(ui.frontClicks, 1);
  EXPECT_EQ(ui.backClicks, 0);
}

TEST(PointerTest, ButtonSwitchedOffUnderTheFingerLetsGo) {
  TwoButtons ui;
  UiBench& b = ui.bench;
  b.Down(0, {350, 350});
  b.Frame();
  ASSERT_TRUE(ui.front->pressed());
  ui.front->gameObject().SetActive(false);
  b.Frame();
  ui.front->gameObject().SetActive(true);
  b.Up(0, {350, 350});
  b.Frame();
  EXPECT_FALSE(ui.front->pressed());
  EXPECT_EQ(ui.frontClicks, 0);
}

TEST(PointerTest, MaskedChildrenAreCutAndUntouchableOutsideTheMask) {
  UiBench bench;
  Button* inside = nullptr;
  int clicks = 0;
  bench.Load([&](Scene& s) {
    GameObject& canvas = MakeCanvas(s, "Canvas");
    GameObject& view = MakeBox(s, "List", canvas, {0, 0}, {100, 100}, {300, 200});
    view.AddComponent<RectMask>();
    // A row that sticks out below the list's window.
    GameObject& row = MakeBox(s, "Row", view, {0, 0}, {0, 150}, {300, 100});
    row.AddComponent<Image>();
    inside = &row.AddComponent<Button>();
    inside->navigable = false;  // no focus frame in the draw list
  });
  inside->onClick.AddListener([&] { ++clicks; });
  bench.Frame();
  const auto& cmds = bench.list().commands();
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_TRUE(cmds[0].clipped);
  EXPECT_EQ(cmds[0].clip, (Rect{{100, 100}, {300, 200}}));
  bench.Tap({200, 275});  // visible part of the row
  EXPECT_EQ(clicks, 1);
  bench.Tap({200, 325});  // the part cut off by the mask
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace rb::test
