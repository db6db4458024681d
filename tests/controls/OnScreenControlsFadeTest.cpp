// The on-screen controls fade out after a few seconds of key or pad play, a
// touch or click on one of them brings them back at once (and still acts), a
// click elsewhere does not, and the next mission remembers what was used.
#include <gtest/gtest.h>

#include "controls/OnScreenControlsFade.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBench.h"

namespace rb::test {
namespace {

struct Controls {
  UiBench bench;
  OnScreenControlsFade* fade = nullptr;
  Canvas* canvas = nullptr;
  int clicks = 0;

  void Load() {
    bench.Load([&](Scene& s) {
      GameObject& root = MakeCanvas(s, "Controls");
      fade = &root.AddComponent<OnScreenControlsFade>();
      canvas = root.GetComponent<Canvas>();
      GameObject& guns = MakeBox(s, "Guns", root, {1, 1}, {-40, -40}, {160, 160});
      guns.AddComponent<Image>();
      guns.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
    });
    bench.Frame();
  }
  void Key() { bench.input().NotePress(InputControl::Key(keys::Letter('W'))); }
  void Seconds(float s) { bench.Frames(static_cast<int>(s * 60.0f)); }
};

TEST(OnScreenControlsFade, KeysHideThemATouchBringsThemBack) {
  Controls c;
  c.Load();
  EXPECT_EQ(c.canvas->alpha, 1.0f) << "shown until keys or a pad are used";
  c.Key();
  c.Seconds(2.5f);
  EXPECT_EQ(c.canvas->alpha, 1.0f) << "a few seconds first";
  c.Seconds(1.0f);
  EXPECT_EQ(c.canvas->alpha, 0.0f);

  // A click on the world (an enemy) leaves them hidden.
  c.bench.Tap({300, 300}, -1);
  c.Seconds(0.5f);
  EXPECT_EQ(c.canvas->alpha, 0.0f);
  // A touch on a hidden control shows them and the control acts.
  c.bench.Tap({1160, 600});
  EXPECT_EQ(c.clicks, 1);
  c.Seconds(0.5f);
  EXPECT_EQ(c.canvas->alpha, 1.0f);
  // A touch player who never presses a key keeps them.
  c.Seconds(5.0f);
  EXPECT_EQ(c.canvas->alpha, 1.0f);
}

TEST(OnScreenControlsFade, TheNextMissionStartsThemHiddenAfterKeyPlay) {
  Controls c;
  c.Load();
  c.Key();
  c.Seconds(0.1f);
  c.Load();  // the next scene, same engine and input
  EXPECT_EQ(c.canvas->alpha, 0.0f);
  c.bench.Tap({1160, 600});
  c.Load();
  EXPECT_EQ(c.canvas->alpha, 1.0f);
}

}  // namespace
}  // namespace rb::test
