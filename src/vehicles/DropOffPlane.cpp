/*
 * Judges the landing from the root object of the collider's hierarchy, so a collider on a child
 * part serves too. A bus still in its Landing state does not count yet.
 */
#include "vehicles/DropOffPlane.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "vehicles/FlyingBusFunctions.h"
#include "vehicles/PlaneController.h"

namespace rb {

bool DropOffPlane::Landed(const Collider& player) {
  GameObject& vehicle = player.transform().root().gameObject();
  if (auto* plane = vehicle.GetComponent<PlaneController>()) return plane->onWheels();
  if (auto* bus = vehicle.GetComponent<FlyingBusFunctions>()) return bus->state() == FlyingBusFunctions::State::Ground;
  return true;
}

}  // namespace rb
