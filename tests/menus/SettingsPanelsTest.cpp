// The control-scheme and graphics-quality panels of the main menu.
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "menus/MainMenuControlsManager.h"
#include "menus/MainMenuGraphicsManager.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"

namespace rb::test {
namespace {

// Which glows of a panel are lit, as "1.3" style strings ("" none).
std::string Lit(MenuWorld& world, const std::string& buttonPrefix) {
  // Lit glows are joined in rising order, so 2 and 3 together give "2.3".
  std::string out;
  for (int i = 1; i <= 3; ++i)
    if (world.Get<Image>(buttonPrefix + std::to_string(i) + "/SelectionGlow").enabled())
      out += (out.empty() ? "" : ".") + std::to_string(i);
  return out;
}

TEST(SettingsPanelsTest, EachPanelLightsTheStoredChoiceAndRecordsANewOne) {
  struct Panel {
    const char* key;
    const char* buttons;
  };
  struct Case {
    int stored;
    std::string litAtLoad;
  };
  // The panels have choices 1 to 3; a stored 0, 4 or -2 matches none of them and must light
  // nothing.
  const Case cases[] = {{0, ""}, {1, "1"}, {3, "3"}, {4, ""}, {-2, ""}};
  for (Panel panel :
       {Panel{"TruckController", "SelectController"}, Panel{"GraphicsQuality", "SelectGraphicsQuality"}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(panel.key) + " " + std::to_string(c.stored));
      MenuWorld world;
      // The choice is stored before Open because the panel reads it while the menu loads; the glow
      // is checked before a single frame has run.
      Prefs::SetInt(panel.key, c.stored);
      world.Open("MainMenu");
      EXPECT_EQ(Lit(world, panel.buttons), c.litAtLoad);
      world.Frame();
      world.Tap("SettingsButton");
      world.Tap(std::string(panel.buttons) + "2");
      EXPECT_EQ(Prefs::GetInt(panel.key), 2);
      EXPECT_EQ(Lit(world, panel.buttons), "2");
    }
  }
}

// The manager keeps the scheme it read at load. SelectController(2) stores 2 and lights that glow,
// then CheckPreferences lights glow 3 again from the kept value without putting out glow 2, hence
// "2.3" with 2 still in the store.
TEST(SettingsPanelsTest, CheckPreferencesRelightsTheSchemeStoredAtLoad) {
  MenuWorld world;
  Prefs::SetInt("TruckController", 3);
  world.Open("MainMenu");
  auto& controls = world.Get<MainMenuControlsManager>("ControlsManager");
  controls.SelectController(2);
  controls.CheckPreferences();
  EXPECT_EQ(Lit(world, "SelectController"), "2.3");
  EXPECT_EQ(Prefs::GetInt("TruckController"), 2);
}

TEST(SettingsPanelsTest, TheGraphicsLevelChangesShadowsAndRenderScale) {
  struct Case {
    int level;
    bool shadows;
    float renderScale;
  };
  for (Case c : {Case{1, false, 0.6f}, Case{2, true, 0.85f}, Case{3, true, 1.0f}}) {
    SCOPED_TRACE(c.level);
    MenuWorld world;
    // The menu starts from a different level than the one tapped, 1 before tapping 3 and 3 before
    // tapping 1 or 2, so the expected render scale can only come from the tap.
    Prefs::SetInt("GraphicsQuality", c.level == 3 ? 1 : 3);
    world.Open("MainMenu");
    world.Frame();
    world.Tap("SettingsButton");
    world.Tap("SelectGraphicsQuality" + std::to_string(c.level));
    EXPECT_EQ(RenderSettings::current().shadows, c.shadows);
    EXPECT_FLOAT_EQ(RenderSettings::current().renderScale, c.renderScale);
  }
  // The stored level is applied when the menu loads; a level never chosen
  // leaves the renderer as it is.
  for (int stored : {1, 0}) {
    MenuWorld world;
    Prefs::SetInt("GraphicsQuality", stored);
    world.Open("MainMenu");
    // Level 1 turns shadows off at load. With 0 stored they stay on, as the reset in FreshState
    // left them.
    EXPECT_EQ(RenderSettings::current().shadows, stored == 0);
  }
}

}  // namespace
}  // namespace rb::test
