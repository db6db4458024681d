#pragma once
// What the two shop screens share: one item on show at a time (1-based
// CurrentIndex, item 1 when the screen opens), Left and Right to step through
// the items, the lock state of the item on show (lock mark, price box and buy
// button for a locked item, the forward button for an unlocked one), and the
// purchase with its dialogs: the question, success, not enough cash, and
// could not be saved.
//
// A purchase stores the new balance and the item's unlock flag in one
// transaction before the success dialog opens: a purchase the player was told
// about is on disk even if the game dies right then, and a crash or a full
// disk can never take the price without the item (the error dialog then says
// nothing was paid).

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"

namespace rb {

class AudioSource;
class Image;
class ShopItemStats;
class Text;

class ShopScreen : public Component {
 public:
  Ref<Text> CashText;
  Ref<GameObject> LockImage;
  Ref<GameObject> ForwardButton;
  Ref<GameObject> UnlockButton;
  Ref<GameObject> PriceBox;
  Ref<Text> PriceText;
  Ref<GameObject> BuyDialogBox;
  Ref<GameObject> BuySuccessDialog;
  Ref<GameObject> BuyFailureDialog;
  Ref<GameObject> BuyErrorDialog;  // the purchase could not be stored
  // One per item, each carrying the item's stats; element 0 is item 1.
  std::vector<Ref<GameObject>> StatsObject;
  std::shared_ptr<AsyncLoad> asyncLevelLoad;
  Ref<Image> LoadingImage;
  Ref<GameObject> LoadingDialog;
  Ref<AudioSource> AudioPlayer;
  AudioClipPtr ClickSound;
  // Optional: the question dialog's price line, filled in when it opens.
  Ref<Text> BuyPriceText;

  void Update() override;

  void Left();
  void Right();
  void OnBuy();
  void OnBuyNo();
  void OnBuyYes();
  void OnBuySuccess();
  void OnBuyFailure();
  void OnBuySuccessOkay();
  void OnBuyFailureOkay();
  void OnBuyErrorOkay();
  virtual void OnForward() = 0;
  virtual void Back() = 0;
  virtual void PlayClickSound() = 0;

  Routine Loading(std::string LevelName);

  int currentIndex() const { return CurrentIndex; }
  int itemCount() const { return itemCount_; }
  bool isLoading() const { return IsLoading; }
  // The stats of item k (1-based).
  ShopItemStats& StatsOf(int k) const;

 protected:
  ShopScreen(int itemCount, const char* unlockPrefix) : itemCount_(itemCount), unlockPrefix_(unlockPrefix) {}

  // Swaps what is on show from item `from` to item `to` (both 1-based).
  virtual void ShowItem(int from, int to) = 0;
  void ShowLockState(int k);
  void ShowCash();

  int CurrentIndex = 1;
  bool IsLoading = false;

 private:
  // Closes the question and opens one of its answers.
  void OpenDialog(const Ref<GameObject>& dialog);

  int itemCount_;
  const char* unlockPrefix_;
};

}  // namespace rb
