/*
 * Keeps references to the passengers riding along, hidden and parented to this component's object,
 * and draws their number while the mission is being played. Board adds to the list and SetDownAll
 * empties it into the caller's hands. The count and the handover both skip references whose
 * passenger no longer exists.
 */
#include "missions/PassengerCount.h"

#include <algorithm>
#include <string>

#include "missions/GameManager.h"
#include "missions/Passenger.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Painter.h"

namespace rb {

namespace {

// Under the enemies-left panel at the top right, on the HUD's 1280x720 scale.
constexpr float kPanelWidth = 250.0f, kPanelHeight = 48.0f, kRightMargin = 130.0f, kTop = 84.0f;
constexpr Color kPlate{0.05f, 0.06f, 0.09f, 0.72f};
constexpr Color kLabel{0.85f, 0.88f, 0.95f, 1.0f};
constexpr Color kGold{1.0f, 0.82f, 0.25f, 1.0f};

}  // namespace

PassengerCount* PassengerCount::Current() {
  GameManager* gm = GameManager::instance;
  return gm ? gm->GetComponent<PassengerCount>() : nullptr;
}

void PassengerCount::Board(Passenger& passenger) {
  passenger.transform().SetParent(&transform(), true);
  passenger.gameObject().SetActive(false);
  aboard_.emplace_back(passenger);
}

// Changes only the list: the passengers come back in boarding order, still parented here and with
// their active state untouched.
std::vector<Ref<Passenger>> PassengerCount::SetDownAll() {
  std::vector<Ref<Passenger>> out;
  for (const Ref<Passenger>& p : aboard_)
    if (p) out.push_back(p);
  aboard_.clear();
  return out;
}

int PassengerCount::aboard() const {
  return static_cast<int>(
      std::count_if(aboard_.begin(), aboard_.end(), [](const Ref<Passenger>& p) { return bool(p); }));
}

void PassengerCount::OnInterface(Painter& painter) {
  GameManager* gm = GameManager::instance;
  int riding = aboard();
  if (riding == 0 || !gm || gm->phase() != MissionPhase::Playing) return;
  // Sizes are in units of a 720-high screen: at a height of 1080 the scale is 1.5 and the 250-wide
  // panel takes 375 pixels.
  float scale = painter.screenSize().y / 720.0f;
  // Placed from the right edge: at 1280x720 the panel starts at 1280 - 380 = 900 and ends at 1150,
  // leaving the 130 margin.
  Rect panel{{painter.screenSize().x - (kRightMargin + kPanelWidth * 0.5f + kPanelWidth * 0.5f) * scale, kTop * scale},
             {kPanelWidth * scale, kPanelHeight * scale}};
  painter.DrawRect(panel, kPlate);
  Rect label{{panel.min.x + 16.0f * scale, panel.min.y}, {150.0f * scale, panel.size.y}};
  painter.DrawText(label, "PASSENGERS", 20.0f * scale, kLabel, TextAlignment::MiddleLeft);
  // Starts 96 before the panel's right edge and is 80 wide, which leaves the same 16 of padding
  // the label has on the left.
  Rect count{{panel.min.x + panel.size.x - 96.0f * scale, panel.min.y}, {80.0f * scale, panel.size.y}};
  painter.DrawText(count, std::to_string(riding), 28.0f * scale, kGold, TextAlignment::MiddleRight);
}

}  // namespace rb
