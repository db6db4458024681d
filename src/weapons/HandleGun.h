#pragma once
// A vehicle whose handle gun can be fired on request: the bus takes this on so
// that tapping an enemy fires its gunner's gun.

namespace rb {

class HandleGun {
 public:
  virtual ~HandleGun() = default;
  virtual void FireHandleGun() = 0;
};

}  // namespace rb
