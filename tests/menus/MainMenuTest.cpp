// The main menu: cash box, start-up, store pages, quitting, clicks and the
// loading dialog's fill.
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "menus/MainMenu.h"
#include "menus/StorePages.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/storage/Device.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

namespace rb::test {
namespace {

// Time scale and listener volume are static and survive a change of scene. A player who leaves a
// paused mission would reach a frozen, silent menu if loading it did not set both back to 1.
TEST(MainMenuTest, LoadingRestoresTimeAndSoundAndShowsTheCashReadAtLoad) {
  MenuWorld world;
  Prefs::SetInt("Cash", 12345);
  // As a mission's pause screen leaves them.
  Time::SetTimeScale(0.0f);
  AudioListener::SetVolume(0.0f);
  world.Open("MainMenu");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_EQ(world.Get<Text>("CashBoxText").text, "12345");

  // Changed behind the menu's back, followed by a frame, to show that the box is not read again
  // from the store while the menu is open.
  Prefs::SetInt("Cash", 99);
  world.Frame();
  EXPECT_EQ(world.Get<Text>("CashBoxText").text, "12345") << "the box shows the balance read at load";
  EXPECT_TRUE(Device::keepScreenAwake());
  EXPECT_EQ(Events(), std::vector<std::string>{"Start Main Menu"});
  // The player sees it: the balance is drawn on screen.
  EXPECT_FALSE(world.ui.drawList().texts().empty());
  // The component's text could be right and still be hidden or off the screen, so the draw list is
  // searched for it too.
  bool drawn = false;
  for (const UiDrawnText& t : world.ui.drawList().texts()) drawn |= t.text == "12345";
  EXPECT_TRUE(drawn);
}

// The handlers are called on the component itself, so neither an open dialog nor the focus
// matters. ExitGameButton and ExitGame both ask to quit, but only the first clicks.
TEST(MainMenuTest, EveryMenuButtonButExitGameClicksWhenSoundIsOn) {
  struct Case {
    const char* what;
    std::function<void(MainMenu&)> press;
    // Clicks with sound on; with sound off the expected number is 0 for every handler.
    int clicks;
    bool quits;
    std::string opened;
  };
  const Case cases[] = {
      {"PlayButton", [](MainMenu& m) { m.PlayButton(); }, 1, false, ""},
      {"MoreGamesButton", [](MainMenu& m) { m.MoreGamesButton(); }, 1, false, std::string(StorePages::MoreGames())},
      {"RateUsButton", [](MainMenu& m) { m.RateUsButton(); }, 1, false, std::string(StorePages::RateUs())},
      {"ExitGameButton", [](MainMenu& m) { m.ExitGameButton(); }, 1, true, ""},
      {"CloseExitMenu", [](MainMenu& m) { m.CloseExitMenu(); }, 1, false, ""},
      {"ExitGame", [](MainMenu& m) { m.ExitGame(); }, 0, true, ""},
  };
  // Each pairing opens its own world, because click count, quit request and opened address would
  // carry over. ExitGameButton sets the quit request, for example, and CloseExitMenu right after
  // it expects none.
  for (int sfx : {1, 0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " with SFXPlayerActive " + std::to_string(sfx));
      MenuWorld world;
      Prefs::SetInt("SFXPlayerActive", sfx);
      world.Open("MainMenu");
      c.press(world.Get<MainMenu>("MainMenu"));
      EXPECT_EQ(ClickPlays(), sfx == 1 ? c.clicks : 0);
      EXPECT_EQ(Device::quitRequested(), c.quits);
      // The address is compared only for the two buttons that open a store page.
      if (!c.opened.empty()) {
        EXPECT_EQ(Device::lastOpenedURL(), c.opened);
      }
    }
  }
}

// Opening the dialog is silent, so the single click counted here comes from CloseExitMenu. The
// second opening shows that staying leaves the dialog usable and that its other button does quit.
TEST(MainMenuTest, TheExitDialogOpensAndStayClosesItWithAClickOnly) {
  MenuWorld world;
  Prefs::SetInt("SFXPlayerActive", 1);
  world.Open("MainMenu");
  world.Frame();
  EXPECT_FALSE(world.Find("ExitMenu").activeSelf());
  world.Tap("ExitButton");
  ASSERT_TRUE(world.Find("ExitMenu").activeSelf());
  world.Tap("CloseExitMenu");
  EXPECT_FALSE(world.Find("ExitMenu").activeSelf());
  EXPECT_FALSE(Device::quitRequested());
  EXPECT_EQ(ClickPlays(), 1);
  world.Tap("ExitButton");
  world.Tap("ExitGameButton");
  EXPECT_TRUE(Device::quitRequested());
}

// Sound is on, so a click would be counted if any of these widgets made one. The stored values
// afterwards show that the taps did arrive and that the silence is not due to missed widgets.
TEST(MainMenuTest, TheSettingsPanelsMakeNoClickOfTheirOwn) {
  MenuWorld world;
  Prefs::SetInt("SFXPlayerActive", 1);
  Prefs::SetInt("BGMPlayerActive", 1);
  world.Open("MainMenu");
  world.Frame();
  world.Tap("SettingsButton");
  // CloseSettings has to come last, since the others can be tapped only while the panel is open.
  for (const char* widget : {"SelectController2", "SelectGraphicsQuality1", "BGMToggle", "CloseSettings"})
    world.Tap(widget);
  EXPECT_EQ(ClickPlays(), 0);
  EXPECT_EQ(Prefs::GetInt("TruckController"), 2);
  EXPECT_EQ(Prefs::GetInt("GraphicsQuality"), 1);
  EXPECT_EQ(Prefs::GetInt("BGMPlayerActive"), 0);
  EXPECT_FALSE(world.Find("SettingsPanel").activeSelf());
}

// Walks from the object up through its parents until it meets root or runs out of them. The root
// counts as being under itself.
bool Under(const GameObject& go, const GameObject& root) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

// An open dialog has to block the screen behind it for pointer and pad alike. The first loop asks
// every control whether it can be used and expects yes exactly for those inside the dialog; the
// walk with the pad then checks that the focus cannot leave it.
TEST(MainMenuTest, AnOpenDialogKeepsEveryControlBehindItOutOfReach) {
  for (const char* opener : {"SettingsButton", "ExitButton"}) {
    SCOPED_TRACE(opener);
    MenuWorld world;
    world.Open("MainMenu");
    world.Frame();
    world.Tap(opener);
    GameObject& dialog = world.Find(std::string(opener) == "SettingsButton" ? "SettingsPanel" : "ExitMenu");
    ASSERT_TRUE(dialog.activeSelf());
    for (Selectable* s : world.scene().FindObjectsOfType<Selectable>())
      EXPECT_EQ(s->IsInteractable(), Under(s->gameObject(), dialog)) << s->gameObject().path();

    // A gamepad walking the focus around stays inside the dialog.
    const char* moves[] = {"NavigateDown",  "NavigateRight", "NavigateDown", "NavigateLeft", "NavigateUp",
                           "NavigateRight", "NavigateRight", "NavigateDown", "NavigateDown", "NavigateLeft"};
    // Each move is held for one frame and released for one, so that the next one counts as a new
    // press even when it has the same name.
    for (const char* move : moves) {
      world.engine.input().SetButton(InputSource::Gamepad, move, true);
      world.Frame();
      world.engine.input().SetButton(InputSource::Gamepad, move, false);
      world.Frame();
      Selectable* focus = EventSystem::Current()->focused();
      // Losing the focus would be a failure as well, because a pad player would then have nothing
      // to move from.
      ASSERT_NE(focus, nullptr);
      EXPECT_TRUE(Under(focus->gameObject(), dialog)) << move << " reached " << focus->gameObject().path();
    }

    world.PressBack();
    EXPECT_FALSE(dialog.activeSelf());
    for (Selectable* s : world.scene().FindObjectsOfType<Selectable>())
      EXPECT_TRUE(s->IsInteractable()) << s->gameObject().path() << " is given back when the dialog closes";
  }
}

// A stand-in for the next scene whose load takes several frames, so the
// dialog's fill can be watched.
void SlowScene(Scene& scene) {
  scene.CreateObject("Stage");
  // Six steps keep the load going over enough frames for the fill test, which wants at least four
  // readings.
  for (int i = 0; i < 6; ++i) scene.AddLoadStep({"part " + std::to_string(i), 1.0f, false, [](auto&) {}});
}

// Keys and pad: a dialog opened from a button gives the focus back to that
// button when it closes, so EXIT then STAY leaves the player on EXIT, not
// back at PLAY.
TEST(MainMenuTest, ADialogClosedByKeysGivesTheFocusBackToTheButtonThatOpenedIt) {
  struct Case {
    const char* opener;
    const char* closer;
  };
  for (Case c : {Case{"ExitButton", "CloseExitMenu"}, Case{"SettingsButton", "CloseSettings"}}) {
    SCOPED_TRACE(c.opener);
    MenuWorld world;
    world.Open("MainMenu");
    world.Frame();
    EventSystem& events = *EventSystem::Current();
    Input& input = world.engine.input();
    // Sets the focus directly instead of navigating to the button, then presses and releases
    // Submit with a frame for each, so the press is seen once and is over before the next.
    auto submit = [&](const char* name) {
      events.SetFocus(&world.Get<Selectable>(name));
      input.SetButton(InputSource::Device, "Submit", true);
      world.Frame();
      input.SetButton(InputSource::Device, "Submit", false);
      world.Frame();
    };
    submit(c.opener);
    // Without this check the test could pass with a focus that never moved and so was never given
    // back.
    ASSERT_NE(events.focused(), &world.Get<Selectable>(c.opener)) << "the dialog took the focus";
    submit(c.closer);
    // One more frame for the focus to settle after the dialog has closed.
    world.Frame();
    ASSERT_NE(events.focused(), nullptr);
    EXPECT_EQ(events.focused()->gameObject().name(), c.opener);
  }
}

// Two screens with different loading code paths share one expectation: the dialog is up right
// after the tap and its bar only grows until the scene changes.
TEST(MainMenuTest, TheLoadingDialogComesUpAndItsFillFollowsTheLoad) {
  struct Case {
    const char* screen;
    const char* button;
    const char* next;
    const char* dialog;
  };
  const Case cases[] = {
      {"MainMenu", "PlayButton", "ModeSelection", "LoadingDialog"},
      {"LevelSelection", "TaskButtonPress1", "GamePlay", "LoadingDialog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // The next scene is replaced by the slow one, since a load that finished within a frame would
    // leave no fill to watch.
    MenuWorld world({{c.next, SlowScene}});
    Prefs::SetInt("LevelsUnlocked", 1);
    world.Open(c.screen);
    world.Frame();
    // Dialog and image belong to the first screen, so these references may be used only while that
    // scene is loaded.
    GameObject& dialog = world.Find(c.dialog);
    Image& fill = world.Get<Image>("LoadingImage");
    EXPECT_FALSE(dialog.activeSelf());
    world.Tap(c.button);
    ASSERT_TRUE(dialog.activeSelf());
    std::vector<float> seen;
    // The scene name is checked before each reading, because the frame that changes the scene
    // takes the image with it. The limit of 100 readings ends the loop if the load never finishes.
    while (world.sceneName() == c.screen && seen.size() < 100) {
      seen.push_back(fill.fillAmount);
      world.Frame();
    }
    EXPECT_EQ(world.sceneName(), c.next);
    ASSERT_GE(seen.size(), 4u);
    // Equal neighbours are allowed, as a frame may pass without a step being completed.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_GT(seen.back(), 0.5f) << "the bar fills as the parts load";
    // The last reading is taken before the frame that switches scenes, when the load is not yet
    // complete, so it stays under 1.
    EXPECT_LT(seen.back(), 1.0f);
  }
}

}  // namespace
}  // namespace rb::test
