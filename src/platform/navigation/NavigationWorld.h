#pragma once
// The scene's live navigation: its copy of the mesh, the crowd of agents and
// the obstacles. Frame phase 6 (AfterUpdate): agents moved by code are slid or
// re-joined, obstacles are cut, uncut or moved as crowd bodies, the crowd
// steps, then every agent writes its transform.

#include <memory>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/math/Math.h"
#include "platform/navigation/NavDebugLines.h"
#include "platform/navigation/NavMeshSettings.h"

namespace rb {

class Scene;
class NavMeshData;
class NavMeshAgent;
class NavMeshObstacle;
struct NavRuntime;

class NavigationWorld : public SceneSystem {
 public:
  explicit NavigationWorld(Scene& scene);
  ~NavigationWorld() override;

  void AfterUpdate(float dt) override;

  // Makes a live copy of the mesh for this scene (replacing any earlier one).
  // False with a message on stderr when the data cannot be loaded.
  bool Install(std::shared_ptr<const NavMeshData> data);
  bool hasNavMesh() const;
  const std::shared_ptr<const NavMeshData>& data() const { return data_; }

  // Nearest mesh point within maxDistance of point.
  bool SamplePosition(const Vec3& point, float maxDistance, Vec3& hit) const;
  // Corner points of the shortest path between the mesh points nearest to from
  // and to. False when either end is off the mesh or no path joins them; a path
  // that only gets close ends at its nearest reachable point.
  bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;
  // Current picture of the mesh, the agent paths and the obstacles.
  void DebugLines(NavDebugLines& out) const;

  int agentCount() const { return static_cast<int>(agents_.size()); }
  int obstacleCount() const { return static_cast<int>(obstacles_.size()); }
  // True when no obstacle change is waiting to be cut into the mesh.
  bool upToDate() const { return upToDate_; }

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;

  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  void Register(NavMeshObstacle& obstacle);
  void Unregister(NavMeshObstacle& obstacle);

  bool Join(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);
  bool SetDestination(NavMeshAgent& agent, const Vec3& target);
  void SendTarget(NavMeshAgent& agent);
  void ResetPath(NavMeshAgent& agent);
  void SetStopped(NavMeshAgent& agent);  // applies agent.isStopped()
  bool Warp(NavMeshAgent& agent, const Vec3& position);
  bool AgentHasPath(const NavMeshAgent& agent) const;
  bool AgentPathPending(const NavMeshAgent& agent) const;
  Vec3 AgentVelocity(const NavMeshAgent& agent, bool desired) const;
  void SyncParams(NavMeshAgent& agent);
  void ApplyStopping(NavMeshAgent& agent);
  void WriteTransform(NavMeshAgent& agent, float dt);
  void PlaceObstacle(NavMeshObstacle& obstacle);
  void UpdateObstacles(float dt);
  void UpdateProxy(NavMeshObstacle& obstacle);
  void RemoveProxy(NavMeshObstacle& obstacle);
  void FlushObstacles();
  void RemoveObstacle(NavMeshObstacle& obstacle);
  bool Snap(const Vec3& point, const Vec3& halfExtents, Vec3& out, unsigned int* ref) const;
  float RemainingDistance(const NavMeshAgent& agent) const;

  Scene* scene_;
  std::shared_ptr<const NavMeshData> data_;
  std::unique_ptr<NavRuntime> rt_;
  NavMeshSettings settings_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshObstacle*> obstacles_;
  bool upToDate_ = true;
  bool roomFreed_ = false;  // an agent left the crowd: waiting ones may join
};

}  // namespace rb
