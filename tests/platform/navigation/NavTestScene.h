#pragma once
// Small scenes for the navigation tests: a flat floor with optional walls,
// built through the same load steps a game scene uses.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationWorld.h"

namespace rb::navtest {

struct Wall {
  Vec3 center;
  Vec3 size;
};

inline void AddFloor(Scene& s, float width, float depth, const Vec3& center = Vec3(0.0f)) {
  auto& floor = s.CreateObject("Floor").AddComponent<NavMeshSource>();
  floor.shape = NavMeshSource::Shape::Plane;
  floor.transform().SetPosition(center);
  floor.size = Vec3(width, 1.0f, depth);
}

inline void AddWall(Scene& s, const Wall& w) {
  auto& box = s.CreateObject("Wall").AddComponent<NavMeshSource>();
  box.shape = NavMeshSource::Shape::Box;
  box.walkable = false;
  box.transform().SetPosition(w.center);
  box.size = w.size;
}

// A 40 x 40 floor around the origin with the given walls, and its mesh.
inline std::function<void(Scene&)> Arena(std::vector<Wall> walls = {}, NavMeshSettings settings = {},
                                         std::function<void(Scene&)> more = {}) {
  return [walls, settings, more](Scene& s) {
    AddFloor(s, 40.0f, 40.0f);
    for (const Wall& w : walls) AddWall(s, w);
    if (more) more(s);
    Navigation::AddBuildSteps(s, settings);
  };
}

inline NavMeshAgent& SpawnAgent(const std::string& name, const Vec3& at, float speed = 3.5f) {
  GameObject& go = CreateGameObject(name);
  go.transform().SetPosition(at);
  auto& agent = go.AddComponent<NavMeshAgent>();
  agent.speed = speed;
  return agent;
}

inline NavigationWorld& WorldOf(Engine& engine) { return engine.activeScene()->System<NavigationWorld>(); }

// Horizontal distance: agents stand on the mesh, a little off the floor.
inline float Flat(const Vec3& a, const Vec3& b) { return Distance(Vec3(a.x, 0.0f, a.z), Vec3(b.x, 0.0f, b.z)); }

inline bool InsideBox(const Vec3& p, const Wall& w, float margin = 0.0f) {
  Vec3 half = w.size * 0.5f + Vec3(margin);
  return std::abs(p.x - w.center.x) < half.x && std::abs(p.z - w.center.z) < half.z;
}

}  // namespace rb::navtest
