/*
 * Puts together boxes for the city: StandingBox and DrawnBox each make a named child and draw it
 * through CityBox, and only StandingBox goes on to AddObstacle.
 */
#include "scenes/city/CityParts.h"

#include "scenes/prefabs/PrefabParts.h"

namespace rb {

MeshRenderer& CityBox(GameObject& parent, const Vec3& size, const Vec4& color, const Vec3& glow) {
  GameObject& shape = prefab_parts::Child(parent, "Shape");
  shape.transform().SetLocalScale(size);
  return prefab_parts::Shape(shape, prefab_parts::mesh::Box(Vec3(1.0f)), color, glow);
}

MeshRenderer& CityBox(GameObject& parent, const Vec3& size, MaterialPtr material) {
  GameObject& shape = prefab_parts::Child(parent, "Shape");
  shape.transform().SetLocalScale(size);
  return shape.AddComponent<MeshRenderer>(prefab_parts::mesh::Box(Vec3(1.0f)), std::move(material));
}

// Both calls take the same size and centre, so what blocks movement and what navigation avoids
// stay the same box.
void AddObstacle(GameObject& object, const Vec3& size, const Vec3& center) {
  prefab_parts::SolidBox(object, size, center);
  prefab_parts::KeepOffNavMesh(object, size, center);
}

GameObject& StandingBox(Transform& parent, const std::string& name, const Vec3& at, const Vec3& size, const Vec4& color,
                        const Vec3& glow) {
  // Raised by half its height so the foot rests at `at`: a box 10 m high at y 0 has its middle at
  // y 5.
  GameObject& box = prefab_parts::Child(parent.gameObject(), name, at + Vec3(0.0f, size.y * 0.5f, 0.0f));
  CityBox(box, size, color, glow);
  AddObstacle(box, size, Vec3(0.0f));
  return box;
}

GameObject& DrawnBox(Transform& parent, const std::string& name, const Vec3& at, const Vec3& size, const Vec4& color,
                     const Vec3& glow) {
  GameObject& box = prefab_parts::Child(parent.gameObject(), name, at);
  // Height alone decides the shadow: a box exactly 0.3 high casts none, however wide it is.
  CityBox(box, size, color, glow).castShadows = size.y > 0.3f;
  return box;
}

}  // namespace rb
