/*
 * Runs item browsing and buying for both shop screens. CurrentIndex ties it together: stepping,
 * the price shown, the purchase and the unlock all act on that item, while subclasses supply
 * ShowItem, the click sound and the scene changes. A purchase goes from OnBuy to OnBuyYes, which
 * writes to Prefs, and then to OnBuySuccessOkay, which updates the loaded stats and buttons.
 */
#include "shop/ShopScreen.h"

#include "menus/SceneHandOver.h"
#include "missions/Cash.h"
#include "missions/PrefKeys.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/ShopItemStats.h"

namespace rb {

void ShopScreen::Update() {
  if (IsLoading) LoadingImage->fillAmount = asyncLevelLoad->progress();
}

ShopItemStats& ShopScreen::StatsOf(int k) const {
  return *StatsObject[static_cast<size_t>(k - 1)]->GetComponent<ShopItemStats>();
}

void ShopScreen::ShowCash() { CashText->SetText(std::to_string(cash::Stored())); }

void ShopScreen::ShowLockState(int k) {
  const ShopItemStats& stats = StatsOf(k);
  if (stats.IsUnlocked) {
    ForwardButton->SetActive(true);
    LockImage->SetActive(false);
    PriceBox->SetActive(false);
    UnlockButton->SetActive(false);
  } else {
    UnlockButton->SetActive(true);
    PriceBox->SetActive(true);
    PriceText->SetText(std::to_string(stats.Price));
    ForwardButton->SetActive(false);
    LockImage->SetActive(true);
  }
}

void ShopScreen::Left() {
  PlayClickSound();
  if (CurrentIndex == 1) return;
  // ShowItem needs the old and the new number, so CurrentIndex changes only after this call.
  ShowItem(CurrentIndex, CurrentIndex - 1);
  --CurrentIndex;
  ShowLockState(CurrentIndex);
}

void ShopScreen::Right() {
  PlayClickSound();
  if (CurrentIndex == itemCount_) return;
  ShowItem(CurrentIndex, CurrentIndex + 1);
  ShowLockState(CurrentIndex + 1);
  ++CurrentIndex;
}

void ShopScreen::OnBuy() {
  if (BuyPriceText) BuyPriceText->SetText(std::to_string(StatsOf(CurrentIndex).Price));
  BuyDialogBox->SetActive(true);
  PlayClickSound();
}

void ShopScreen::OnBuyNo() {
  BuyDialogBox->SetActive(false);
  PlayClickSound();
}

void ShopScreen::OnBuyYes() {
  PlayClickSound();
  int price = StatsOf(CurrentIndex).Price;
  int balance = cash::Stored();
  // A balance equal to the price is enough: 2000 cash buys a 2000 item and leaves nothing.
  if (balance < price) {
    OnBuyFailure();
    return;
  }
  // The price and the unlock are stored together or not at all.
  Prefs::Transaction purchase;
  purchase.SetInt(pref::kCash, cash::After(balance, -static_cast<int64_t>(price)));
  // This is the flag ShopItemStats::Awake looks up, so the item is unlocked the next time the
  // screen loads.
  purchase.SetInt(Prefs::Key(unlockPrefix_, CurrentIndex), 1);
  if (!purchase.Commit()) {
    OpenDialog(BuyErrorDialog);
    return;
  }
  ShowCash();
  OpenDialog(BuySuccessDialog);
}

void ShopScreen::OnBuySuccess() {
  bool stored = Prefs::SetInt(Prefs::Key(unlockPrefix_, CurrentIndex), 1);
  OpenDialog(stored ? BuySuccessDialog : BuyErrorDialog);
}

void ShopScreen::OpenDialog(const Ref<GameObject>& dialog) {
  BuyDialogBox->SetActive(false);
  dialog->SetActive(true);
}

void ShopScreen::OnBuyFailure() { OpenDialog(BuyFailureDialog); }

void ShopScreen::OnBuySuccessOkay() {
  UnlockButton->SetActive(false);
  PriceBox->SetActive(false);
  ForwardButton->SetActive(true);
  LockImage->SetActive(false);
  // Awake read the flag before the purchase, so the loaded copy is set here too. Without this,
  // stepping away and back would show the item as locked again.
  StatsOf(CurrentIndex).IsUnlocked = true;
  BuySuccessDialog->SetActive(false);
  PlayClickSound();
}

void ShopScreen::OnBuyFailureOkay() {
  BuyFailureDialog->SetActive(false);
  PlayClickSound();
}

void ShopScreen::OnBuyErrorOkay() {
  BuyErrorDialog->SetActive(false);
  PlayClickSound();
}

Routine ShopScreen::Loading(std::string LevelName) {
  // Sets asyncLevelLoad, which Update reads for the progress bar while IsLoading is true.
  asyncLevelLoad = BeginSceneHandOver(LoadingDialog, IsLoading, LevelName);
  co_await UntilLoaded(asyncLevelLoad);
}

}  // namespace rb
