#pragma once
// Building a scene's navigation mesh. A scene builder puts NavMeshSource
// components on its static geometry and then calls
//
//   Navigation::AddBuildSteps(scene, NavMeshSettings{...});
//
// which adds three load steps: collect the sources' world triangles (and, when
// the settings ask, the static colliders'; main
// thread), build the mesh with Recast/Detour (worker thread, real progress),
// install it in the scene's NavigationWorld (main thread). Built meshes are kept
// for the process by a hash of the triangles and the settings, so loading the
// same scene again does not rebuild.

#include <functional>
#include <memory>
#include <string>

#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/NavMeshSettings.h"

namespace rb {

class Scene;
class NavMeshData;

namespace Navigation {

void AddBuildSteps(Scene& scene, const NavMeshSettings& settings);

// The world triangles of every NavMeshSource on an active object of the scene,
// and with includeStaticColliders those of its static solid colliders.
NavMeshGeometry CollectGeometry(const Scene& scene, bool includeStaticColliders = false);

// Builds (or takes from the process cache) the mesh of this geometry. Safe on
// any thread. progress, when given, is called with rising values ending at 1.
// Returns null and fills *error on failure (no walkable geometry, bad settings).
std::shared_ptr<const NavMeshData> Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                         const std::function<void(float)>& progress = {}, std::string* error = nullptr);

// Number of meshes actually built (not taken from the cache) by this process.
int buildCount();
void ClearCache();

}  // namespace Navigation
}  // namespace rb
