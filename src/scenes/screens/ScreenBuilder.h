#pragma once
// Small helpers the scene builders use to lay out screens on a 1280x720 canvas:
// a canvas root, panels, labels, buttons and bars, each a named object with a
// RectTransform placed at an anchor of its parent. Objects are named by the
// caller after the field or operation they stand for, because scripts and the
// autopilot find them by name.

#include <functional>
#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/UiTypes.h"

namespace rb {

class Button;
class Image;
class Slider;
class Text;
class RectTransform;

namespace screen {

// Anchor points of a parent rectangle (y grows downwards).
inline constexpr Vec2 kTopLeft{0.0f, 0.0f}, kTop{0.5f, 0.0f}, kTopRight{1.0f, 0.0f};
inline constexpr Vec2 kLeft{0.0f, 0.5f}, kCenter{0.5f, 0.5f}, kRight{1.0f, 0.5f};
inline constexpr Vec2 kBottomLeft{0.0f, 1.0f}, kBottom{0.5f, 1.0f}, kBottomRight{1.0f, 1.0f};

inline constexpr Color kPanelColor{0.08f, 0.10f, 0.16f, 0.92f};
inline constexpr Color kButtonColor{0.96f, 0.64f, 0.10f, 1.0f};
inline constexpr Color kTextLight{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kTextDark{0.10f, 0.08f, 0.05f, 1.0f};

struct Place {
  Vec2 anchor = kCenter;
  Vec2 position{0.0f};
  Vec2 size{100.0f, 100.0f};
};

// A screen canvas root object.
GameObject& CanvasRoot(Scene& scene, const std::string& name, int sortingOrder = 0);
// An empty UI object at a place (a group to show and hide together).
GameObject& Group(Scene& scene, const std::string& name, Transform* parent, const Place& place);
// A group that fills its parent.
GameObject& FullScreen(Scene& scene, const std::string& name, Transform* parent);
// A coloured rectangle; Stretch when place is empty.
Image& Panel(Scene& scene, const std::string& name, Transform* parent, const Place& place, Color color = kPanelColor);
Image& FullScreenPanel(Scene& scene, const std::string& name, Transform* parent, Color color);
Text& Label(Scene& scene, const std::string& name, Transform* parent, const std::string& text, const Place& place,
            float fontSize = 28.0f, Color color = kTextLight, TextAlignment alignment = TextAlignment::MiddleCenter);
// A button with a caption; onClick runs on every click while the owner lives.
Button& MakeButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption,
                   const Place& place, Object& owner, std::function<void()> onClick, Color color = kButtonColor);
// A bar that the player cannot drag (health, time).
Slider& Bar(Scene& scene, const std::string& name, Transform* parent, const Place& place, Color fill);

RectTransform& PlaceObject(GameObject& object, const Place& place);

}  // namespace screen
}  // namespace rb
