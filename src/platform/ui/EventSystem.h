#pragma once
// Routes touches, the mouse and the gamepad to the widgets of the active scene,
// once per frame right after input is latched. Each finger that goes down is
// given to the topmost widget under it that takes touches (canvases in sort
// order, later siblings and children above their parents); the widget that
// handles it is the nearest pointer handler at or above that graphic. A
// finger keeps its widget until it lifts; lifting over the same widget clicks.
// Keys and gamepad: one control of the top-most screen always has the focus
// (the one marked firstFocus, else the first in reading order); the navigate
// buttons move it between the controls of that screen and Submit clicks it.
// A control counts as on the top-most screen when a tap at its centre would
// reach it, so nothing behind a dimmed dialog takes the focus. When a dialog
// closes, the focus goes back to where it was before the dialog covered it.
// Selectables with navigable off (the on-screen driving controls, a HUD's
// pause button) never take the focus.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/UiDrawListBuilder.h"

namespace rb {

class Graphic;
class PointerHandler;
class Selectable;

class EventSystem {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The event system of the running engine, or null.
  static EventSystem* Current();

  std::string submitButton = "Submit";
  std::string navigateUp = "NavigateUp", navigateDown = "NavigateDown";
  std::string navigateLeft = "NavigateLeft", navigateRight = "NavigateRight";
  // Fills in the camera part of the view so touches reach world canvases too;
  // screenSize comes from the input. Without it only screen canvases are hit.
  std::function<void(UiView& view)> viewProvider;
  // The frame drawn around the control the gamepad has focused (alpha 0: none).
  Color focusRingColor{0.45f, 0.95f, 1.0f, 0.95f};
  float focusRingWidth = 4.0f;  // screen pixels

  // The frame's work; the engine hook calls it after input.
  void Process();

  // Whether this finger (-1 the mouse) pressed on a widget that takes touches;
  // true from the frame it went down until the frame it lifts, inclusive (a tap
  // that goes down and up inside one frame counts in that frame). Game code
  // that acts on a tap in the world asks this first so a tap on a button is not
  // also a shot.
  bool IsPointerOverUi(int fingerId) const;
  bool IsAnyPointerOverUi() const;

  Selectable* focused() const;
  void SetFocus(Selectable* s);
  // Whether a tap at the selectable's centre would reach it now (it is on
  // screen and nothing that takes touches lies over it).
  bool IsOnTop(const Selectable& s) const;

  // The topmost graphic taking touches at a screen point, or null.
  static Graphic* Raycast(Scene& scene, Vec2 screenPoint, Vec2 screenSize);
  static Graphic* Raycast(Scene& scene, Vec2 screenPoint, const UiView& view);
  // The pointer handler a touch on this graphic goes to: the nearest one at
  // or above it on its canvas, or null.
  static Component* HandlerOf(const Graphic* graphic);

 private:
  struct Press {
    Ref<Component> handler;  // null: the finger landed on a blocking graphic
    bool overUi = false;
    Vec2 position{0.0f};
  };
  UiView CurrentView() const;
  void HandleTouches(Scene& scene);
  void HandleNavigation(Scene& scene);
  // The selectables focus may go to, in scene order: active, interactable,
  // navigable, on screen canvases.
  // The screen canvases' selectables a gamepad can focus, into out.
  void Navigable(Scene& scene, std::vector<Selectable*>& out) const;
  // Of those, the ones on the top-most screen, with their screen centres.
  std::vector<std::pair<Selectable*, Vec2>> OnTop(Scene& scene, const std::vector<Selectable*>& navigable) const;
  Selectable* FirstFocus(const std::vector<std::pair<Selectable*, Vec2>>& candidates);
  static Selectable* Step(const std::vector<std::pair<Selectable*, Vec2>>& candidates, Selectable* from, Vec2 dir);
  void ReleaseAll();
  void Down(int finger, Vec2 position, const UiFrameLayout& layout);
  void Up(int finger, Vec2 position, const UiFrameLayout& layout);

  Engine* engine_;
  Engine::HookId hook_;
  std::map<int, Press> presses_;
  std::map<int, bool> liftedThisFrame_;  // finger -> it had pressed on the UI
  Ref<Component> focused_;
  std::vector<Ref<Component>> coveredFocus_;  // focus of screens a dialog covers, innermost last
  std::vector<const Selectable*> lastNavigable_;
  std::vector<Selectable*> navigable_;  // this frame's, kept for its room
  Scene* scene_ = nullptr;              // the scene the presses belong to
  EventSystem* previous_ = nullptr;
};

}  // namespace rb
