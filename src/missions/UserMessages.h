#pragma once
// Opens the information box each time its object is activated and/or
// deactivated, with a message for each, when the matching service is on.

#include <string>

#include "platform/core/Component.h"

namespace rb {

class UserMessages : public Component {
 public:
  bool EnableMessageService = false;
  std::string EnableMessage;
  bool DisableMessageService = false;
  std::string DisableMessage;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rb
