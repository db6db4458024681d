// The controls page of the settings: a place chosen waits for the next key
// or pad control and keeps it in the store (the game's input takes it at
// once), the back key stops waiting without closing anything, Backspace
// empties a place, and reset brings every default back.
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "controls/ControlsPage.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace rb::test {
namespace {

struct Page {
  FreshState fresh;
  MenuWorld world;
  ControlsPage* page = nullptr;

  Page() {
    world.Open("MainMenu");
    world.Tap("SettingsButton");
    world.Tap("ControlsPageButton");
    page = &world.Get<ControlsPage>("ControlsPage");
  }
  // A key pressed and let go between two frames, as a keyboard reports it.
  void Key(int usage) {
    world.engine.input().NotePress(InputControl::Key(usage));
    world.Frame();
  }
  std::string Caption(const char* cell) { return world.Find(std::string(cell) + "/Label").GetComponent<Text>()->text; }
  bool Feeds(const char* name, const InputControl& control) {
    for (const InputBinding& b : world.engine.input().bindings().bindings)
      if (b.name == name && std::find(b.controls.begin(), b.controls.end(), control) != b.controls.end()) return true;
    return false;
  }
};

TEST(ControlsPage, AChosenPlaceTakesTheNextKeyAndTheGameUsesItAtOnce) {
  Page p;
  ASSERT_TRUE(p.world.Find("ControlsPage").activeInHierarchy());
  EXPECT_EQ(p.Caption("BindKeyRocket"), "F");
  p.world.Tap("BindKeyRocket");
  EXPECT_GE(p.page->waiting(), 0);
  EXPECT_TRUE(p.world.engine.input().capturing()) << "keys feed no names while the page waits";
  EXPECT_EQ(p.Caption("BindKeyRocket"), "press...");
  p.Key(keys::Letter('X'));
  EXPECT_EQ(p.page->waiting(), -1);
  EXPECT_FALSE(p.world.engine.input().capturing());
  EXPECT_EQ(p.Caption("BindKeyRocket"), "X");
  EXPECT_EQ(Prefs::GetInt("BindKeyRocket"), keys::Letter('X'));
  EXPECT_TRUE(p.Feeds("FireRocket", InputControl::Key(keys::Letter('X'))));
  EXPECT_FALSE(p.Feeds("FireRocket", InputControl::Key(keys::Letter('F'))));

  // A pad place wants a pad control: a key there is not the answer.
  p.world.Tap("BindPadRocket");
  p.Key(keys::Letter('Y'));
  EXPECT_GE(p.page->waiting(), 0);
  p.world.engine.input().NotePress(InputControl::Pad(PadButton::X));
  p.world.Frame();
  EXPECT_EQ(p.Caption("BindPadRocket"), "X");
  EXPECT_TRUE(p.Feeds("FireRocket", InputControl::Pad(PadButton::X)));
}

// Return (or the pad's A) on a focused place chooses it, and that same press
// is not the answer: the page presses its buttons as the input latches a
// frame, before the page reads the frame's presses. Return bound itself.
TEST(ControlsPage, TheKeyThatChoosesAPlaceIsNotItsAnswer) {
  struct Case {
    const char* name;
    InputControl press;
    InputSource source;
    const char* answer;
    InputControl given;
  };
  for (Case c : {Case{"Return", InputControl::Key(keys::kReturn), InputSource::Device, "BindKeyRocket",
                      InputControl::Key(keys::Letter('J'))},
                 Case{"pad A", InputControl::Pad(PadButton::A), InputSource::Gamepad, "BindPadRocket",
                      InputControl::Pad(PadButton::X)}}) {
    SCOPED_TRACE(c.name);
    Page p;
    Input& input = p.world.engine.input();
    p.world.Frame();
    EventSystem::Current()->SetFocus(&p.world.Get<Button>(c.answer));
    input.NotePress(c.press);
    input.SetButton(c.source, "Submit", true);
    p.world.Frame();
    input.SetButton(c.source, "Submit", false);
    p.world.Frame();
    EXPECT_GE(p.page->waiting(), 0) << "still waiting for the answer";
    EXPECT_EQ(p.Caption(c.answer), "press...");
    input.NotePress(c.given);
    p.world.Frame();
    EXPECT_EQ(p.page->waiting(), -1);
    EXPECT_EQ(p.Caption(c.answer), c.given.Name());
  }
}

TEST(ControlsPage, EscapeStopsWaitingBackspaceEmptiesResetRestores) {
  Page p;
  p.world.Tap("BindKeyGrenades");
  p.Key(keys::kEscape);
  EXPECT_EQ(p.page->waiting(), -1);
  EXPECT_EQ(p.Caption("BindKeyGrenades"), "G");
  EXPECT_TRUE(p.world.Find("ControlsPage").activeInHierarchy()) << "Escape stopped the wait, not the page";
  EXPECT_FALSE(Prefs::HasKey("BindKeyGrenades"));

  p.world.Tap("BindAltKeyPause");
  p.Key(keys::kBackspace);
  EXPECT_EQ(p.Caption("BindAltKeyPause"), "-");
  EXPECT_FALSE(p.Feeds("Pause", InputControl::Key(keys::Letter('P'))));

  p.world.Tap("BindKeyForward");
  p.Key(keys::Letter('I'));
  p.world.Tap("ResetControls");
  EXPECT_EQ(p.Caption("BindKeyForward"), "W");
  EXPECT_EQ(p.Caption("BindAltKeyPause"), "P");
  EXPECT_TRUE(p.Feeds("Vertical", InputControl::Key(keys::Letter('W'))));
  EXPECT_FALSE(Prefs::HasKey("BindKeyForward"));

  // The back key closes the page, then the settings.
  p.world.PressBack();
  EXPECT_FALSE(p.world.Find("ControlsPage").activeInHierarchy());
  EXPECT_TRUE(p.world.Find("SettingsPanel").activeInHierarchy());
}

}  // namespace
}  // namespace rb::test
