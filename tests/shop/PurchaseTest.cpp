// Buying in the shop, tapped through the real screens with the real store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "MenuWorld.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SqlitePrefStore.h"
#include "platform/storage/TestFolder.h"
#include "platform/ui/Text.h"
#include "shop/ShopCatalogue.h"
#include "shop/ShopItemStats.h"
#include "shop/ShopScreen.h"
#include "support/RefusingPrefStore.h"

namespace rb::test {
namespace {

// Buys items by tapping the shop's own buttons, then compares the dialogs on screen with what the
// store holds. The table lets the same steps run on the bus and the suit screen: the scene name
// also finds the object carrying the ShopScreen, and the prefix plus the item number makes the
// unlock key, such as "BusUnlocked3". The balance goes into the store before a screen opens. Later
// tests change the store beneath the screen, to one that refuses writes or one on disk, and the
// last kills the process in the middle of a purchase.
struct Screen {
  const char* scene;
  const char* keyPrefix;
  int (*priceOf)(int item);
};
// The lambdas capture nothing, so they convert to the plain function pointers the struct holds.
const Screen kScreens[] = {
    {"GunSelection", "BusUnlocked", [](int i) { return shop::BusVariantInfo(i).price; }},
    {"SuitSelection", "SuitUnlocked", [](int i) { return shop::SuitInfo(i).price; }},
};

bool Shown(MenuWorld& world, const char* name) { return world.Find(name).activeInHierarchy(); }

// Steps right to item k with the on-screen arrow.
void ShowItem(MenuWorld& world, int k) {
  // Taps k - 1 times, two for item 3, so it lands on item k only from a freshly opened screen
  // showing item 1.
  for (int i = 1; i < k; ++i) world.Tap("Right");
}

ShopScreen& ShopOf(MenuWorld& world, const Screen& s) { return world.Get<ShopScreen>(s.scene); }

TEST(PurchaseTest, ABalanceEqualToThePriceBuysAndOneLessStoresNothing) {
  for (const Screen& s : kScreens) {
    for (int shortBy : {0, 1}) {
      SCOPED_TRACE(std::string(s.scene) + (shortBy ? " one short" : " exact balance"));
      MenuWorld world;
      const int price = s.priceOf(3);
      // With a price of 0 the short case would store a balance of -1 and the exact case would
      // prove nothing about paying.
      ASSERT_GT(price, 0) << "item 3 is for sale";
      Prefs::SetInt("Cash", price - shortBy);
      world.Open(s.scene);
      world.Frame();
      ShowItem(world, 3);
      ASSERT_EQ(ShopOf(world, s).currentIndex(), 3);
      EXPECT_TRUE(Shown(world, "LockImage"));
      EXPECT_EQ(world.Get<Text>("PriceBox/Price/PriceText").text, std::to_string(price));

      world.Tap("UnlockButton");
      ASSERT_TRUE(Shown(world, "BuyDialogBox"));
      world.Tap("OnBuyYes");
      const std::string key = std::string(s.keyPrefix) + "3";
      EXPECT_FALSE(Shown(world, "BuyDialogBox"));
      if (shortBy == 0) {
        EXPECT_TRUE(Shown(world, "BuySuccessDialog"));
        EXPECT_FALSE(Shown(world, "BuyFailureDialog"));
        EXPECT_EQ(Prefs::GetInt("Cash"), 0);
        EXPECT_EQ(Prefs::GetInt(key), 1);
        EXPECT_EQ(world.Get<Text>("CashBoxText").text, "0");
        // The look turns to unlocked when the player confirms.
        EXPECT_TRUE(Shown(world, "LockImage"));
        world.Tap("OnBuySuccessOkay");
        EXPECT_FALSE(Shown(world, "BuySuccessDialog"));
        EXPECT_FALSE(Shown(world, "LockImage"));
        EXPECT_FALSE(Shown(world, "UnlockButton"));
        EXPECT_FALSE(Shown(world, "PriceBox"));
        EXPECT_TRUE(Shown(world, "OnForward"));
        EXPECT_TRUE(ShopOf(world, s).StatsOf(3).IsUnlocked);
      } else {
        EXPECT_TRUE(Shown(world, "BuyFailureDialog"));
        EXPECT_FALSE(Shown(world, "BuySuccessDialog"));
        EXPECT_EQ(Prefs::GetInt("Cash"), price - 1);
        // Asks for the key rather than its value, since a stored 0 would also be a write.
        EXPECT_FALSE(Prefs::HasKey(key)) << "a failed purchase stores nothing";
        EXPECT_EQ(world.Get<Text>("CashBoxText").text, std::to_string(price - 1));
        world.Tap("OnBuyFailureOkay");
        EXPECT_FALSE(Shown(world, "BuyFailureDialog"));
        EXPECT_TRUE(Shown(world, "LockImage"));
        EXPECT_TRUE(Shown(world, "UnlockButton"));
        EXPECT_FALSE(Shown(world, "OnForward"));
      }
    }
  }
}

TEST(PurchaseTest, APurchaseTheStoreRefusesTakesNothingAndSaysSo) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.scene);
    MenuWorld world;
    const int price = s.priceOf(3);
    // More than the price, so lack of money can't be what stops the purchase; a wrongly taken
    // price would leave 5.
    Prefs::SetInt("Cash", price + 5);
    world.Open(s.scene);
    world.Frame();
    ShowItem(world, 3);
    // Called after the balance is stored and the screen is open, so the refusal counted below
    // comes from the purchase.
    RefusingPrefStore& refusing = FillTheDisk();
    world.Tap("UnlockButton");
    world.Tap("OnBuyYes");
    EXPECT_EQ(refusing.refused, 1) << "the price and the unlock are one transaction";
    EXPECT_FALSE(Shown(world, "BuyDialogBox"));
    EXPECT_FALSE(Shown(world, "BuySuccessDialog"));
    // A refused write has its own dialog, apart from the BuyFailureDialog shown for a balance that
    // is too small.
    EXPECT_TRUE(Shown(world, "BuyErrorDialog"));
    EXPECT_EQ(Prefs::GetInt("Cash"), price + 5);
    EXPECT_FALSE(Prefs::HasKey(std::string(s.keyPrefix) + "3"));
    EXPECT_EQ(world.Get<Text>("CashBoxText").text, std::to_string(price + 5));
    world.Tap("OnBuyErrorOkay");
    EXPECT_FALSE(Shown(world, "BuyErrorDialog"));
    EXPECT_TRUE(Shown(world, "LockImage"));
    EXPECT_TRUE(Shown(world, "UnlockButton"));
  }
}

