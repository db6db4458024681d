#pragma once
// Opens the information box with its message before its first frame: once, the
// first time its object is active (a stage object shows it when the stage begins).

#include <string>

#include "platform/core/Component.h"

namespace rb {

class InformationBoxActivator : public Component {
 public:
  std::string Message;

  void Start() override;
};

}  // namespace rb
