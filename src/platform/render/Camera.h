#pragma once
// A perspective camera looking along its transform's +Z with +Y up (the world is
// left-handed). Screen points are window pixels with the origin at the top-left
// and y growing downwards, as pointer positions are. The viewport rect is
// normalized in the same orientation: (0, 0, 1, 1) is the whole window, and
// (0.7, 0.05, 0.28, 0.28) a picture-in-picture in the top-right corner.
// Cameras draw in order of depth, lowest first.

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Ray.h"

namespace rb {

struct ViewportRect {
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  ViewportRect rect;
  bool clearColor = true;  // false: keeps what earlier cameras drew, clears depth
  Vec4 backgroundColor{0.53f, 0.70f, 0.86f, 1.0f};

  // The enabled camera tagged "MainCamera" in the active scene, else the first
  // enabled camera; null when there is none.
  static Camera* main();
  // The enabled cameras of the active scene, sorted by depth.
  static std::vector<Camera*> allCameras();
  // Window size in pixels (from the input's screen size; 1280x720 headless).
  static Vec2 screenSize();

  // This camera's viewport in window pixels, top-left origin.
  ViewportRect pixelRect() const;
  float aspect() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;  // GL clip space, depth -1..1

  // The ray from the camera through a window pixel; origin on the near plane.
  Ray ScreenPointToRay(Vec2 screenPixels) const;
  // x, y: window pixels; z: distance in front of the camera along its forward
  // (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // Inverse of WorldToScreenPoint.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // (0, 0) top-left to (1, 1) bottom-right of this camera's viewport; z as above.
  Vec3 WorldToViewportPoint(const Vec3& world) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rb
