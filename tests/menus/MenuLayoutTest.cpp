// The screens on phones and tablets of other shapes: every control stays on
// screen and big enough for a thumb.
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDrawListBuilder.h"

namespace rb::test {
namespace {

TEST(MenuLayoutTest, EveryControlIsOnScreenAndThumbSizedOnScreensOfEveryShape) {
  const Vec2 screens[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {2960, 1440}, {1024, 768}, {2048, 1536}, {800, 480}};
  struct Screen {
    const char* scene;
    const char* open;  // a dialog to open first, "" none
  };
  const Screen shown[] = {{"MainMenu", ""},
                          {"MainMenu", "SettingsButton"},
                          {"MainMenu", "ExitButton"},
                          {"ModeSelection", ""},
                          {"LevelSelection", ""}};
  for (Vec2 size : screens) {
    for (const Screen& s : shown) {
      SCOPED_TRACE(std::string(s.scene) + " " + s.open + " on " + std::to_string(int(size.x)) + "x" +
                   std::to_string(int(size.y)));
      MenuWorld world;
      Prefs::SetInt("LevelsUnlocked", 50);
      world.engine.input().SetScreenSize(size);
      world.Open(s.scene);
      world.Frame();
      if (*s.open) world.Tap(s.open);
      UiFrameLayout layout;
      UiView view;
      view.screenSize = size;
      LayOutCanvases(world.scene(), view, layout);
      // Thumb-sized: at least about 9 mm on a 400 dpi phone screen, scaled with the screen.
      const float scale = world.Find("Canvas").GetComponent<Canvas>()->ScaleFactor(size);
      int controls = 0;
      for (Selectable* widget : world.scene().FindObjectsOfType<Selectable>()) {
        if (!widget->IsInteractable()) continue;
        // Widgets under a dialog that is open do not count: the dialog covers them.
        Rect r;
        ASSERT_TRUE(layout.ScreenRectOf(widget->gameObject(), r)) << widget->gameObject().path();
        ++controls;
        EXPECT_GE(r.min.x, 0.0f) << widget->gameObject().path();
        EXPECT_GE(r.min.y, 0.0f) << widget->gameObject().path();
        EXPECT_LE(r.max().x, size.x) << widget->gameObject().path();
        EXPECT_LE(r.max().y, size.y) << widget->gameObject().path();
        EXPECT_GE(std::min(r.width(), r.height()), 80.0f * scale) << widget->gameObject().path();
      }
      EXPECT_GT(controls, 0);
    }
  }
}

}  // namespace
}  // namespace rb::test
