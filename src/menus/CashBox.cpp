/*
 * Writes the stored balance into the text once, at load.
 */
#include "menus/CashBox.h"

#include <string>

#include "missions/Cash.h"
#include "platform/ui/Text.h"

namespace rb {

void CashBox::Awake() { CashBoxText->SetText(std::to_string(cash::Stored())); }

}  // namespace rb
