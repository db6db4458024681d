// Toggles and sliders: their notifications and values, from taps, drags and code.
#include <gtest/gtest.h>

#include <vector>

#include "UiBench.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRecord.h"

namespace rb::test {
namespace {

// Sets the toggle from a stored switch before its first frame, the way a
// settings panel does.
class StoredSwitch : public Component {
 public:
  Toggle* toggle = nullptr;
  bool stored = false;
  // Start runs inside the first Frame(), after the constructor below has attached its listener, so
  // a change made here is heard. The toggle pointer must be set by then, as it is used unchecked.
  void Start() override { toggle->SetIsOn(stored); }
};

// A toggle with a check mark and a StoredSwitch, loaded but not yet run: the caller's first
// Frame() applies the stored state.
struct ToggleScene {
  UiBench bench;
  Toggle* toggle = nullptr;
  Image* check = nullptr;
  std::vector<bool> heard;

  explicit ToggleScene(bool stored, bool startsOn = false) {
    // The record is shared by the whole process, and the tests count entries by object name, so
    // what earlier scenes left must go first.
    UiRecord::Get().Clear();
    bench.Load([&](Scene& s) {
      GameObject& canvas = MakeCanvas(s, "Canvas");
      GameObject& t = MakeBox(s, "MusicToggle", canvas, {0, 0}, {100, 100}, {80, 80});
      t.AddComponent<Image>();
      toggle = &t.AddComponent<Toggle>();
      GameObject& mark = MakeBox(s, "Check", t, {0.5f, 0.5f}, {0, 0}, {60, 60});
      check = &mark.AddComponent<Image>();
      toggle->graphic = *check;
      // The starting state is set quietly, so it adds no ToggleChanged entry to the counts taken
      // later.
      toggle->SetIsOnWithoutNotify(startsOn);
      auto& sw = s.CreateObject("Panel").AddComponent<StoredSwitch>();
      sw.toggle = toggle;
      sw.stored = stored;
    });
    // The listener keeps this pointer, so the scene object must stay where it was built.
    toggle->onValueChanged.AddListener([this](bool on) { heard.push_back(on); });
  }
};

// Only a difference between startsOn and stored counts as a change, and the listener and the
// record must agree on the number.
TEST(ToggleTest, EveryChangeNotifiesWhoeverMadeIt) {
  struct Case {
    const char* what;
    bool startsOn, stored;
    std::vector<bool> atLoad;
  };
  const Case cases[] = {
      {"stored on, toggle starts off: one notification", false, true, {true}},
      {"stored off, toggle starts off: none", false, false, {}},
      {"stored off, toggle starts on: one", true, false, {false}},
      {"stored on, toggle starts on: none", true, true, {}},
  };
  for (const Case& c : cases) {
    ToggleScene ui(c.stored, c.startsOn);
    ui.bench.Frame();
    EXPECT_EQ(ui.heard, c.atLoad) << c.what;
    EXPECT_EQ(ui.toggle->isOn(), c.stored) << c.what;
    EXPECT_EQ(ui.check->enabled(), c.stored) << c.what << ": the check mark shows the state";
    EXPECT_EQ(UiRecord::Get().Count(UiRecordEntry::Kind::ToggleChanged, "MusicToggle"),
              static_cast<int>(c.atLoad.size()))
        << c.what;
  }
}

TEST(ToggleTest, TapsFlipItAndCodeThatChangesNothingIsSilent) {
  ToggleScene ui(false);
  ui.bench.Frame();
  ASSERT_TRUE(ui.heard.empty());
  // The box spans 100 to 180 both ways, so this is its centre. The second tap falls on the check
  // mark shown by the first and must still flip the toggle.
  ui.bench.Tap({140, 140});
  ui.bench.Tap({140, 140});
  ui.bench.Tap({140, 140});
  EXPECT_EQ(ui.heard, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(ui.check->enabled());
  ui.toggle->SetIsOn(true);  // already on
  // Turns it off unheard, which makes the next SetIsOn(true) a real change.
  ui.toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(ui.heard.size(), 3u);
  ui.toggle->SetIsOn(true);  // a real change made by code
  EXPECT_EQ(ui.heard, (std::vector<bool>{true, false, true, true}));
  ui.toggle->interactable = false;
  ui.bench.Tap({140, 140});
  EXPECT_EQ(ui.heard.size(), 4u) << "a switched-off toggle ignores taps";
  // Only the three working taps count as clicks; changes from code and the ignored tap add none.
  EXPECT_EQ(UiRecord::Get().Count(UiRecordEntry::Kind::Click, "MusicToggle"), 3);
}

struct SliderScene {
  UiBench bench{{2560, 1440}};
  Slider* slider = nullptr;
  std::vector<float> heard;
  // Canvas (100,100) 400x40, so on this doubled screen (200,200) 800x80.
  explicit SliderScene(SliderDirection dir, Vec2 size = {400, 40}) {
    bench.Load([&](Scene& s) {
      GameObject& canvas = MakeCanvas(s, "Canvas");
      GameObject& g = MakeBox(s, "Volume", canvas, {0, 0}, {100, 100}, size);
      slider = &g.AddComponent<Slider>();
      slider->minValue = 0;
      slider->maxValue = 100;
      slider->direction = dir;
    });
    slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
  }
};

// The horizontal bar covers x 200 to 1000, so a press at 400 is (400 - 200) / 800 = 25, or 75 from
// the right. Screen y grows downwards: on the vertical bar y 800 is 25 from the bottom and 75 from
// the top. Points past an end clamp to 0 or 100.
TEST(SliderTest, DragsSetTheValueAlongTheSlidersDirection) {
  struct Case {
    SliderDirection dir;
    Vec2 size;
    Vec2 press, drag, beyond;  // screen points
    float atPress, atDrag, atBeyond;
  };
  const Case cases[] = {
      {SliderDirection::LeftToRight, {400, 40}, {400, 240}, {800, 260}, {2000, 240}, 25, 75, 100},
      {SliderDirection::RightToLeft, {400, 40}, {400, 240}, {800, 260}, {0, 240}, 75, 25, 100},
      // Vertical bars: canvas (100,100) 40x400 -> screen (200,200) 80x800.
      {SliderDirection::BottomToTop, {40, 400}, {240, 800}, {240, 400}, {240, 1400}, 25, 75, 0},
      {SliderDirection::TopToBottom, {40, 400}, {240, 800}, {240, 400}, {240, 0}, 75, 25, 0},
  };
  for (const Case& c : cases) {
    SliderScene ui(c.dir, c.size);
    UiBench& b = ui.bench;
    // The press alone sets the value, before any move.
    b.Down(3, c.press);
    b.Frame();
    EXPECT_NEAR(ui.slider->value(), c.atPress, 1e-3f) << static_cast<int>(c.dir);
    b.Move(3, c.drag);
    b.Frame();
    EXPECT_NEAR(ui.slider->value(), c.atDrag, 1e-3f) << static_cast<int>(c.dir);
    // The finger keeps the slider even when it leaves the bar.
    b.Move(3, c.beyond);
    b.Frame();
    EXPECT_NEAR(ui.slider->value(), c.atBeyond, 1e-3f) << static_cast<int>(c.dir);
    b.Up(3, c.beyond);
    b.Frame();
    // Press, drag and overshoot notify once each; lifting at the last point changes nothing.
    EXPECT_EQ(ui.heard.size(), 3u);
  }
}

TEST(SliderTest, WholeNumbersRangeAndSwitchedOffSliders) {
  SliderScene ui(SliderDirection::LeftToRight);
  ui.slider->wholeNumbers = true;
  ui.slider->maxValue = 3;
  ui.bench.Down(0, {200 + 800 * 0.6f, 240});  // 1.8 of 3 rounds to 2
  ui.bench.Frame();
  EXPECT_EQ(ui.slider->value(), 2.0f);
  // 0.62 x 3 = 1.86, which also rounds to 2.
  ui.bench.Move(0, {200 + 800 * 0.62f, 240});  // still 2: no new notification
  ui.bench.Frame();
  ui.bench.Up(0, {200 + 800 * 0.62f, 240});
  ui.bench.Frame();
  EXPECT_EQ(ui.heard, (std::vector<float>{2.0f}));
  ui.slider->SetValue(-5);
  EXPECT_EQ(ui.slider->value(), 0.0f);
  ui.slider->SetValue(1e9f);
  EXPECT_EQ(ui.slider->value(), 3.0f);
  // The range shrinking under a value keeps it inside.
  ui.slider->maxValue = 1;
  // No SetValue or frame comes between, so the new limit must already show in the next read.
  EXPECT_EQ(ui.slider->value(), 1.0f);

  ui.slider->interactable = false;
  // Drops what the calls above reported, so the check covers the tap alone.
  ui.heard.clear();
  // 10 of 800 pixels along the bar would round to 0, so a slider that still listened would visibly
  // leave 1.
  ui.bench.Tap({210, 240});
  EXPECT_TRUE(ui.heard.empty());
  EXPECT_EQ(ui.slider->value(), 1.0f);
}

TEST(SliderTest, FillDrawsTheValuesShareOfTheBar) {
  SliderScene ui(SliderDirection::LeftToRight);
  ui.slider->SetValue(30);
  ui.bench.Frame();
  // Background, then the fill.
  const auto& v = ui.bench.list().vertices();
  ASSERT_EQ(v.size(), 8u);
  // Vertices 4 and 5 are the ends of the fill's horizontal edge: 30 of 100 gives 240 of the 800
  // pixels.
  EXPECT_NEAR(v[5].position.x - v[4].position.x, 800 * 0.3f, 0.01f);
  ui.slider->SetValue(0);
  ui.bench.Frame();
  EXPECT_EQ(ui.bench.list().vertices().size(), 4u) << "an empty bar draws no fill";
}

// A slider the game moves every frame (the mission's time bar) for hours
// keeps the record to its capacity, the latest changes in it.
TEST(SliderTest, TheRecordOfAnEndlessRunStaysBounded) {
  SliderScene ui(SliderDirection::LeftToRight);
  UiRecord::Get().Clear();
  const size_t changes = UiRecord::kCapacity * 3 + 7;
  // Neighbouring values always differ (0.25, 1.5, 2.25, and 99.5 back to 0.25) and stay within 0
  // to 100, so no step is lost as unchanged or clamped.
  for (size_t i = 0; i < changes; ++i) ui.slider->SetValue(static_cast<float>(i % 100) + (i % 2 ? 0.5f : 0.25f));
  const auto& entries = UiRecord::Get().entries();
  EXPECT_LE(entries.size(), UiRecord::kCapacity);
  // Old entries may be dropped in bulk, but more than half the capacity must remain.
  EXPECT_GT(entries.size(), UiRecord::kCapacity / 2);
  EXPECT_FLOAT_EQ(entries.back().value, ui.slider->value());
}

}  // namespace
}  // namespace rb::test
