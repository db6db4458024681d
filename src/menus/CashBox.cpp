#include "menus/CashBox.h"

#include <string>

#include "missions/PrefKeys.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"

namespace rb {

void CashBox::Awake() { CashBoxText->SetText(std::to_string(Prefs::GetInt(pref::kCash))); }

}  // namespace rb
