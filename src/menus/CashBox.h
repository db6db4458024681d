#pragma once
// The cash box of the mode and level screens: shows the balance ("Cash") read
// when the screen loads. The main menu fills its own box.

#include "platform/core/Component.h"

namespace rb {

class Text;

class CashBox : public Component {
 public:
  Ref<Text> CashBoxText;

  void Awake() override;
};

}  // namespace rb
