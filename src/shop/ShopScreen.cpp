#include "shop/ShopScreen.h"

#include "menus/SceneHandOver.h"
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

void ShopScreen::ShowCash() { CashText->SetText(std::to_string(Prefs::GetInt(pref::kCash))); }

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
  int balance = Prefs::GetInt(pref::kCash);
  if (balance < price) {
    OnBuyFailure();
    return;
  }
  StoreUnlock();
  Prefs::SetInt(pref::kCash, balance - price);
  ShowCash();
  OpenSuccessDialog();
}

void ShopScreen::OnBuySuccess() {
  StoreUnlock();
  OpenSuccessDialog();
}

void ShopScreen::StoreUnlock() { Prefs::SetInt(Prefs::Key(unlockPrefix_, CurrentIndex), 1); }

void ShopScreen::OpenSuccessDialog() {
  BuyDialogBox->SetActive(false);
  BuySuccessDialog->SetActive(true);
}

void ShopScreen::OnBuyFailure() {
  BuyDialogBox->SetActive(false);
  BuyFailureDialog->SetActive(true);
}

void ShopScreen::OnBuySuccessOkay() {
  UnlockButton->SetActive(false);
  PriceBox->SetActive(false);
  ForwardButton->SetActive(true);
  LockImage->SetActive(false);
  StatsOf(CurrentIndex).IsUnlocked = true;
  BuySuccessDialog->SetActive(false);
  PlayClickSound();
}

void ShopScreen::OnBuyFailureOkay() {
  BuyFailureDialog->SetActive(false);
  PlayClickSound();
}

Routine ShopScreen::Loading(std::string LevelName) {
  asyncLevelLoad = BeginSceneHandOver(LoadingDialog, IsLoading, LevelName);
  co_await UntilLoaded(asyncLevelLoad);
}

}  // namespace rb
