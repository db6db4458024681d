/*
 * Adds enabled lights to their scene's RenderWorld and takes the front of that list as the sun, or
 * null without an engine, active scene, render world or light.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace rb {

Light* Light::sun() {
  if (!Engine::HasCurrent()) return nullptr;
  Scene* scene = Engine::Current().activeScene();
  RenderWorld* world = scene ? RenderWorld::Of(*scene) : nullptr;
  if (!world || world->lights().empty()) return nullptr;
  return world->lights().front();
}

void Light::OnEnable() { scene().System<RenderWorld>().Add(this); }

void Light::OnDisable() {
  if (RenderWorld* w = RenderWorld::Of(scene())) w->Remove(this);
}

}  // namespace rb
