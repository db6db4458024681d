// SDL's events reach the named buttons and axes, the pointer and touches.
// The events are real SDL_Event values, as SDL's queue hands them out.
#include <gtest/gtest.h>

#include "platform/render/gl/SdlInput.h"

namespace rb {
namespace {

SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event MouseEvent(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event MouseButtonOf(Uint32 type, Uint8 button) {
  SDL_Event e = MouseEvent(type, 0, 0);
  e.button.button = button;
  return e;
}

SDL_Event MouseMotion(int x, int y, int dx, int dy, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  e.motion.which = which;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

struct Frame {
  Input& input;
  gl::SdlInput& sdl;
  void Run(std::initializer_list<SDL_Event> events) {
    sdl.BeginEvents();
    for (const SDL_Event& e : events) sdl.Handle(e);
    sdl.EndEvents();
    input.BeginFrame();
  }
};

// The table a game would hand over: made-up names, so nothing here leans on
// the game's own.
InputBindings TestTable() {
  using C = InputControl;
  InputBindings table = InputBindings::WithUiDefaults();
  table.Button("Jump", {C::Key(keys::kSpace), C::Mouse(MouseButton::Right)});
  table.Button("Duck", {C::Key(keys::kLeftShift)});
  table.Axis("Walk", 1.0f, {C::Key(keys::Letter('W')), C::Key(keys::kUp)});
  table.Axis("Walk", -1.0f, {C::Key(keys::Letter('S')), C::Key(keys::kDown)});
  table.Axis("Strafe", 1.0f, {C::Key(keys::Letter('D'))});
  table.Axis("Strafe", -1.0f, {C::Key(keys::Letter('A'))});
  table.mouseDragX = "Look X";
  table.mouseDragY = "Look Y";
  table.mouseDragPerPixel = 0.1f;
  return table;
}

TEST(SdlInput, TheBindingsTableSaysWhichKeyFeedsWhichName) {
  Input input;
  input.SetBindings(TestTable());
  gl::SdlInput sdl(input);
  Frame frame{input, sdl};
  struct Case {
    SDL_Scancode key;
    const char* axis;
    float value;
  } axes[] = {
      {SDL_SCANCODE_W, "Walk", 1},     {SDL_SCANCODE_UP, "Walk", 1},  {SDL_SCANCODE_S, "Walk", -1},
      {SDL_SCANCODE_DOWN, "Walk", -1}, {SDL_SCANCODE_D, "Strafe", 1}, {SDL_SCANCODE_A, "Strafe", -1},
  };
  for (const Case& c : axes) {
    frame.Run({Key(SDL_KEYDOWN, c.key)});
    EXPECT_EQ(input.GetAxis(c.axis), c.value) << SDL_GetScancodeName(c.key);
    frame.Run({Key(SDL_KEYUP, c.key)});
    EXPECT_EQ(input.GetAxis(c.axis), 0.0f);
  }
  // Opposite keys cancel; the one left held wins when the other goes up; two
  // keys of the same half add up to no more than one.
  frame.Run({Key(SDL_KEYDOWN, SDL_SCANCODE_A), Key(SDL_KEYDOWN, SDL_SCANCODE_D)});
  EXPECT_EQ(input.GetAxis("Strafe"), 0.0f);
  frame.Run({Key(SDL_KEYUP, SDL_SCANCODE_A)});
  EXPECT_EQ(input.GetAxis("Strafe"), 1.0f);
  frame.Run({Key(SDL_KEYUP, SDL_SCANCODE_D), Key(SDL_KEYDOWN, SDL_SCANCODE_W), Key(SDL_KEYDOWN, SDL_SCANCODE_UP)});
  EXPECT_EQ(input.GetAxis("Walk"), 1.0f);
  frame.Run({Key(SDL_KEYUP, SDL_SCANCODE_W), Key(SDL_KEYUP, SDL_SCANCODE_UP)});

  struct Button {
    SDL_Scancode key;
    const char* name;
  } buttons[] = {{SDL_SCANCODE_SPACE, "Jump"},        {SDL_SCANCODE_LSHIFT, "Duck"},
                 {SDL_SCANCODE_ESCAPE, "Cancel"},     {SDL_SCANCODE_RETURN, "Submit"},
                 {SDL_SCANCODE_UP, "NavigateUp"},     {SDL_SCANCODE_DOWN, "NavigateDown"},
                 {SDL_SCANCODE_LEFT, "NavigateLeft"}, {SDL_SCANCODE_RIGHT, "NavigateRight"}};
  for (const Button& b : buttons) {
    frame.Run({Key(SDL_KEYDOWN, b.key)});
    EXPECT_TRUE(input.GetButtonDown(b.name)) << b.name;
    ASSERT_EQ(input.pressedControls().size(), 1u);
    EXPECT_EQ(input.pressedControls()[0], InputControl::Key(b.key));
    // Key repeat while held is not a new press.
    frame.Run({Key(SDL_KEYDOWN, b.key, true)});
    EXPECT_TRUE(input.GetButton(b.name));
    EXPECT_FALSE(input.GetButtonDown(b.name));
    EXPECT_TRUE(input.pressedControls().empty());
    frame.Run({Key(SDL_KEYUP, b.key)});
    EXPECT_TRUE(input.GetButtonUp(b.name));
  }
  EXPECT_EQ(input.lastUsed(), InputKind::Keyboard);

  // Losing focus lets go of everything held.
  frame.Run({Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), Key(SDL_KEYDOWN, SDL_SCANCODE_W)});
  sdl.ReleaseAll();
  frame.Run({});
  EXPECT_FALSE(input.GetButton("Jump"));
  EXPECT_EQ(input.GetAxis("Walk"), 0.0f);
}

TEST(SdlInput, APressShorterThanAFrameStillCounts) {
  // A key that goes down and up between two frames (a quick tap, or a
  // desktop tool pressing it) reads held for one frame, then let go.
  Input input;
  input.SetBindings(TestTable());
  gl::SdlInput sdl(input);
  Frame frame{input, sdl};
  for (int tap = 0; tap < 8; ++tap) {
    frame.Run({Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE),
               Key(SDL_KEYDOWN, SDL_SCANCODE_W), Key(SDL_KEYUP, SDL_SCANCODE_W)});
    EXPECT_TRUE(input.GetButtonDown("Cancel")) << "tap " << tap;
    EXPECT_EQ(input.GetAxis("Walk"), 1.0f);
    frame.Run({});
    EXPECT_TRUE(input.GetButtonUp("Cancel"));
    EXPECT_EQ(input.GetAxis("Walk"), 0.0f);
  }
  // The right mouse button is a control like a key.
  frame.Run({MouseButtonOf(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), MouseButtonOf(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT)});
  EXPECT_TRUE(input.GetButtonDown("Jump"));
}

TEST(SdlInput, ANewTableTakesOverAtOnce) {
  Input input;
  input.SetBindings(TestTable());
  gl::SdlInput sdl(input);
  Frame frame{input, sdl};
  frame.Run({Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
  ASSERT_TRUE(input.GetButton("Jump"));
  // The player moves "Jump" to J while Space is still held: Space lets go.
  InputBindings table = TestTable();
  table.bindings[InputBindings::UiBindings().size()].controls = {InputControl::Key(keys::Letter('J'))};
  input.SetBindings(table);
  frame.Run({});
  EXPECT_FALSE(input.GetButton("Jump"));
  frame.Run({Key(SDL_KEYDOWN, SDL_SCANCODE_J)});
  EXPECT_TRUE(input.GetButtonDown("Jump"));
}

TEST(SdlInput, MouseIsThePointerAndDraggingTurnsTheView) {
  Input input;
  input.SetBindings(TestTable());
  gl::SdlInput sdl(input);
  Frame frame{input, sdl};
  frame.Run({MouseMotion(100, 100, 30, 0)});
  EXPECT_EQ(input.GetAxis("Look X"), 0.0f);  // moving without a button only points
  EXPECT_EQ(input.mousePosition(), Vec2(100, 100));
  frame.Run({MouseEvent(SDL_MOUSEBUTTONDOWN, 100, 100)});
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  frame.Run({MouseMotion(110, 95, 10, -5), MouseMotion(130, 95, 20, 0)});
  EXPECT_NEAR(input.GetAxis("Look X"), 30 * 0.1f, 1e-5f);
  EXPECT_NEAR(input.GetAxis("Look Y"), 5 * 0.1f, 1e-5f);
  frame.Run({});
  EXPECT_EQ(input.GetAxis("Look X"), 0.0f);  // per frame, not accumulated
  frame.Run({MouseEvent(SDL_MOUSEBUTTONUP, 130, 95)});
  EXPECT_TRUE(input.GetMouseButtonUp(0));

  // A drag that began on a UI widget moves the widget, not the view.
  bool onUi = true;
  sdl.SetMouseOnUi([&] { return onUi; });
  frame.Run({MouseEvent(SDL_MOUSEBUTTONDOWN, 100, 100)});
  frame.Run({MouseMotion(140, 100, 40, 0)});
  EXPECT_EQ(input.GetAxis("Look X"), 0.0f);
  EXPECT_EQ(input.mousePosition(), Vec2(140, 100));  // the pointer still follows
  onUi = false;
  frame.Run({MouseMotion(150, 100, 10, 0)});
  EXPECT_NEAR(input.GetAxis("Look X"), 10 * 0.1f, 1e-5f);
  frame.Run({MouseEvent(SDL_MOUSEBUTTONUP, 150, 100)});

  // On a high-DPI screen window units become pixels.
  sdl.SetWindowScale(Vec2(640, 360), Vec2(1280, 720));
  frame.Run({MouseMotion(50, 60, 0, 0)});
  EXPECT_EQ(input.mousePosition(), Vec2(100, 120));
}

TEST(SdlInput, TwoFingersAtOnceAndNoMadeUpMouse) {
  Input input;
  input.SetScreenSize(Vec2(1280, 720));
  gl::SdlInput sdl(input);
  Frame frame{input, sdl};
  // SDL also sends mouse events made from the first finger: they are dropped,
  // or the finger would press twice.
  frame.Run({Finger(SDL_FINGERDOWN, 7001, 0.1f, 0.8f), MouseEvent(SDL_MOUSEBUTTONDOWN, 128, 576, SDL_TOUCH_MOUSEID),
             Finger(SDL_FINGERDOWN, 7002, 0.9f, 0.8f)});
  ASSERT_EQ(input.touchCount(), 2);
  std::vector<int> ids;
  for (const Touch& t : input.touches()) ids.push_back(t.fingerId);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{0, 1}));
  for (const Touch& t : input.touches()) {
    Vec2 expected = t.fingerId == 0 ? Vec2(128, 576) : Vec2(1152, 576);
    EXPECT_NEAR(Distance(Vec3(t.position, 0), Vec3(expected, 0)), 0.0f, 0.5f);
  }
  frame.Run({Finger(SDL_FINGERMOTION, 7001, 0.15f, 0.8f)});
  frame.Run({Finger(SDL_FINGERUP, 7001, 0.15f, 0.8f)});
  frame.Run({});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].fingerId, 1);
  // A new finger takes the free id again.
  frame.Run({Finger(SDL_FINGERDOWN, 7003, 0.5f, 0.5f)});
  ids.clear();
  for (const Touch& t : input.touches()) ids.push_back(t.fingerId);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{0, 1}));
  // A lift of a finger never seen going down is ignored.
  frame.Run({Finger(SDL_FINGERUP, 9999, 0.5f, 0.5f)});
  EXPECT_EQ(input.touchCount(), 2);
  // Losing focus lifts every finger and the mouse: nothing stays pressed.
  frame.Run({MouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10)});
  sdl.ReleaseAll();
  frame.Run({});
  frame.Run({});
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetMouseButton(0));
}

}  // namespace
}  // namespace rb
