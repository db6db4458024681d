/*
 * Assembles the widgets that the vehicle and suit shops have in common and ties them to one
 * ShopScreen. BuildShopUi calls the helpers in turn; they hang their widgets on a shared canvas
 * and store what the screen needs later in its public fields. Clicks travel the other way, through
 * small lambdas that call the screen's methods. Price, buy button and lock mark start hidden and
 * the first name label visible, so the initial state suits a free first item. The dialogs' closing
 * buttons are gathered along the way and end up in the back key's list.
 */
#include "scenes/screens/ShopUi.h"

#include <utility>

#include "menus/MenuArt.h"
#include "menus/ModalDialog.h"
#include "menus/Pulse.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/screens/MenuScenes.h"
#include "scenes/screens/MenuWidgets.h"
#include "shop/ShopItemStats.h"
#include "shop/ShopScreen.h"
#include "sounds/GameSounds.h"

namespace rb {

namespace {

using namespace menu_ui;
namespace a = menu_ui::anchor;
namespace p = menu_ui::palette;

// Creates a button and registers its click handler in one step. The owner is the component the
// listener is registered with, and the callable is forwarded so that a temporary lambda can be
// moved along instead of copied.
template <class F>
Button& Action(Scene& scene, const std::string& name, Transform& parent, Vec2 anchorPoint, Vec2 position, Vec2 size,
               Color color, const std::string& caption, float fontSize, Component& owner, F&& call) {
  Button& button = ChunkyButton(scene, name, parent, anchorPoint, position, size, color, caption, fontSize);
  button.onClick.AddListener(owner, std::forward<F>(call));
  return button;
}

// A coin and a number in a dark pill; returns the number.
Text& CoinAmount(Scene& scene, Transform& parent, const std::string& name, Vec2 anchorPoint, Vec2 position, Vec2 size,
                 float fontSize) {
  GameObject& box = Box(scene, name, parent, anchorPoint, position, size);
  // Half the height rounds the ends into a pill: 44 for the 88-high price box.
  AddImage(box, {0.02f, 0.05f, 0.12f, 0.82f}, size.y * 0.5f);
  // The coin is 24 units smaller than the pill is high, so the 88-high box gets a 64-unit coin.
  // Its pivot moves to the left edge below, which makes the 16 a gap between the pill's edge and
  // the coin's.
  GameObject& coin = Box(scene, "Coin", box.transform(), {0.0f, 0.5f}, {16.0f, 0.0f}, {size.y - 24, size.y - 24});
  coin.GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
  AddImage(coin, p::kText).texture = menu_art::Coin();
  // The width leaves room for the coin: a 290 by 88 pill gives the number 290 - 88 - 10 = 192
  // units.
  return Label(scene, "PriceText", box.transform(), {1.0f, 0.5f}, {-18.0f, 0.0f}, {size.x - size.y - 10, size.y}, "0",
               fontSize, p::kGold);
}

// A message dialog: a dimming layer, a window with a title and a line, and
// returns the window for its buttons.
GameObject& MessageDialog(Scene& scene, const std::string& name, Transform& canvas, const std::string& title,
                          Color titleColor, const std::string& line) {
  GameObject& dialog = ModalLayer(scene, name, canvas);
  dialog.AddComponent<ModalDialog>();
  // The window is a child of the dimming layer, so callers that must show or hide the whole dialog
  // take the parent of the window returned here.
  GameObject& window = Box(scene, "Window", dialog.transform(), a::kCenter, {0.0f, 0.0f}, {700.0f, 380.0f});
  AddImage(window, p::kWindow, 32.0f, true);
  Label(scene, "Title", window.transform(), a::kTop, {0.0f, 34.0f}, {640.0f, 70.0f}, title, 50.0f, titleColor,
        TextAlignment::MiddleCenter, true);
  Label(scene, "Line", window.transform(), a::kTop, {0.0f, 112.0f}, {640.0f, 44.0f}, line, 28.0f, p::kSoftText);
  return window;
}

// The stats objects, one per item.
void AddShopStats(Scene& scene, ShopScreen& shop, const ShopLayout& layout) {
  GameObject& statsRoot = scene.CreateObject("ShopStats");
  for (size_t i = 0; i < layout.items.size(); ++i) {
    GameObject& go = scene.CreateObject("Stats" + std::to_string(i + 1), &statsRoot.transform());
    // The two branches create different classes, so both are cast to the common base to give the
    // conditional one type.
    ShopItemStats& stats = layout.statsAreGuns ? static_cast<ShopItemStats&>(go.AddComponent<GunStats>())
                                               : static_cast<ShopItemStats&>(go.AddComponent<SuitStats>());
    // Item numbers start at 1 while the list starts at 0: item 1 is element 0 of StatsObject.
    stats.Index = static_cast<int>(i) + 1;
    stats.Price = layout.items[i].price;
    // A price of 0 makes an item unlocked from the start; any other price starts it locked.
    stats.IsUnlocked = layout.items[i].price == 0;
    shop.StatsObject.push_back(Ref<GameObject>(go));
  }
}

// The canvas over the 3D showroom, which stands in for the menu backdrop:
// shades, title, cash, back and the two arrows. Returns the back button.
Button& ShopFrame(Scene& scene, ShopScreen& shop, Transform& canvas, const std::string& title) {
  // Relies on the backdrop being the canvas's first child. It has to be switched off, or it would
  // stand in front of the 3D showroom.
  canvas.GetChild(0)->gameObject().SetActive(false);
  GameObject& topShade = Box(scene, "TopShade", canvas, a::kTop, {0.0f, 0.0f}, {1280.0f, 150.0f});
  AddImage(topShade, {0.01f, 0.03f, 0.08f, 0.55f});
  GameObject& bottomShade = Box(scene, "BottomShade", canvas, a::kBottom, {0.0f, 0.0f}, {1280.0f, 150.0f});
  AddImage(bottomShade, {0.01f, 0.03f, 0.08f, 0.55f});
  ScreenTitle(scene, canvas, title);
  shop.CashText = CashBoxWidget(scene, canvas);
  Button& back = BackButton(scene, "Back", canvas);
  // The screen is captured by reference, so it must live as long as the button can be clicked.
  // Back() is virtual, which lets each shop decide where this leads.
  back.onClick.AddListener(shop, [&shop] { shop.Back(); });
  Action(scene, "Left", canvas, a::kCenter, {-540.0f, -20.0f}, {120.0f, 150.0f}, p::kSlate, "<", 80.0f, shop,
         [&shop] { shop.Left(); });
  Action(scene, "Right", canvas, a::kCenter, {540.0f, -20.0f}, {120.0f, 150.0f}, p::kSlate, ">", 80.0f, shop,
         [&shop] { shop.Right(); });
  return back;
}

// The item's name, one label per item, above the bottom bar; only the first shows.
void ItemNames(Scene& scene, Transform& canvas, const std::vector<ShopItem>& items,
               std::vector<Ref<GameObject>>& names) {
  // Negative y moves up from the bottom edge. The forward button, 104 high at -30, reaches up to
  // 134, so a strip starting at 160 clears it by 26 units.
  GameObject& nameRoot = Box(scene, "ItemNames", canvas, a::kBottom, {0.0f, -160.0f}, {760.0f, 96.0f});
  for (size_t i = 0; i < items.size(); ++i) {
    // Caption and detail share one parent per item, so a single SetActive switches both lines.
    // They stack within its 96 units: 60 for the caption, then 34 for the detail.
    GameObject& label = Box(scene, "Name" + std::to_string(i + 1), nameRoot.transform(), a::kCenter, {0.0f, 0.0f},
                            {760.0f, 96.0f});
    Label(scene, "Caption", label.transform(), a::kTop, {0.0f, 0.0f}, {760.0f, 60.0f}, items[i].name, 50.0f, p::kText,
          TextAlignment::MiddleCenter, true);
    // The detail is preceded by the item's position, for example "1 / 9" for the first of nine.
    Label(scene, "Detail", label.transform(), a::kTop, {0.0f, 60.0f}, {760.0f, 34.0f},
          std::to_string(i + 1) + " / " + std::to_string(items.size()) + "  \u00b7  " + items[i].detail, 24.0f,
          p::kSoftText);
    label.SetActive(i == 0);
    // Labels are appended without clearing the vector, so it should arrive empty:
    // GunSelection::ShowItem looks a label up by item number minus one, and earlier entries would
    // shift that.
    names.push_back(Ref<GameObject>(label));
  }
}

// The lock mark over a locked item.
void LockMark(Scene& scene, ShopScreen& shop, Transform& canvas, Vec2 at) {
  GameObject& lock = Box(scene, "LockImage", canvas, a::kCenter, at, {240.0f, 64.0f});
  AddImage(lock, {0.02f, 0.04f, 0.10f, 0.78f}, 32.0f);
  GameObject& padlock = Box(scene, "Padlock", lock.transform(), {0.0f, 0.5f}, {18.0f, 0.0f}, {44.0f, 44.0f});
  padlock.GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
  AddImage(padlock, p::kGold).texture = menu_art::Padlock();
  Label(scene, "LockedText", lock.transform(), {1.0f, 0.5f}, {-20.0f, 0.0f}, {160.0f, 56.0f}, "LOCKED", 32.0f,
        p::kGold);
  // Hidden until the screen shows it through LockImage; the padlock and text are children and
  // follow it.
  lock.SetActive(false);
  shop.LockImage = lock;
}

// The bottom bar: forward for an unlocked item, price and buy for a locked one.
void BottomBar(Scene& scene, ShopScreen& shop, Transform& canvas, const std::string& forwardCaption) {
  // Forward spans -190 to 190 around the centre, while the price box covers -315 to -25 and the
  // buy button 25 to 315. They overlap, so forward must not be visible together with the other
  // two.
  Button& forward = Action(scene, "OnForward", canvas, a::kBottom, {0.0f, -30.0f}, {380.0f, 104.0f}, p::kOrange,
                           forwardCaption, 42.0f, shop, [&shop] { shop.OnForward(); });
  forward.gameObject().AddComponent<Pulse>();
  forward.firstFocus = true;
  shop.ForwardButton = Ref<GameObject>(forward.gameObject());
  GameObject& priceBox = Box(scene, "PriceBox", canvas, a::kBottom, {-170.0f, -38.0f}, {290.0f, 88.0f});
  // The pill fills the price box and is its child, so switching PriceBox is enough to hide coin
  // and number.
  shop.PriceText = CoinAmount(scene, priceBox.transform(), "Price", a::kCenter, {0.0f, 0.0f}, {290.0f, 88.0f}, 44.0f);
  priceBox.SetActive(false);
  shop.PriceBox = priceBox;
  Button& buy = Action(scene, "UnlockButton", canvas, a::kBottom, {170.0f, -30.0f}, {290.0f, 104.0f}, p::kTeal, "BUY",
                       44.0f, shop, [&shop] { shop.OnBuy(); });
  buy.gameObject().SetActive(false);
  // Forward carries the same focus mark; the two buttons are alternatives, so whichever is on show
  // can take the first focus.
  buy.firstFocus = true;
  shop.UnlockButton = Ref<GameObject>(buy.gameObject());
}

// A dialog that only says something, with one button that closes it.
template <class F>
Button& NoticeDialog(Scene& scene, ShopScreen& shop, Transform& canvas, const std::string& name,
                     const std::string& title, Color titleColor, const std::string& line, Ref<GameObject>& field,
                     const std::string& buttonName, Color buttonColor, const std::string& caption, F&& onOkay) {
  GameObject& window = MessageDialog(scene, name, canvas, title, titleColor, line);
  // The field receives the dimming layer, not the window, so activating it brings up the shade and
  // the window together.
  field = Ref<GameObject>(window.transform().parent()->gameObject());
  return Action(scene, buttonName, window.transform(), a::kBottom, {0.0f, -30.0f}, {260.0f, 96.0f}, buttonColor,
                caption, 40.0f, shop, std::forward<F>(onOkay));
}

// The purchase's dialogs: the question, and its three answers (bought, not
// enough cash, could not be saved). Returns the buttons the back key presses.
std::vector<Button*> PurchaseDialogs(Scene& scene, ShopScreen& shop, Transform& canvas, const std::string& noun) {
  GameObject& ask = MessageDialog(scene, "BuyDialogBox", canvas, "BUY THIS " + noun + "?", p::kText,
                                  "It stays yours for good.");
  shop.BuyDialogBox = Ref<GameObject>(ask.transform().parent()->gameObject());
  shop.BuyPriceText = CoinAmount(scene, ask.transform(), "BuyPrice", a::kTop, {0.0f, 170.0f}, {260.0f, 70.0f}, 36.0f);
  // Only NO is kept from the question's two buttons, for the list returned at the end.
  Button& no = Action(scene, "OnBuyNo", ask.transform(), a::kBottom, {-150.0f, -30.0f}, {240.0f, 96.0f}, p::kSlate,
                      "NO", 40.0f, shop, [&shop] { shop.OnBuyNo(); });
  Action(scene, "OnBuyYes", ask.transform(), a::kBottom, {150.0f, -30.0f}, {240.0f, 96.0f}, p::kTeal, "YES", 40.0f,
         shop, [&shop] { shop.OnBuyYes(); });

  // Any noun other than "BUS" is worded as a suit, so a further kind of shop needs its own case
  // here.
  std::string item = noun == "BUS" ? "bus" : "suit";
  Button& yay = NoticeDialog(scene, shop, canvas, "BuySuccessDialog", "UNLOCKED!", p::kGold,
                             "The " + item + " is yours. Enjoy it!", shop.BuySuccessDialog, "OnBuySuccessOkay",
                             p::kOrange, "GREAT", [&shop] { shop.OnBuySuccessOkay(); });
  Button& nay = NoticeDialog(scene, shop, canvas, "BuyFailureDialog", "NOT ENOUGH CASH", p::kRed,
                             "Win missions to earn more cash.", shop.BuyFailureDialog, "OnBuyFailureOkay", p::kSlate,
                             "OK", [&shop] { shop.OnBuyFailureOkay(); });
  Button& unsaved = NoticeDialog(scene, shop, canvas, "BuyErrorDialog", "NOT BOUGHT", p::kRed,
                                 "The purchase could not be saved. Nothing was paid.", shop.BuyErrorDialog,
                                 "OnBuyErrorOkay", p::kSlate, "OK", [&shop] { shop.OnBuyErrorOkay(); });
  // YES is left out on purpose: the back key may decline or dismiss, but it must not buy.
  return {&no, &yay, &nay, &unsaved};
}

}  // namespace

// Fills the screen's fields as well as the scene. The canvas must exist before the widget helpers
// run, and the back key comes last because it needs the loading dialog and the complete list of
// closing buttons.
void BuildShopUi(Scene& scene, ShopScreen& shop, const ShopLayout& layout, std::vector<Ref<GameObject>>& names) {
  shop.AudioPlayer = ClickSource(scene, "AudioPlayer");
  shop.ClickSound = sounds::Get("Click");
  GatedMenuMusic(scene);
  AddShopStats(scene, shop, layout);

  Transform& canvas = ScreenCanvas(scene).transform();
  Button& back = ShopFrame(scene, shop, canvas, layout.title);
  ItemNames(scene, canvas, layout.items, names);
  LockMark(scene, shop, canvas, layout.lockAt);
  BottomBar(scene, shop, canvas, layout.forwardCaption);
  std::vector<Button*> closers = PurchaseDialogs(scene, shop, canvas, layout.noun);

  // LoadingDialog hands back its progress image through this pointer, so LoadingImage can be set
  // only after the call.
  Image* fill = nullptr;
  shop.LoadingDialog = LoadingDialog(scene, "LoadingDialog", canvas, &fill);
  shop.LoadingImage = fill;
  // The screen's own back button joins after the dialogs' buttons, giving the order NO, GREAT, OK,
  // OK, Back.
  closers.push_back(&back);
  BackKey(scene, shop.LoadingDialog, closers);
}

}  // namespace rb
