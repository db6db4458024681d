#pragma once
// The showcase scene "Airfield": the city's airfield district (strip, apron,
// hangars, tower) on open grass, the gun truck at the near end of the strip, the propeller plane on
// its approach over it, the cargo plane parked on the apron cycling its
// landing and take-off poses, and a handful of enemies down the field to
// shoot at (they stand their ground: no mission runs here).
//
// One vehicle is in view at a time, with its camera and on-screen controls;
// the buttons "ViewTruck", "ViewPlane" and "ViewCargoPlane" at the top right
// switch. The truck listens to the drive stick and fire buttons only while in
// view; the plane is launched anew on its approach each time it comes into
// view and is parked (inactive) otherwise.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "scenes/prefabs/PlanePrefab.h"

namespace rb {

class Text;

inline constexpr const char* kAirfieldScene = "Airfield";

class AirfieldShowcase : public Component {
 public:
  enum class View { Truck, Plane, CargoPlane };

  Ref<GameObject> truck, truckCamera, truckControls;
  Ref<GameObject> plane, planeCamera, planeControls;
  Ref<GameObject> cargoPlaneCamera;
  Ref<Text> caption;
  PlaneStart planeStart;

  void Start() override;

  void ShowTruck();
  void ShowPlane();
  void ShowCargoPlane();
  View view() const { return view_; }

 private:
  void Show(View view);
  View view_ = View::Truck;
};

void BuildAirfield(Scene& scene);

}  // namespace rb
