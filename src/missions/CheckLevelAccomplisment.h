#pragma once
// Shows up to three accomplishment marks for a level: reads the preference key
// named by AccomplishmentChecker once when loaded and enables the images on the
// first 1, 2 or 3 children. Any other value enables none.

#include <string>

#include "platform/core/Component.h"

namespace rb {

class CheckLevelAccomplisment : public Component {
 public:
  std::string AccomplishmentChecker;

  void Awake() override;

 private:
  int Checker = 0;
};

}  // namespace rb
