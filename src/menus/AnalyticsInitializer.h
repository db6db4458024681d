#pragma once
// Starts the analytics service when loaded, so the progression events the
// screens and missions send after it are kept.

#include "platform/core/Component.h"

namespace rb {

class AnalyticsInitializer : public Component {
 public:
  void Awake() override;
};

}  // namespace rb
