// The music and sound switches of the main menu, through the real toggles.
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "menus/MainMenuAudioManager.h"
#include "platform/audio/AudioRecord.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRecord.h"

namespace rb::test {
namespace {

// A running total since the world was set up, not a count since the last call: it reads 1 after
// the load and 4 after three more taps.
int ToggleNotifications(const char* toggle) {
  return UiRecord::Get().Count(UiRecordEntry::Kind::ToggleChanged, std::string("/") + toggle);
}

// A notification normally flips the stored setting. Turning the toggle on to match a stored 1
// raises one as well, and if that were not absorbed, merely opening the menu would store 0 and
// turn the setting off.
TEST(AudioSettingsTest, AStoredOnRaisesOneAbsorbedNotificationAtLoadAndLaterTapsFlipIt) {
  struct Case {
    const char* toggle;
    const char* key;
  };
  for (Case c : {Case{"BGMToggle", "BGMPlayerActive"}, Case{"SFXToggle", "SFXPlayerActive"}}) {
    SCOPED_TRACE(c.toggle);
    // Each case needs its own world. The first one also loads the SFX toggle, so a shared record
    // would hold more than one notification for it in the second case.
    MenuWorld world;
    Prefs::SetInt("BGMPlayerActive", 1);
    Prefs::SetInt("SFXPlayerActive", 1);
    world.Open("MainMenu");
    Toggle& toggle = world.Get<Toggle>(c.toggle);
    // The scene builds the toggle off; set-up turned it on, which notified once.
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(ToggleNotifications(c.toggle), 1);
    EXPECT_EQ(Prefs::GetInt(c.key), 1) << "the set-up's notification is absorbed";

    world.Frame();
    // The toggles are inside the settings panel, so it has to be open before they can be tapped.
    world.Tap("SettingsButton");
    // Starting from a stored 1, the first tap gives 0, the second 1 and the third 0. A first value
    // of 1 here would mean that the player's tap had been absorbed.
    const int expected[] = {0, 1, 0};
    for (int stored : expected) {
      world.Tap(c.toggle);
      EXPECT_EQ(Prefs::GetInt(c.key), stored);
      EXPECT_EQ(toggle.isOn(), stored == 1) << "the switch shows what is stored";
    }
    // One notification from set-up plus three from the taps.
    EXPECT_EQ(ToggleNotifications(c.toggle), 4);
  }
}

// The switch acts on the whole music object: turning music off deactivates it at once, and turning
// it on again activates it and starts the source again, without the scene being reloaded.
TEST(AudioSettingsTest, TheMenuMusicPlaysExactlyWhileMusicIsOn) {
  MenuWorld world;
  Prefs::SetInt("BGMPlayerActive", 1);
  world.Open("MainMenu");
  GameObject& music = world.Find("MainMenuBGM");
  EXPECT_TRUE(music.activeInHierarchy());
  EXPECT_TRUE(music.GetComponent<AudioSource>()->isPlaying());
  // Loading starts the clip once, even though both the stored setting and the toggle's
  // notification say that music is on.
  EXPECT_EQ(AudioRecord::Count("MenuMusic"), 1);
  world.Frame();
  world.Tap("SettingsButton");
  world.Tap("BGMToggle");
  EXPECT_FALSE(music.activeInHierarchy());
  world.Tap("BGMToggle");
  EXPECT_TRUE(music.activeInHierarchy());
  EXPECT_TRUE(music.GetComponent<AudioSource>()->isPlaying());
}

// When set-up raises no notification, there is none to absorb: the player's
// first tap already changes the setting, so the switch never shows the
// opposite of what is stored.
TEST(AudioSettingsTest, WithNothingToAbsorbTheFirstTapChangesTheSetting) {
  MenuWorld world;
  Prefs::SetInt("BGMPlayerActive", 0);
  Prefs::SetInt("SFXPlayerActive", 0);
  world.Open("MainMenu");
  EXPECT_FALSE(world.Get<Toggle>("BGMToggle").isOn());
  EXPECT_FALSE(world.Get<Toggle>("SFXToggle").isOn());
  // The scene builds the toggles off and the stored value is 0, so set-up changes nothing and
  // nothing is notified.
  EXPECT_EQ(ToggleNotifications("BGMToggle"), 0);
  EXPECT_FALSE(world.Find("MainMenuBGM").activeSelf()) << "music off: the player stays silent";
  EXPECT_EQ(AudioRecord::Count("MenuMusic"), 0);

  world.Frame();
  world.Tap("SettingsButton");
  world.Tap("BGMToggle");
  world.Tap("SFXToggle");
  EXPECT_EQ(Prefs::GetInt("BGMPlayerActive"), 1);
  EXPECT_EQ(Prefs::GetInt("SFXPlayerActive"), 1);
  EXPECT_TRUE(world.Find("MainMenuBGM").activeSelf());
}

// Flipping is defined only between 0 and 1. Any other number, such as 5 or -3, survives each tap
// unchanged, and since it is not 1 the music stays off too.
TEST(AudioSettingsTest, AStoredValueOtherThanZeroOrOneIsNeverChanged) {
  MenuWorld world;
  Prefs::SetInt("BGMPlayerActive", 5);
  Prefs::SetInt("SFXPlayerActive", -3);
  world.Open("MainMenu");
  world.Frame();
  world.Tap("SettingsButton");
  // Several taps, because a single one could go unnoticed if it were merely absorbed as a set-up
  // notification.
  for (int i = 0; i < 3; ++i) {
    world.Tap("BGMToggle");
    world.Tap("SFXToggle");
    EXPECT_EQ(Prefs::GetInt("BGMPlayerActive"), 5);
    EXPECT_EQ(Prefs::GetInt("SFXPlayerActive"), -3);
    EXPECT_FALSE(world.Find("MainMenuBGM").activeSelf());
  }
}

}  // namespace
}  // namespace rb::test