TEST(PurchaseTest, NoClosesTheQuestionWithoutBuyingAndTheDialogKeepsTheScreenFromTaps) {
  MenuWorld world;
  Prefs::SetInt("Cash", 100000);
  world.Open("GunSelection");
  world.Frame();
  ShowItem(world, 2);
  world.Tap("UnlockButton");
  EXPECT_EQ(world.Get<Text>("BuyPrice/PriceText").text, std::to_string(shop::BusVariantInfo(2).price));
  world.Tap("Right");  // under the dialog's dimming layer
  EXPECT_EQ(world.Get<ShopScreen>("GunSelection").currentIndex(), 2);
  world.Tap("OnBuyNo");
  EXPECT_FALSE(Shown(world, "BuyDialogBox"));
  EXPECT_EQ(Prefs::GetInt("Cash"), 100000);
  EXPECT_FALSE(Prefs::HasKey("BusUnlocked2"));
}

TEST(PurchaseTest, ABoughtBusIsUnlockedOnTheNextVisitWhichStartsAtTheFirstBus) {
  MenuWorld world;
  testing_support::TestFolder folder;
  // Installed after the world is made and before the screen opens, so the purchase goes to the
  // file in this folder.
  Prefs::Install(OpenSqlitePrefStore(folder.path()));
  Prefs::SetInt("Cash", shop::BusVariantInfo(3).price + 10);
  Prefs::SetInt("BusUnlocked1", 0);  // the first bus is free whatever the store says
  world.Open("GunSelection");
  world.Frame();
  ShowItem(world, 3);
  world.Tap("UnlockButton");
  world.Tap("OnBuyYes");
  world.Tap("OnBuySuccessOkay");

  // A fresh launch: the store read back from the file, once the last one is closed.
  Prefs::Install(MakeMemoryPrefStore());
  // The argument is opened before Install can replace the current store. Without the memory store
  // in between, the old and the new store would have the same file open at once.
  Prefs::Install(OpenSqlitePrefStore(folder.path()));
  EXPECT_EQ(Prefs::GetInt("BusUnlocked3"), 1);
  // The balance was the price plus 10, so exactly one price has been taken.
  EXPECT_EQ(Prefs::GetInt("Cash"), 10);
  world.Open("GunSelection");
  world.Frame();
  auto& screen = world.Get<ShopScreen>("GunSelection");
  EXPECT_EQ(screen.currentIndex(), 1);
  EXPECT_TRUE(Shown(world, "Bus1"));
  EXPECT_TRUE(Shown(world, "OnForward"));
  EXPECT_EQ(world.Get<Text>("CashBoxText").text, "10");
  EXPECT_EQ(world.Get<GunStats>("Stats3").unlockChecker(), "BusUnlocked3");
  struct Expect {
    int item;
    bool unlocked;
  };
  // Steps right from bus 1 through 2, 3 and 4, so the bought bus is checked between two locked
  // ones. The lock, the unlock button and the price must show exactly when the forward button
  // doesn't.
  for (Expect e : {Expect{2, false}, Expect{3, true}, Expect{4, false}}) {
    SCOPED_TRACE("bus " + std::to_string(e.item));
    world.Tap("Right");
    ASSERT_EQ(screen.currentIndex(), e.item);
    EXPECT_TRUE(Shown(world, ("Bus" + std::to_string(e.item)).c_str()));
    EXPECT_FALSE(Shown(world, ("Bus" + std::to_string(e.item - 1)).c_str()));
    EXPECT_EQ(Shown(world, "OnForward"), e.unlocked);
    EXPECT_EQ(Shown(world, "LockImage"), !e.unlocked);
    EXPECT_EQ(Shown(world, "UnlockButton"), !e.unlocked);
    EXPECT_EQ(Shown(world, "PriceBox"), !e.unlocked);
  }
  // The folder is declared after the world and so is destroyed first; this takes the file store
  // out of use before that happens.
  Prefs::Install(MakeMemoryPrefStore());
}

