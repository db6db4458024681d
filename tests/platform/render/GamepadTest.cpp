// A game controller's sticks and buttons reach the named axes and buttons.
// The controller is one of SDL's own virtual devices, driven through SDL's
// joystick API and seen through its game controller layer like a real pad.
#include <gtest/gtest.h>

#include "platform/render/gl/SdlInput.h"

namespace rb {
namespace {

class Gamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
      GTEST_SKIP() << "SDL's controller layer is not available: " << SDL_GetError();
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index_, 0) << SDL_GetError();
    stick_ = SDL_JoystickOpen(index_);
    ASSERT_NE(stick_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (stick_) SDL_JoystickClose(stick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }
  // One frame: SDL's events into the bridge, then the input latched.
  void Frame(Input& input, gl::SdlInput& sdl) {
    SDL_GameControllerUpdate();
    sdl.BeginEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdl.Handle(e);
    sdl.EndEvents();
    input.BeginFrame();
  }
  void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(stick_, a, v); }
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0); }

  int index_ = -1;
  SDL_Joystick* stick_ = nullptr;
};

// Made-up names: the platform knows only what the table says.
InputBindings PadTable() {
  using C = InputControl;
  InputBindings table = InputBindings::WithUiDefaults();
  table.Axis("MoveX", 1.0f, {C::Stick(PadStickHalf::LeftRight)});
  table.Axis("MoveX", -1.0f, {C::Stick(PadStickHalf::LeftLeft)});
  table.Axis("MoveY", 1.0f, {C::Stick(PadStickHalf::LeftUp)});
  table.Axis("MoveY", -1.0f, {C::Stick(PadStickHalf::LeftDown)});
  table.Axis("Look", 0.6f, {C::Stick(PadStickHalf::RightRight)});
  table.Axis("Look", -0.6f, {C::Stick(PadStickHalf::RightLeft)});
  table.Button("Shoot", {C::Pad(PadButton::X), C::Pad(PadButton::RightTrigger)});
  table.Button("Menu", {C::Pad(PadButton::Start)});
  return table;
}

TEST_F(Gamepad, SticksAndButtonsDriveTheBoundNames) {
  Input input;
  input.SetBindings(PadTable());
  gl::SdlInput sdl(input);
  Frame(input, sdl);  // the device-added event opens the controller
  ASSERT_EQ(sdl.controllerCount(), 1);

  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed forward
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
  Frame(input, sdl);
  EXPECT_NEAR(input.GetAxis("MoveX"), 1.0f, 1e-3f);
  EXPECT_NEAR(input.GetAxis("MoveY"), 1.0f, 1e-3f);
  EXPECT_NEAR(input.GetAxis("Look"), -0.6f, 1e-3f);
  EXPECT_EQ(input.lastUsed(), InputKind::Gamepad);  // a stick pushed past half way is a press

  // A stick resting a little off centre counts as centred.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -2000);
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  Frame(input, sdl);
  EXPECT_EQ(input.GetAxis("MoveX"), 0.0f);
  EXPECT_EQ(input.GetAxis("MoveY"), 0.0f);

  struct Case {
    SDL_GameControllerButton button;
    const char* name;
  } cases[] = {{SDL_CONTROLLER_BUTTON_X, "Shoot"},
               {SDL_CONTROLLER_BUTTON_START, "Menu"},
               {SDL_CONTROLLER_BUTTON_B, "Cancel"},
               {SDL_CONTROLLER_BUTTON_A, "Submit"},
               {SDL_CONTROLLER_BUTTON_DPAD_UP, "NavigateUp"}};
  for (const Case& c : cases) {
    Button(c.button, true);
    Frame(input, sdl);
    EXPECT_TRUE(input.GetButtonDown(c.name)) << c.name;
    ASSERT_FALSE(input.pressedControls().empty());
    EXPECT_EQ(input.pressedControls().back(), InputControl::Pad(static_cast<PadButton>(c.button))) << c.name;
    Button(c.button, false);
    Frame(input, sdl);
    EXPECT_FALSE(input.GetButton(c.name)) << c.name;
  }
  // Triggers fire too, once pulled past half way. (The virtual device's raw
  // range -32768..32767 is the trigger's travel from released to pulled.)
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  Frame(input, sdl);
  EXPECT_TRUE(input.GetButton("Shoot"));
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -20000);
  Frame(input, sdl);
  EXPECT_FALSE(input.GetButton("Shoot"));

  // Unplugging lets go of whatever it held.
  Button(SDL_CONTROLLER_BUTTON_X, true);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frame(input, sdl);
  EXPECT_TRUE(input.GetButton("Shoot"));
  SDL_JoystickClose(stick_);
  stick_ = nullptr;
  SDL_JoystickDetachVirtual(index_);
  index_ = -1;
  Frame(input, sdl);
  Frame(input, sdl);
  EXPECT_EQ(sdl.controllerCount(), 0);
  EXPECT_FALSE(input.GetButton("Shoot"));
  EXPECT_EQ(input.GetAxis("MoveX"), 0.0f);

  // Plugged in again while the game runs, it works from the next frame.
  index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                     SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index_, 0) << SDL_GetError();
  stick_ = SDL_JoystickOpen(index_);
  Frame(input, sdl);
  ASSERT_EQ(sdl.controllerCount(), 1);
  Button(SDL_CONTROLLER_BUTTON_X, true);
  Frame(input, sdl);
  EXPECT_TRUE(input.GetButtonDown("Shoot"));
}

}  // namespace
}  // namespace rb
