// Walking through the shop screens: stepping through the items, the clicks,
// where each screen leads and what it stores, and the hero's preview moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuWorld.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiDrawListBuilder.h"
#include "shop/GunSelection.h"
#include "shop/SuitSelection.h"

namespace rb::test {
namespace {

// Active in hierarchy means that the object and its parents are all switched on, so an object
// counts as hidden when only its parent is off.
bool Shown(MenuWorld& world, const std::string& name) { return world.Find(name).activeInHierarchy(); }

TEST(ShopScreensTest, ArrowsStopAtTheEndsWithAClickAndShowOnlyTheItemOnShow) {
  struct Case {
    const char* scene;
    int items;
    const char* preview;  // prefix of the per-item objects that swap
  };
  for (Case c : {Case{"GunSelection", 9, "Bus"}, Case{"SuitSelection", 6, "ItemNames/Name"}}) {
    SCOPED_TRACE(c.scene);
    MenuWorld world;
    // Set because the bus screen clicks only with sound effects on; without it the click counts
    // below could not hold for both scenes.
    Prefs::SetInt("SFXPlayerActive", 1);
    world.Open(c.scene);
    world.Frame();
    // The scene's name is also the name of the object that carries its screen, so one string
    // serves for both.
    auto& shop = world.Get<ShopScreen>(c.scene);
    world.Tap("Left");
    EXPECT_EQ(shop.currentIndex(), 1);
    EXPECT_EQ(ClickPlays(), 1) << "at the first item Left only clicks";
    // One tap more than it takes to reach the end. With 9 buses, k runs from 2 to 10: eight taps
    // move from bus 1 to bus 9, the ninth only clicks. With the earlier Left tap that makes 10
    // clicks, items + 1.
    for (int k = 2; k <= c.items + 1; ++k) world.Tap("Right");
    EXPECT_EQ(shop.currentIndex(), c.items);
    EXPECT_EQ(ClickPlays(), c.items + 1);
    // Compares two truth values, so it fails both when the last item is hidden and when an earlier
    // one was left showing.
    for (int k = 1; k <= c.items; ++k) EXPECT_EQ(Shown(world, c.preview + std::to_string(k)), k == c.items) << k;
    world.Tap("Left");
    EXPECT_EQ(shop.currentIndex(), c.items - 1);
    EXPECT_TRUE(Shown(world, c.preview + std::to_string(c.items - 1)));
    EXPECT_FALSE(Shown(world, c.preview + std::to_string(c.items)));
  }
}

TEST(ShopScreensTest, TheSuitOnShowDressesTheWholeHero) {
  MenuWorld world;
  world.Open("SuitSelection");
  world.Frame();
  auto& screen = world.Get<SuitSelection>("SuitSelection");
  auto& body = world.Get<SkinnedMeshRenderer>("Hero/Rig/Body");
  // Screen indexes count from 1 and SuitMaterials from 0, so suit 1 wears element 0 and, after the
  // three Right taps below, suit 4 wears element 3.
  EXPECT_EQ(body.sharedMaterial(), screen.SuitMaterials[0]);
  for (int k = 2; k <= 4; ++k) world.Tap("Right");
  EXPECT_EQ(body.sharedMaterial(), screen.SuitMaterials[3]);
  // Sleeves and trousers have renderers of their own beside the skinned body, so dressing the body
  // alone would leave them in the old suit.
  EXPECT_EQ(world.Get<MeshRenderer>("ArmR/Sleeve").sharedMaterial(), screen.SuitMaterials[3]);
  EXPECT_EQ(world.Get<MeshRenderer>("LegL/Trouser").sharedMaterial(), screen.SuitMaterials[3]);
}

TEST(ShopScreensTest, WithSoundEffectsOffTheBusScreenIsSilentAndTheSuitScreenStillClicks) {
  struct Case {
    const char* scene;
    int sfx;
    int clicks;
  };
  // The four taps below give four clicks or none: the setting silences the bus screen but makes no
  // difference on the suit screen.
  for (Case c : {Case{"GunSelection", 1, 4}, Case{"GunSelection", 0, 0}, Case{"SuitSelection", 1, 4},
                 Case{"SuitSelection", 0, 4}}) {
    SCOPED_TRACE(std::string(c.scene) + " SFXPlayerActive " + std::to_string(c.sfx));
    MenuWorld world;
    Prefs::SetInt("SFXPlayerActive", c.sfx);
    world.Open(c.scene);
    world.Frame();
    // Moves on to item 2, so that the unlock button has something to offer and OnBuyNo a question
    // to turn down.
    world.Tap("Right");
    world.Tap("UnlockButton");
    world.Tap("OnBuyNo");
    world.Tap("Left");
    EXPECT_EQ(ClickPlays(), c.clicks);
  }
}

TEST(ShopScreensTest, EachWayOutStoresItsChoiceAndLoadsItsScene) {
  struct Case {
    const char* from;
    int steps;  // Right taps before the button
    const char* button;
    const char* to;
    const char* key;
    int stored;
  };
  // The stored suit 5 and bus 7 tell a write from no write. Suit 5 is not owned, so the suit
  // screen falls back to 1, and Back after three steps still stores 1, not the suit 4 on show.
  // Back from the buses leaves 7 alone, while going forward stores the bus on show: two steps from
  // bus 1 give 3.
  const Case cases[] = {
      {"MainMenu", 0, "ShopButton", "SuitSelection", "CurrentSuit", 1},
      {"SuitSelection", 0, "OnForward", "GunSelection", "CurrentSuit", 1},
      {"SuitSelection", 3, "Back", "MainMenu", "CurrentSuit", 1},
      {"GunSelection", 0, "Back", "ModeSelection", "CurrentBus", 7},
      {"GunSelection", 0, "OnForward", "GamePlay", "CurrentBus", 1},
      {"GunSelection", 2, "OnForward", "GamePlay", "CurrentBus", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.button);
    MenuWorld world;
    Prefs::SetInt("CurrentSuit", 5);
    Prefs::SetInt("CurrentBus", 7);
    // Bus 3 has to be owned for the last case, which goes forward with it.
    Prefs::SetInt("BusUnlocked3", 1);
    Prefs::SetInt("LevelsUnlocked", 1);
    Prefs::SetInt("CurrentLevel", 1);
    AudioListener::SetVolume(0.0f);  // as a mission's pause screen leaves it
    world.Open(c.from);
    // Checked before the first frame: opening the scene is enough to bring the sound back.
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    world.Frame();
    for (int i = 0; i < c.steps; ++i) world.Tap("Right");
    // Compared as a string_view because == on two char pointers would compare addresses, not text.
    if (std::string_view(c.from) == "MainMenu") {
      world.Tap(c.button);
    } else {
      // Clicked as the button does, to look at the screen before a quick
      // load replaces it.
      world.Click(c.button);
      EXPECT_TRUE(Shown(world, "LoadingDialog"));
      auto& shop = world.Get<ShopScreen>(c.from);
      EXPECT_TRUE(shop.isLoading());
      // Stops the case here on null, since the lines below read the load's progress.
      ASSERT_NE(shop.asyncLevelLoad, nullptr);
      // Called by hand so that the bar takes over the progress without a whole frame, in which the
      // load could finish and the screen go away. Nothing moves between the two reads, so they can
      // be compared exactly.
      shop.Update();
      EXPECT_EQ(world.Get<Image>("LoadingImage").fillAmount, shop.asyncLevelLoad->progress());
    }
    EXPECT_EQ(Prefs::GetInt(c.key), c.stored) << "stored before the next scene starts";
    EXPECT_TRUE(world.RunUntilScene(c.to)) << "ended in " << world.sceneName();
  }
}

TEST(ShopScreensTest, TheSuitScreenGoingForwardStoresTheSuitOnShow) {
  MenuWorld world;
  // Only the ownership of suit 4 is stored, not a worn suit, so the screen opens on suit 1 and
  // three Right taps reach suit 4.
  Prefs::SetInt("SuitUnlocked4", 1);
  world.Open("SuitSelection");
  EXPECT_EQ(Prefs::GetInt("CurrentSuit"), 1) << "written when the screen loads";
  world.Frame();
  for (int i = 0; i < 3; ++i) world.Tap("Right");
  ASSERT_TRUE(Shown(world, "OnForward"));
  world.Tap("OnForward");
  EXPECT_EQ(Prefs::GetInt("CurrentSuit"), 4);
  EXPECT_TRUE(world.RunUntilScene("GunSelection"));
}

TEST(ShopScreensTest, TheSuitScreenOpensOnTheSuitWornAndBackKeepsIt) {
  struct Case {
    int stored;  // "CurrentSuit" before the screen opens
    bool owned;
    int shown;  // the suit on the hero, and "CurrentSuit" after Back
  };
  // An owned suit within 1 to 6 is kept, including the last one. Everything else falls back to
  // suit 1: a suit not owned, 0 below the range, and 9 beyond it even though its owned flag is
  // set.
  const Case cases[] = {{4, true, 4}, {4, false, 1}, {6, true, 6}, {0, false, 1}, {9, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("CurrentSuit " + std::to_string(c.stored) + (c.owned ? " owned" : " not owned"));
    MenuWorld world;
    Prefs::SetInt("CurrentSuit", c.stored);
    if (c.owned) Prefs::SetInt("SuitUnlocked" + std::to_string(c.stored), 1);
    world.Open("SuitSelection");
    world.Frame();
    auto& suits = world.Get<SuitSelection>("SuitSelection");
    EXPECT_EQ(suits.currentIndex(), c.shown);
    const MaterialPtr& worn = suits.SuitMaterials[static_cast<size_t>(c.shown - 1)];
    EXPECT_EQ(world.Get<SkinnedMeshRenderer>("Hero/Rig/Body").sharedMaterial(), worn);
    EXPECT_EQ(world.Get<MeshRenderer>("ArmR/Sleeve").sharedMaterial(), worn);
    EXPECT_TRUE(Shown(world, "ItemNames/Name" + std::to_string(c.shown)));
    EXPECT_TRUE(Shown(world, "OnForward")) << "a suit the player owns is worn at once";
    // Left out for suit 1, where Left has nowhere to go.
    if (c.shown != 1) {
      EXPECT_FALSE(Shown(world, "ItemNames/Name1"));
      world.Tap("Left");
      EXPECT_EQ(suits.currentIndex(), c.shown - 1) << "the arrows step on from the suit worn";
    }
    // Where Left was tapped, the suit on show is no longer the one worn: with suit 4 worn the
    // screen shows suit 3, and Back must still leave 4 stored.
    world.Tap("Back");
    EXPECT_EQ(Prefs::GetInt("CurrentSuit"), c.shown);
  }
}

TEST(ShopScreensTest, TheBackKeyClosesAnOpenDialogFirstThenLeavesTheScreen) {
  struct Case {
    const char* scene;
    const char* opens;  // the dialog YES leads to
    int cash;
    const char* to;
  };
  // The cash decides which dialog YES opens: with none the purchase fails, with 100000 it
  // succeeds. The back key has to close either one.
  for (Case c : {Case{"GunSelection", "BuyFailureDialog", 0, "ModeSelection"},
                 Case{"SuitSelection", "BuySuccessDialog", 100000, "MainMenu"}}) {
    SCOPED_TRACE(c.scene);
    MenuWorld world;
    Prefs::SetInt("Cash", c.cash);
    world.Open(c.scene);
    world.Frame();
    world.Tap("Right");
    world.Tap("UnlockButton");
    world.PressBack();
    EXPECT_FALSE(Shown(world, "BuyDialogBox"));
    EXPECT_EQ(world.sceneName(), c.scene);
    // The question can be opened again, so closing it with the back key neither bought the item
    // nor left the dialog stuck.
    world.Tap("UnlockButton");
    world.Tap("OnBuyYes");
    ASSERT_TRUE(Shown(world, c.opens));
    world.PressBack();
    EXPECT_FALSE(Shown(world, c.opens));
    EXPECT_EQ(world.sceneName(), c.scene);
    // With no dialog left open, the same key now leaves the screen.
    world.PressBack();
    EXPECT_TRUE(world.RunUntilScene(c.to)) << "ended in " << world.sceneName();
  }
}

TEST(ShopScreensTest, TheHeroPlaysSixMovesInTurnEveryThreeSecondsFromOneSecondOn) {
  MenuWorld world;
  world.Open("SuitSelection");
  auto& screen = world.Get<SuitSelection>("SuitSelection");
  Animator* hero = screen.heroAnimator();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero, world.Find("Hero/Rig").GetComponent<Animator>()) << "the animator above the body renderer";
  // The order check below reads elements 0 to 5.
  ASSERT_GE(screen.AnimatorCalls.size(), 6u);
  Transform& armR = world.Find("Hero/Rig/Body/ArmR").transform();
  Transform& rig = world.Find("Hero/Rig").transform();

  // Each move starts its own state and moves the figure away from its rest
  // pose; the triggers come as elements 1 to 5, then 0.
  std::vector<std::string> states;
  std::vector<float> largestChange;
  // Read before the first frame, while no move has touched the arm yet.
  const Vec3 restArm = armR.localEulerAngles();
  // 17 seconds at 60 frames each. Moves start at 1, 4, 7, 10, 13 and 16 seconds, so the sixth has
  // begun and a seventh, due at 19, has not.
  for (int frame = 0; frame < 60 * 17; ++frame) {
    world.Frame();
    const std::string& state = hero->currentState();
    // A state is noted once, when it first differs from the last one noted. Idle between moves is
    // skipped, so a move running over many frames gives one entry.
    if (state != "Idle" && (states.empty() || states.back() != state)) {
      states.push_back(state);
      largestChange.push_back(0.0f);
    }
    if (!states.empty() && state == states.back()) {
      // One score for quite different moves: degrees of arm swing, plus height times 100, plus
      // degrees of turn. A hop of 0.25 alone scores 25 and passes the limit of 20. Height and turn
      // are taken as they are, not as a difference from the rest pose.
      float change = glm::length(armR.localEulerAngles() - restArm) + 100.0f * std::abs(rig.localPosition().y) +
                     std::abs(rig.localEulerAngles().y);
      largestChange.back() = std::max(largestChange.back(), change);
    }
  }
  const auto& calls = screen.AnimatorCalls;
  EXPECT_EQ(states, (std::vector<std::string>{calls[1], calls[2], calls[3], calls[4], calls[5], calls[0]}));
  for (size_t i = 0; i < largestChange.size(); ++i) EXPECT_GT(largestChange[i], 20.0f) << states[i];
  // A second trigger of the same move would not show up in the list of states, so the calls are
  // counted as well.
  EXPECT_EQ(hero->CountCalls(AnimatorCall::Kind::SetTrigger, calls[0]), 1);
  EXPECT_EQ(screen.animationCallIndex(), 0);
}

// The showroom camera frames the hero and the glowing pedestal between the
// title bar and the item's name: the name sat on the bright rim, unreadable.
TEST(ShopScreensTest, TheSuitHeroAndItsPedestalStandClearOfTheTitleBarAndTheName) {
  MenuWorld world;
  world.Open("SuitSelection");
  world.Frame();
  UiFrameLayout layout;
  UiView view;
  view.screenSize = Camera::screenSize();
  // Laid out for the camera's own screen size, so that the rectangles and the projected points
  // below share the same pixels.
  LayOutCanvases(world.scene(), view, layout);
  Rect titleBar, name;
  ASSERT_TRUE(layout.ScreenRectOf(world.Find("TopShade"), titleBar));
  ASSERT_TRUE(layout.ScreenRectOf(world.Find("ItemNames"), name));

  Camera& camera = *Camera::main();
  Transform& rim = world.Find("Pedestal/Rim").transform();
  // The rim's lowest point on screen: its front edge, on the camera's side.
  const Vec3 toCamera = camera.transform().position() - rim.position();
  // The height is dropped from the direction before it is normalised, so the step out to the edge
  // stays level instead of rising towards the camera.
  const Vec3 front = rim.position() + Vec3(0.0f, -0.1f, 0.0f) + 1.55f * glm::normalize(Vec3(toCamera.x, 0, toCamera.z));
  const float helmetTop =
      camera.WorldToScreenPoint(world.Find("Head/Helmet").transform().position() + Vec3(0, 0.2f, 0)).y;
  // Screen y grows downwards: below the title bar means a larger y than its lower edge, and above
  // the name means a smaller y than its upper edge.
  EXPECT_GT(helmetTop, titleBar.max().y);
  EXPECT_LT(camera.WorldToScreenPoint(front).y, name.min.y);
}

}  // namespace
}  // namespace rb::test
