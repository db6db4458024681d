#pragma once
// The scene's list of what there is to draw. Renderers, cameras and lights add
// themselves when activated and leave when deactivated, so the renderer and
// Camera::main() never scan the whole scene.

#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneSystem.h"

namespace rb {

class MeshRenderer;
class Camera;
class Light;
class LineRenderer;
class TrailRenderer;
class ParticleSystem;

class RenderWorld : public SceneSystem {
 public:
  explicit RenderWorld(Scene& scene) : scene_(&scene) {}

  // The render world of a scene, or null when nothing drawable was ever added.
  static RenderWorld* Of(const Scene& scene) { return scene.FindSystem<RenderWorld>(); }

  // Unordered: removal swaps the last entry in.
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  // In activation order.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<LineRenderer*>& lines() const { return lines_; }
  const std::vector<TrailRenderer*>& trails() const { return trails_; }
  const std::vector<ParticleSystem*>& particles() const { return particles_; }
  Scene& scene() const { return *scene_; }

  // Called by the components themselves.
  void Add(MeshRenderer* r, int& slot);
  void Remove(MeshRenderer* r, int& slot);
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(Light* l);
  void Remove(Light* l);
  void Add(LineRenderer* l);
  void Remove(LineRenderer* l);
  void Add(TrailRenderer* t);
  void Remove(TrailRenderer* t);
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);

 private:
  Scene* scene_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<LineRenderer*> lines_;
  std::vector<TrailRenderer*> trails_;
  std::vector<ParticleSystem*> particles_;
};

}  // namespace rb
