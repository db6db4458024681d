/*
 * Builds a passenger out of simple boxes and spheres and hands its four limbs to a Passenger
 * component. The look number alone decides the colours, so the same number gives the same figure
 * each time. Measurements are in the figure's own frame, with the feet at the root, and the root's
 * scale then enlarges the whole.
 */
#include "scenes/prefabs/PassengerPrefab.h"

#include <array>
#include <string>

#include "missions/Passenger.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/prefabs/PrefabParts.h"

namespace rb {

namespace {

using namespace prefab_parts;

constexpr std::array<Vec4, 8> kShirts{{{0.85f, 0.25f, 0.2f, 1},
                                       {0.2f, 0.5f, 0.85f, 1},
                                       {0.95f, 0.75f, 0.2f, 1},
                                       {0.3f, 0.7f, 0.35f, 1},
                                       {0.7f, 0.3f, 0.75f, 1},
                                       {0.95f, 0.95f, 0.92f, 1},
                                       {0.95f, 0.5f, 0.15f, 1},
                                       {0.2f, 0.75f, 0.75f, 1}}};
constexpr std::array<Vec4, 5> kTrousers{{{0.15f, 0.18f, 0.3f, 1},
                                         {0.25f, 0.22f, 0.2f, 1},
                                         {0.4f, 0.4f, 0.42f, 1},
                                         {0.1f, 0.1f, 0.12f, 1},
                                         {0.55f, 0.45f, 0.3f, 1}}};
constexpr std::array<Vec4, 4> kSkins{
    {{0.96f, 0.8f, 0.66f, 1}, {0.8f, 0.6f, 0.45f, 1}, {0.55f, 0.38f, 0.26f, 1}, {0.36f, 0.24f, 0.16f, 1}}};
constexpr std::array<Vec4, 4> kHair{
    {{0.12f, 0.08f, 0.05f, 1}, {0.45f, 0.3f, 0.15f, 1}, {0.85f, 0.7f, 0.35f, 1}, {0.6f, 0.6f, 0.6f, 1}}};

// Steps through a palette and wraps round. For look 4, shirts give (4 * 3 + 1) % 8 = 5. The look /
// 3 term shifts the sequence, so looks 0 and 4 don't share hair: 0 and 13 % 4 = 1. The look must
// not be negative, or the index falls outside the palette.
template <size_t N>
const Vec4& Pick(const std::array<Vec4, N>& palette, int look, int stride) {
  return palette[static_cast<size_t>((look * stride + look / 3) % static_cast<int>(N))];
}

// A limb hanging from its pivot, `length` long.
GameObject& Limb(Scene& scene, const char* name, Transform* parent, Vec3 pivot, float length, float width,
                 const Vec4& color) {
  GameObject& joint = Child(scene, name, parent, pivot);
  // The box is centred half its length below the joint, so turning the joint swings the limb from
  // its top end.
  Part(scene, "Shape", &joint.transform(), mesh::Box(Vec3(width, length, width)), color,
       Vec3(0.0f, -length * 0.5f, 0.0f));
  return joint;
}

}  // namespace

// The object's name comes from the look, so two figures with the same look also share a name.
Passenger& BuildPassenger(Scene& scene, Transform* parent, const Vec3& at, float heading, int look) {
  GameObject& root = scene.CreateObject("Passenger" + std::to_string(look), parent);
  root.transform().SetPositionAndRotation(at, Euler(0.0f, heading, 0.0f));
  // A little over life size, so a figure reads beside a bus from the chase camera.
  root.transform().SetLocalScale(Vec3(1.2f));
  Transform* t = &root.transform();
  const Vec4& shirt = Pick(kShirts, look, 3);
  const Vec4& trousers = Pick(kTrousers, look, 2);
  const Vec4& skin = Pick(kSkins, look, 1);
  const Vec4& hair = Pick(kHair, look, 3);
  auto& passenger = root.AddComponent<Passenger>();
  // A leg 0.88 long from a pivot at 0.9 ends 0.02 above the ground.
  passenger.LeftLeg = Limb(scene, "LeftLeg", t, Vec3(-0.14f, 0.9f, 0.0f), 0.88f, 0.16f, trousers);
  passenger.RightLeg = Limb(scene, "RightLeg", t, Vec3(0.14f, 0.9f, 0.0f), 0.88f, 0.16f, trousers);
  Part(scene, "Hips", t, mesh::Box(Vec3(0.44f, 0.18f, 0.24f)), trousers, Vec3(0.0f, 0.95f, 0.0f));
  Part(scene, "Torso", t, mesh::Box(Vec3(0.46f, 0.6f, 0.26f)), shirt, Vec3(0.0f, 1.33f, 0.0f));
  passenger.LeftArm = Limb(scene, "LeftArm", t, Vec3(-0.3f, 1.6f, 0.0f), 0.62f, 0.12f, shirt);
  passenger.RightArm = Limb(scene, "RightArm", t, Vec3(0.3f, 1.6f, 0.0f), 0.62f, 0.12f, shirt);
  Part(scene, "Head", t, mesh::Sphere(0.17f, 10, 8), skin, Vec3(0.0f, 1.83f, 0.0f));
  // Slightly larger than the head, higher and set back, so it covers the crown and leaves the face
  // showing.
  Part(scene, "Hair", t, mesh::Sphere(0.175f, 10, 4), hair, Vec3(0.0f, 1.88f, -0.02f));
  // Figures are small: they cast no shadow of their own.
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) r->castShadows = false;
  return passenger;
}

}  // namespace rb
