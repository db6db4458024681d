#pragma once
// The part of the two shop screens they share, wired to the screen's
// component: the item stats, the frame over the showroom (title, cash, back,
// the arrows), the item names, the lock mark, the bottom bar (forward, or
// price and buy) and the purchase's dialogs (the question, bought, not
// enough cash, could not be saved), and the back key.

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/math/Math.h"

namespace rb {

class GameObject;
class ShopScreen;

// One item on a shop screen: its caption, a line about it, its price (0: free).
struct ShopItem {
  std::string name;
  std::string detail;
  int price = 0;
};

// What sets one shop screen apart from the other.
struct ShopLayout {
  std::string title;           // "BUS GARAGE"
  std::string noun;            // "BUS", in the question "BUY THIS BUS?"
  std::string forwardCaption;  // the bottom bar's forward button
  std::vector<ShopItem> items;
  bool statsAreGuns = true;  // GunStats on the vehicle screen, SuitStats on the suit screen
  Vec2 lockAt{0.0f, 0.0f};   // where the lock mark sits over the item
};

// Builds it; the item name labels go into names, one per item.
void BuildShopUi(Scene& scene, ShopScreen& shop, const ShopLayout& layout, std::vector<Ref<GameObject>>& names);

}  // namespace rb