// The child buys bus 3 on the real screen with the store on disk and is
// killed the moment the success dialog shows.
[[noreturn]] void BuyAndDie(const std::string& folder, int price) {
  // Made after the fork, so the world and the open database belong to the child alone.
  MenuWorld world;
  Prefs::Install(OpenSqlitePrefStore(folder));
  Prefs::SetInt("Cash", price);
  world.Open("GunSelection");
  world.Frame();
  ShowItem(world, 3);
  world.Tap("UnlockButton");
  world.Tap("OnBuyYes");
  // SIGKILL can't be caught, so no destructor or exit handler gets a chance to write anything
  // late.
  if (world.Find("BuySuccessDialog").activeInHierarchy()) kill(getpid(), SIGKILL);  // no close, no flush
  // Reached only if the dialog didn't show. It leaves without running the exit handlers copied
  // from the parent, and the parent sees a normal exit with code 3.
  _exit(3);
}

TEST(PurchaseTest, APurchaseIsOnDiskWhenTheGameIsKilledAsTheSuccessDialogOpens) {
  testing_support::TestFolder folder;
  const int price = shop::BusVariantInfo(3).price;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child never returns from this call, so only the parent runs the checks below.
  if (child == 0) BuyAndDie(folder.path(), price);
  int status = 0;
  // Blocks until the child has ended, so the parent opens the database only after the child's hold
  // on it is gone.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the success dialog never opened (exit " << WEXITSTATUS(status) << ")";
  // A crash also ends the child by a signal, so the number is checked to tell it from the intended
  // kill.
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  // A store opened afresh from the folder, so the values can come only from what the child left on
  // disk. The child started with exactly the price, hence 0.
  auto store = OpenSqlitePrefStore(folder.path());
  EXPECT_EQ(store->GetInt("BusUnlocked3"), 1);
  EXPECT_EQ(store->GetInt("Cash"), 0);
}

}  // namespace
}  // namespace rb::test
