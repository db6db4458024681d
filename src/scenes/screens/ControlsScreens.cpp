/*
 * Builds two modal layers about the controls: a page for rebinding keys and pad, and a read-only
 * help card. Each builder makes its layer, has the opener button show it and its own back button
 * hide it, and gives the component on the layer references to the texts it works with. On the
 * rebinding page, Row adds one ControlsPage cell per button, and a click passes that cell's index
 * to the page's Choose. The layout functions at the top place the rows and columns by arithmetic.
 */
#include "scenes/screens/ControlsScreens.h"

#include <string>

#include "controls/ControlsHelp.h"
#include "controls/ControlsPage.h"
#include "controls/GameControls.h"
#include "menus/ModalDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/screens/MenuWidgets.h"

namespace rb {

namespace {

using namespace menu_ui;
namespace a = menu_ui::anchor;
namespace p = menu_ui::palette;

// The page's grid: two columns of rows, each an action's name and its three places.
constexpr int kRowsPerColumn = 11;
// The last row starts at 150 + 10 * 41 = 560 and ends at 596, just above the bottom buttons, whose
// tops are at 700 - 22 - 72 = 606. A taller pitch or another row needs a taller window.
constexpr float kRowPitch = 41.0f, kRowHeight = 36.0f, kFirstRow = 150.0f;
constexpr float kColumnWidth = 574.0f, kColumnGap = 30.0f;
constexpr float kLabelWidth = 190.0f, kGap = 6.0f;
// Indexed by controls::Slot, as are the two arrays below, so the three must keep the same order.
// The label, the places and their gaps fill the column exactly: 190 + 6 + 108 + 6 + 108 + 6 + 150
// = 574.
constexpr float kPlaceWidths[controls::kSlots] = {108.0f, 108.0f, 150.0f};
constexpr const char* kPlaceNames[controls::kSlots] = {"Key", "AltKey", "Pad"};
constexpr const char* kPlaceHeadings[controls::kSlots] = {"KEY", "2ND KEY", "PAD"};

// Centres the pair of columns on x = 0: column 0 starts at -589 and column 1 at 15.
float ColumnLeft(int column) {
  return -(kColumnWidth * 2.0f + kColumnGap) * 0.5f + column * (kColumnWidth + kColumnGap);
}

// X of a place's left edge inside its column.
float PlaceLeft(int slot) {
  float x = kLabelWidth + kGap;
  // Adds up the places before this one, giving 196, 310 and 424 for slots 0, 1 and 2.
  for (int s = 0; s < slot; ++s) x += kPlaceWidths[s] + kGap;
  return x;
}

void Headings(Scene& scene, Transform& window, int column) {
  float left = ColumnLeft(column);
  for (int s = 0; s < controls::kSlots; ++s)
    Label(scene, "Heading", window, a::kTop, {left + PlaceLeft(s) + kPlaceWidths[s] * 0.5f, kFirstRow - 30.0f},
          {kPlaceWidths[s], 26.0f}, kPlaceHeadings[s], 18.0f, p::kSoftText);
}

// Fills column 0 from top to bottom before column 1: index 13 becomes column 1, row 2, at y = 232.
// The grid holds 22 actions; index 22 would start at x = 619, beyond the window's half width of
// 610.
void Row(Scene& scene, Transform& window, ControlsPage& page, const controls::Action& action, int index) {
  int column = index / kRowsPerColumn, row = index % kRowsPerColumn;
  float left = ColumnLeft(column), y = kFirstRow + row * kRowPitch;
  Label(scene, std::string("Action") + action.id, window, a::kTop, {left + kLabelWidth * 0.5f, y},
        {kLabelWidth, kRowHeight}, action.label, 20.0f, p::kText, TextAlignment::MiddleLeft);
  for (int s = 0; s < controls::kSlots; ++s) {
    Button& cell = ChunkyButton(scene, std::string("Bind") + kPlaceNames[s] + action.id, window, a::kTop,
                                {left + PlaceLeft(s) + kPlaceWidths[s] * 0.5f, y}, {kPlaceWidths[s], kRowHeight},
                                p::kSlate, "-", 18.0f);
    // Only the very first cell asks for focus, so a pad or keyboard user starts at the top left.
    if (index == 0 && s == 0) cell.firstFocus = true;
    // Taken before the push below, so it is the index the new cell will get. With three places per
    // action, the pad cell of action 4 is 4 * 3 + 2 = 14.
    int cellIndex = static_cast<int>(page.Cells.size());
    ControlsPage::Cell c;
    // Only the address is kept, so the list returned by controls::Actions() must stay in place for
    // as long as the page is used.
    c.action = &action;
    c.slot = static_cast<controls::Slot>(s);
    // Relies on ChunkyButton naming its caption child "Label" and giving it a Text; neither lookup
    // is checked.
    c.caption = *cell.transform().Find("Label")->gameObject().GetComponent<Text>();
    page.Cells.push_back(c);
    ControlsPage* pg = &page;
    // Captures the index and not the cell's address, because Cells can move its elements as later
    // rows are added.
    cell.onClick.AddListener(page, [pg, cellIndex] { pg->Choose(cellIndex); });
  }
}

}  // namespace

// Returns the back button, not the layer, so the caller can go on to use it.
Button& BuildControlsPage(Scene& scene, Transform& parent, Button& opener) {
  GameObject& layer = ModalLayer(scene, "ControlsPage", parent);
  layer.AddComponent<ModalDialog>();
  ControlsPage& page = layer.AddComponent<ControlsPage>();
  ShowOnClick(opener, layer, true);
  GameObject& window = Box(scene, "Window", layer.transform(), a::kCenter, {0.0f, 0.0f}, {1220.0f, 700.0f});
  AddImage(window, p::kWindow, 32.0f, true);
  Transform& w = window.transform();
  Label(scene, "Title", w, a::kTop, {0.0f, 16.0f}, {800.0f, 60.0f}, "KEYS AND GAMEPAD", 44.0f, p::kText,
        TextAlignment::MiddleCenter, true);
  // Starts empty; the page holds the reference so it can write messages here.
  page.Prompt = Label(scene, "Prompt", w, a::kTop, {0.0f, 80.0f}, {1100.0f, 30.0f}, "", 22.0f, p::kGold);
  Headings(scene, w, 0);
  Headings(scene, w, 1);
  const auto& actions = controls::Actions();
  for (size_t i = 0; i < actions.size(); ++i) Row(scene, w, page, actions[i], static_cast<int>(i));

  Button& reset = ChunkyButton(scene, "ResetControls", w, a::kBottom, {-160.0f, -22.0f}, {280.0f, 72.0f}, p::kRed,
                               "RESET ALL", 30.0f);
  ControlsPage* pg = &page;
  reset.onClick.AddListener(page, [pg] { pg->ResetToDefaults(); });
  Button& back = ChunkyButton(scene, "CloseControls", w, a::kBottom, {160.0f, -22.0f}, {280.0f, 72.0f}, p::kTeal,
                              "BACK", 30.0f);
  ShowOnClick(back, layer, false);
  return back;
}

GameObject& BuildControlsHelp(Scene& scene, Transform& canvas, Button& opener,
                              std::function<unsigned()> vehiclesInUse) {
  GameObject& layer = ModalLayer(scene, "ControlsHelp", canvas);
  auto& help = layer.AddComponent<ControlsHelp>();
  // Kept as a function and not a number, so the help can ask again when the vehicles in use have
  // changed.
  help.VehiclesInUse = std::move(vehiclesInUse);
  ShowOnClick(opener, layer, true);
  GameObject& card = Box(scene, "Card", layer.transform(), a::kCenter, {0.0f, 0.0f}, {1000.0f, 640.0f});
  AddImage(card, p::kWindow, 28.0f, true);
  Transform& c = card.transform();
  Label(scene, "Title", c, a::kTop, {0.0f, 14.0f}, {600.0f, 56.0f}, "CONTROLS", 40.0f, p::kGold,
        TextAlignment::MiddleCenter, true);
  // The columns span -460 to -80, -60 to 240 and 260 to 460, leaving 20 between neighbours and 40
  // to the card's edges.
  const float top = 110.0f, height = 420.0f;
  // Three columns: the action, its keys, its pad control (x of each centre, width).
  const float actionsX = -270.0f, actionsW = 380.0f, keysX = 90.0f, keysW = 300.0f, padsX = 360.0f, padsW = 200.0f;
  Label(scene, "KeysHeading", c, a::kTop, {keysX, 76.0f}, {keysW, 28.0f}, "KEYS", 20.0f, p::kSoftText,
        TextAlignment::MiddleLeft);
  Label(scene, "PadHeading", c, a::kTop, {padsX, 76.0f}, {padsW, 28.0f}, "GAMEPAD", 20.0f, p::kSoftText,
        TextAlignment::MiddleLeft);
  help.Actions = Label(scene, "Actions", c, a::kTop, {actionsX, top}, {actionsW, height}, "", 20.0f, p::kText,
                       TextAlignment::UpperLeft);
  help.Keys = Label(scene, "Keys", c, a::kTop, {keysX, top}, {keysW, height}, "", 20.0f, p::kText,
                    TextAlignment::UpperLeft);
  help.Pads = Label(scene, "Pads", c, a::kTop, {padsX, top}, {padsW, height}, "", 20.0f, p::kText,
                    TextAlignment::UpperLeft);
  // Each column is one multi-line text, and entries line up across the three only by line number.
  // A wrapped line in one column would push its later entries out of step with the others, so
  // wrapping is off; the equal font size and top edge serve the same purpose.
  for (Text* t : {help.Actions.get(), help.Keys.get(), help.Pads.get()}) t->wrap = false;
  Label(scene, "Hint", c, a::kBottom, {0.0f, -96.0f}, {900.0f, 28.0f},
        "Change them in the main menu: SETTINGS, then KEYS & PAD.", 19.0f, p::kSoftText);
  Button& back = ChunkyButton(scene, "CloseHelp", c, a::kBottom, {0.0f, -20.0f}, {260.0f, 64.0f}, p::kTeal, "BACK",
                              28.0f);
  back.firstFocus = true;
  ShowOnClick(back, layer, false);
  return layer;
}

}  // namespace rb
