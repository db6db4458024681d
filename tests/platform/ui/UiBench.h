#pragma once
// A running engine with the UI layer on it, and short ways to build canvases
// and widgets and to press fingers on them. Everything goes through the real
// frame: pointer events are latched by the input, routed by the event system
// after input, and the draw list is rebuilt before rendering.

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayer.h"

namespace rb::test {

class UiBench {
 public:
  explicit UiBench(Vec2 screen = {1280.0f, 720.0f}) { engine.input().SetScreenSize(screen); }

  Scene& Load(const std::function<void(Scene&)>& build) {
    scene = &engine.scenes().LoadImmediately("UiTest", build);
    return *scene;
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  Input& input() { return engine.input(); }
  const UiDrawList& list() const { return ui.drawList(); }

  void Down(int finger, Vec2 p) { engine.input().PointerDown(finger, p); }
  void Move(int finger, Vec2 p) { engine.input().PointerMove(finger, p); }
  void Up(int finger, Vec2 p) { engine.input().PointerUp(finger, p); }
  // A finger down in one frame and up in the next, at one point.
  void Tap(Vec2 p, int finger = 0) {
    Down(finger, p);
    Frame();
    Up(finger, p);
    Frame();
  }

  Engine engine;
  UiLayer ui{engine};
  Scene* scene = nullptr;
};

inline GameObject& MakeCanvas(Scene& s, const std::string& name, int sortingOrder = 0) {
  GameObject& go = s.CreateObject(name);
  go.AddComponent<RectTransform>();
  go.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return go;
}

// A fixed-size box at an anchor of its parent, pivot at the same point.
inline GameObject& MakeBox(Scene& s, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position,
                           Vec2 size) {
  GameObject& go = s.CreateObject(name, &parent.transform());
  go.AddComponent<RectTransform>().Place(anchor, position, size);
  return go;
}

}  // namespace rb::test
