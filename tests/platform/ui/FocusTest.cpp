// Keys and the gamepad reach the buttons through the focus: one control of
// the top-most screen has it from the first frame, the navigate buttons move
// it, Submit clicks it; a dialog on top keeps it to itself and gives it back
// when it closes. A key bound to a button presses it only when a tap could.
#include <gtest/gtest.h>

#include "UiBench.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/Image.h"

namespace rb::test {
namespace {

struct Menu {
  UiBench bench;
  Button *back = nullptr, *play = nullptr, *shop = nullptr, *off = nullptr, *quit = nullptr;
  Button *hudPause = nullptr, *dialogOk = nullptr, *dialogCancel = nullptr;
  GameObject* dialog = nullptr;
  int clicks[4] = {};  // play, shop, quit, hud pause

  Menu() {
    bench.Load([&](Scene& s) {
      GameObject& canvas = MakeCanvas(s, "Menu");
      auto button = [&](GameObject& parent, const char* name, Vec2 at) {
        GameObject& go = MakeBox(s, name, parent, {0, 0}, at, {200, 80});
        go.AddComponent<Image>();
        return &go.AddComponent<Button>();
      };
      back = button(canvas, "BackButton", {20, 20});  // top left: first in reading order
      play = button(canvas, "PlayButton", {540, 200});
      shop = button(canvas, "ShopButton", {540, 320});
      off = button(canvas, "LockedButton", {540, 440});
      quit = button(canvas, "QuitButton", {900, 440});
      hudPause = button(canvas, "Pause", {1060, 20});
      // A dimmed dialog over everything: a full-screen backdrop that takes touches.
      GameObject& backdrop = MakeBox(s, "Dialog", canvas, {0, 0}, {0, 0}, {1280, 720});
      backdrop.AddComponent<Image>();
      dialogOk = button(backdrop, "Ok", {400, 400});
      dialogCancel = button(backdrop, "Cancel", {700, 400});
      dialog = &backdrop;
      backdrop.SetActive(false);
    });
    play->firstFocus = true;
    off->interactable = false;
    hudPause->navigable = false;
    play->onClick.AddListener([&] { ++clicks[0]; });
    shop->onClick.AddListener([&] { ++clicks[1]; });
    quit->onClick.AddListener([&] { ++clicks[2]; });
    hudPause->onClick.AddListener([&] { ++clicks[3]; });
  }
  void Press(const char* name) {
    bench.input().SetButton(InputSource::Gamepad, name, true);
    bench.Frame();
    bench.input().SetButton(InputSource::Gamepad, name, false);
    bench.Frame();
  }
  Selectable* focused() { return bench.ui.events().focused(); }
};

TEST(FocusTest, TheFirstButtonHasTheFocusAndArrowsMoveIt) {
  Menu m;
  m.bench.Frame();  // no key pressed yet
  EXPECT_EQ(m.focused(), m.play) << "the screen's first button, not the back button in the corner";
  EXPECT_TRUE(m.play->focused());
  struct Step {
    const char* press;
    Button* then;
  } steps[] = {
      {"NavigateDown", m.shop}, {"NavigateDown", m.quit},  // the locked button is skipped, quit lies down and right
      {"NavigateDown", m.quit},                            // nothing further down: focus stays
      {"NavigateLeft", m.shop}, {"NavigateUp", m.play},   {"NavigateUp", m.back}, {"NavigateRight", m.play}};
  for (const Step& s : steps) {
    m.Press(s.press);
    EXPECT_EQ(m.focused(), s.then) << s.press << " towards " << s.then->gameObject().name();
  }
  // The HUD's pause button, off to the top right, never takes the focus.
  for (const char* dir : {"NavigateUp", "NavigateRight", "NavigateRight", "NavigateUp", "NavigateRight"}) {
    m.Press(dir);
    EXPECT_NE(m.focused(), m.hudPause) << dir;
  }
  m.bench.ui.events().SetFocus(m.play);
  m.Press("Submit");
  EXPECT_EQ(m.clicks[0], 1);
  EXPECT_EQ(m.clicks[3], 0);

  // Drawn with the focused look and a frame just outside the button
  // (play: (540,200) 200x80, frame 4 pixels wide, 6 pixels out).
  m.bench.Frame();
  EXPECT_EQ(m.play->CurrentTint(), m.play->focusedColor);
  const UiDrawList& list = m.bench.list();
  const size_t buttons = 6;
  ASSERT_EQ(list.vertices().size(), 4u * buttons + 16u);
  Rect ring{list.vertices()[4 * buttons].position, {0, 0}};
  for (size_t i = 4 * buttons; i < 4 * buttons + 16; ++i) {
    EXPECT_EQ(list.vertices()[i].color, m.bench.ui.events().focusRingColor);
    ring.size = glm::max(ring.size, list.vertices()[i].position - ring.min);
  }
  EXPECT_EQ(ring, (Rect{{534, 194}, {212, 92}}));

  // A control that switches off hands the focus on.
  m.play->interactable = false;
  m.bench.Frame();
  EXPECT_NE(m.focused(), nullptr);
  EXPECT_NE(m.focused(), m.play);
}

TEST(FocusTest, ADialogOnTopKeepsTheFocusAndGivesItBack) {
  Menu m;
  m.bench.Frame();
  m.Press("NavigateDown");
  ASSERT_EQ(m.focused(), m.shop);
  m.dialog->SetActive(true);
  m.bench.Frame();
  EXPECT_EQ(m.focused(), m.dialogOk);
  // The arrows stay inside the dialog: the menu behind it is out of reach.
  for (const char* dir : {"NavigateRight", "NavigateDown", "NavigateRight", "NavigateUp"}) {
    m.Press(dir);
    EXPECT_TRUE(m.focused() == m.dialogOk || m.focused() == m.dialogCancel) << dir;
  }
  m.Press("Submit");
  EXPECT_EQ(m.clicks[1], 0);
  m.dialog->SetActive(false);
  m.bench.Frame();
  EXPECT_EQ(m.focused(), m.shop) << "back where the player was";
}

TEST(FocusTest, AKeyPressesItsButtonOnlyWhenATapCould) {
  Menu m;
  m.quit->gameObject().AddComponent<ButtonShortcut>().buttonName = "Leave";
  auto press = [&] {
    m.bench.input().SetButton(InputSource::Device, "Leave", true);
    m.bench.input().SetButton(InputSource::Device, "Leave", false);  // within one frame
    m.bench.Frame();
  };
  press();
  EXPECT_EQ(m.clicks[2], 1);
  m.dialog->SetActive(true);  // covered
  press();
  m.dialog->SetActive(false);
  m.quit->interactable = false;  // resting
  press();
  EXPECT_EQ(m.clicks[2], 1);
  m.quit->interactable = true;
  press();
  EXPECT_EQ(m.clicks[2], 2);
}

}  // namespace
}  // namespace rb::test
