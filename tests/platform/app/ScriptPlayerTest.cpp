// Playing a script into a running engine: which widget a click means, what
// stops the run, and taps that go through the event system like a finger.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/app/ScriptPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBench.h"

namespace rb {
namespace {

using test::MakeBox;
using test::MakeCanvas;
using test::UiBench;

// Screens as a mission scene lays them out: the start screen is up, the pause
// screen (with a button of the same name) is not.
struct Screens {
  UiBench bench;
  Button* okay = nullptr;
  Button* pausedOkay = nullptr;
  Button* locked = nullptr;
  Button* retry = nullptr;
  Toggle* sound = nullptr;
  int okayClicks = 0, pausedOkayClicks = 0, retryClicks = 0, fireClicks = 0, leftClicks = 0, rightClicks = 0;

  Screens() {
    bench.Load([&](Scene& s) {
      GameObject& canvas = MakeCanvas(s, "Canvas");
      GameObject& start = MakeBox(s, "LevelStartScreen", canvas, {0, 0}, {0, 0}, {1280, 720});
      okay = &AddButton(s, start, "OkayLevelStart", {600, 500});
      GameObject& pause = MakeBox(s, "PauseScreen", canvas, {0, 0}, {0, 0}, {1280, 720});
      pausedOkay = &AddButton(s, pause, "OkayLevelStart", {600, 500});
      pause.SetActive(false);
      locked = &AddButton(s, start, "NextLevel", {100, 500});
      locked->interactable = false;
      // Two retry buttons, only one of which can be pressed now.
      retry = &AddButton(s, start, "RestartLevel", {300, 500});
      AddButton(s, pause, "RestartLevel", {300, 500});
      AddButton(s, canvas, "RestartLevel", {300, 600}).interactable = false;
      GameObject& left = MakeBox(s, "LeftPanel", canvas, {0, 0}, {0, 0}, {400, 300});
      GameObject& right = MakeBox(s, "RightPanel", canvas, {0, 0}, {800, 0}, {400, 300});
      Button& l = AddButton(s, left, "Fire", {50, 50});
      Button& r = AddButton(s, right, "Fire", {50, 50});
      l.onClick.AddListener([this] { ++leftClicks; });
      r.onClick.AddListener([this] { ++rightClicks; });
      GameObject& t = MakeBox(s, "SoundToggle", start, {0, 0}, {900, 100}, {80, 80});
      t.AddComponent<Image>();
      sound = &t.AddComponent<Toggle>();
    });
    okay->onClick.AddListener([this] { ++okayClicks; });
    pausedOkay->onClick.AddListener([this] { ++pausedOkayClicks; });
    retry->onClick.AddListener([this] { ++retryClicks; });
  }

  static Button& AddButton(Scene& s, GameObject& parent, const char* name, Vec2 at) {
    GameObject& go = MakeBox(s, name, parent, {0, 0}, at, {120, 60});
    go.AddComponent<Image>();
    return go.AddComponent<Button>();
  }

  // Plays the script frame by frame as the run session does; returns the
  // exit code it stopped with, if any.
  std::optional<int> Play(const std::string& text, int frames, std::string* errors = nullptr) {
    Script script = ParseScript(text, "s.txt");
    ScriptPlayer player(script);
    std::ostringstream err;
    std::optional<int> code;
    for (int i = 0; i < frames && !code; ++i) {
      code = player.Play(bench.engine, bench.engine.clock().unscaledTime, err);
      if (!code) bench.Frame();
    }
    if (errors) *errors = err.str();
    return code;
  }
};

TEST(ScriptPlayerTest, AClickFindsTheOneActiveWidgetByNameOrPathSuffix) {
  Screens ui;
  EXPECT_EQ(ui.Play("at 0.1 click OkayLevelStart\n"
                    "at 0.2 click Canvas/LevelStartScreen/SoundToggle\n"
                    "at 0.3 click LeftPanel/Fire\n"
                    "at 0.4 click RestartLevel\n",
                    30),
            std::nullopt);
  EXPECT_EQ(ui.okayClicks, 1);
  EXPECT_EQ(ui.pausedOkayClicks, 0);  // its screen is not up
  EXPECT_TRUE(ui.sound->isOn());
  EXPECT_EQ(ui.leftClicks, 1);
  EXPECT_EQ(ui.rightClicks, 0);
  EXPECT_EQ(ui.retryClicks, 1);  // the inactive and the locked one do not count
}

TEST(ScriptPlayerTest, AClickThatMeansNoWidgetOrSeveralStopsTheRunNamingTheLine) {
  struct Case {
    const char* target;
    const char* reason;
  };
  const Case cases[] = {
      {"Fire",
       "2 active buttons or toggles match \"Fire\" (Canvas/LeftPanel/Fire, Canvas/RightPanel/Fire); "
       "name more of the path, such as LeftPanel/Fire"},
      {"PauseScreen/OkayLevelStart",
       "no active button or toggle matches \"PauseScreen/OkayLevelStart\" (inactive: "
       "Canvas/PauseScreen/OkayLevelStart)"},
      {"NextLevel", "the button or toggle Canvas/LevelStartScreen/NextLevel is not interactable"},
      {"Okay", "no button or toggle matches \"Okay\" in scene \"UiTest\""},  // a suffix of the name, not of the path
      {"OkayLevelStart/Extra", "no button or toggle matches \"OkayLevelStart/Extra\" in scene \"UiTest\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    Screens ui;
    std::string err;
    std::string line = std::string("at 0.25 click ") + c.target;
    EXPECT_EQ(ui.Play("at 0 press Fire\n" + line + "\n", 60, &err), 1);
    EXPECT_EQ(err, "rotorbus: s.txt:2: `" + line + "`: " + c.reason + "\n");
    EXPECT_EQ(ui.leftClicks + ui.rightClicks + ui.okayClicks, 0);
  }
}

TEST(ScriptPlayerTest, ClicksWorkWhileTheGameIsPausedAndQuitStopsWithZero) {
  Screens ui;
  ui.bench.engine.clock().timeScale = 0.0f;
  EXPECT_EQ(ui.Play("at 0.5 click OkayLevelStart\nat 0.75 quit\nat 1 click Nothing\n", 120), 0);
  EXPECT_EQ(ui.okayClicks, 1);
  EXPECT_NEAR(ui.bench.engine.clock().unscaledTime, 0.75, 1e-4);
}

TEST(ScriptPlayerTest, ATapIsAFingerOnTheScreenForOneFrame) {
  Screens ui;
  // On the start screen's okay button, then on empty screen, then two at once.
  EXPECT_EQ(ui.Play("at 0.1 tap 660 530\n"
                    "at 0.2 tap 1000 650\n"
                    "at 0.3 tap 100 80\n"
                    "at 0.3 tap 900 80\n",
                    30),
            std::nullopt);
  EXPECT_EQ(ui.okayClicks, 1);
  EXPECT_EQ(ui.leftClicks, 1);
  EXPECT_EQ(ui.rightClicks, 1);
  EXPECT_EQ(ui.bench.input().touchCount(), 0);
}

}  // namespace
}  // namespace rb
