#pragma once
// Dresses the bus body in the variant the player chose in the shop. Put it on
// the body object (the one with the body's MeshRenderer) in the mission: when
// loaded it reads "CurrentBus" and, for 1 to 9, replaces the renderer's whole
// material list with Mat1 ... Mat9; any other value leaves the body as built.
//
// The shop's own paints come with the constructor that takes the nine lists:
//
//   body.AddComponent<PreferenceColorChanger>(shop::AllBusVariantMaterials());
//
// The lists are in place before the component wakes, whether the object is
// being built or already live. Give the body shop::BusBodyMesh(hull) as its
// mesh so the trim (material 1) shows as well as the paint (material 0).

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace rb {

class MeshRenderer;

class PreferenceColorChanger : public Component {
 public:
  static constexpr int kVariants = 9;
  using MaterialLists = std::array<std::vector<MaterialPtr>, kVariants>;

  PreferenceColorChanger() = default;
  explicit PreferenceColorChanger(const MaterialLists& lists);

  // The complete material list of each variant.
  std::vector<MaterialPtr> Mat1, Mat2, Mat3, Mat4, Mat5, Mat6, Mat7, Mat8, Mat9;

  void Awake() override;

  int currentSkin() const { return CurrentSkin; }

 private:
  Ref<MeshRenderer> bodyRenderer;
  int CurrentSkin = 0;
};

}  // namespace rb
