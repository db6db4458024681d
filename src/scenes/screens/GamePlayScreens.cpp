#include "scenes/screens/GamePlayScreens.h"

#include "controls/GameControls.h"
#include "missions/FadeInOut.h"
#include "missions/GameManager.h"
#include "missions/LevelAccomplishment.h"
#include "missions/TimedDeactivate.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceLayer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/city/LevelFile.h"
#include "scenes/prefabs/ControlsLayout.h"
#include "scenes/screens/ControlsScreens.h"
#include "scenes/screens/ScreenBuilder.h"
#include "vehicles/PlayerVehicle.h"

namespace rb {

namespace {

using namespace screen;

constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kHealthFill{0.25f, 0.85f, 0.35f, 1.0f};
constexpr Color kTimeFill{0.30f, 0.65f, 1.0f, 1.0f};
constexpr Color kGold{1.0f, 0.82f, 0.25f, 1.0f};

// HUD pieces only show things: taps go through them to the world (an enemy
// tapped behind the enemies-left panel is still hit).
void LetTouchesThrough(GameObject& root) {
  for (Graphic* g : root.GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
}

// A modal screen: a dimmed backdrop that takes every touch, a centred card
// and a title. The caller's content goes directly under the screen object,
// placed from the screen's centre, so buttons are found as "<Screen>/<Button>".
Transform& ModalScreen(Scene& scene, const std::string& name, Transform* canvas, const std::string& title,
                       Ref<GameObject>& field) {
  Image& backdrop = FullScreenPanel(scene, name, canvas, kDim);
  backdrop.gameObject().SetActive(false);
  field = backdrop.gameObject();
  Panel(scene, "Card", &backdrop.transform(), {kCenter, {0, 0}, {640, 440}}, Color(0.08f, 0.10f, 0.16f, 0.98f));
  Label(scene, "Title", &backdrop.transform(), title, {kCenter, {0, -160}, {600, 60}}, 44.0f, kGold);
  return backdrop.transform();
}

// How the mission's first vehicle is handled, in a line or two, naming the
// player's own keys, or the pad's controls when a pad was used last.
std::string ControlsHint(const std::string& vehicle) {
  bool pad = Engine::Current().input().lastUsed() == InputKind::Gamepad;
  const char* drive = pad ? "The left stick drives" : "{Forward/1}{Left/1}{Back/1}{Right/1} or the stick drive";
  std::string hint;
  if (vehicle == "truck")
    // All six weapons, in two lines of the start screen.
    hint = std::string(drive) +
           ". Guns {MachineGuns}, volley {Volley}, missiles {TruckMissiles}, chaser {Chaser}, shotgun {Shotgun}, "
           "laser {Laser}.";
  else if (vehicle == "plane")
    hint = std::string(pad ? "{Climb} and {Sink} work the throttle, the left stick steers."
                           : "{Climb/1} and {Sink/1} work the throttle, {Forward/1}{Left/1}{Back/1}{Right/1} steer.") +
           " {Lock} locks on, then {Missile} fires.";
  else
    hint = std::string(drive) +
           ", {MachineGuns} fires the guns, {Rocket} a rocket, {FlyOrLand} flies. Tap an enemy, or press {Gunner}, and "
           "the gunner shoots it.";
  return controls::FillControlNames(hint, pad);
}

// Which vehicles' actions the controls help lists: the one being driven.
unsigned VehiclesInUse(const GameManager& gm) {
  GameObject* player = gm.activePlayer.get();
  PlayerVehicle* vehicle = player ? player->GetComponent<PlayerVehicle>() : nullptr;
  if (!vehicle) return controls::kEveryVehicle;
  switch (vehicle->kind) {
    case PlayerVehicle::Kind::Bus: return controls::kBus;
    case PlayerVehicle::Kind::Truck: return controls::kTruck;
    case PlayerVehicle::Kind::Plane: return controls::kPlane;
  }
  return controls::kEveryVehicle;
}

// Buttons of a screen's bottom row, left to right.
Place RowButton(int index, int count) {
  constexpr float kWidth = 180.0f, kGap = 20.0f;
  float total = count * kWidth + (count - 1) * kGap;
  float x = -total * 0.5f + kWidth * 0.5f + index * (kWidth + kGap);
  return {kCenter, {x, 152}, {kWidth, 76}};
}

// The three ways out of a mission; which of them a screen offers is its own.
void LeaveButtons(Scene& scene, Transform& card, GameManager& gm, bool next, bool resume) {
  GameManager* g = &gm;
  int count = 2 + (next ? 1 : 0) + (resume ? 1 : 0);
  int i = 0;
  if (resume) {
    // Resume takes the focus over the Controls button above the row: Return
    // right after pausing goes back to the mission.
    Button& b = MakeButton(scene, "Resume", &card, "Resume", RowButton(i++, count), gm, [g] { g->Resume(); });
    b.firstFocus = true;
  }
  if (next) {
    Button& b = MakeButton(scene, "NextLevel", &card, "Next", RowButton(i++, count), gm, [g] { g->NextLevel(); });
    gm.NextWinButton = b.gameObject();
  }
  MakeButton(scene, "RestartLevel", &card, "Restart", RowButton(i++, count), gm, [g] { g->RestartLevel(); });
  MakeButton(scene, "BackToMenu", &card, "Menu", RowButton(i++, count), gm, [g] { g->BackToMenu(); });
}

// The HUD's messages sit at the bottom between the two clusters of on-screen
// controls, as wide as the screen leaves room for: on a 4:3 screen they wrap
// onto more lines, on a wide one they spread out.
void BetweenTheControls(Graphic& box, float bottom, float height) {
  RectTransform& rt = *box.GetComponent<RectTransform>();
  rt.anchorMin = {0.0f, 1.0f};
  rt.anchorMax = {1.0f, 1.0f};
  rt.pivot = {0.5f, 1.0f};
  rt.anchoredPosition = {0.0f, -bottom};
  rt.sizeDelta = {-2.0f * controls_layout::kSideClearance, height};
}

// A label filling its parent but for a margin.
void Inset(Graphic& label, float margin) {
  RectTransform& rt = *label.GetComponent<RectTransform>();
  rt.Stretch();
  rt.sizeDelta = {-2.0f * margin, -2.0f * margin};
}

void BuildHud(Scene& scene, Transform* canvas, GameManager& gm) {
  GameManager* g = &gm;
  Label(scene, "HealthLabel", canvas, "HEALTH", {kTopLeft, {24, 14}, {200, 24}}, 20.0f, kTextLight,
        TextAlignment::MiddleLeft);
  gm.HealthSlider = Bar(scene, "HealthSlider", canvas, {kTopLeft, {24, 40}, {380, 26}}, kHealthFill);

  GameObject& timeBar = Group(scene, "TimeBar", canvas, {kTopLeft, {24, 74}, {380, 50}});
  gm.TimeBar = timeBar;
  Label(scene, "TimeLabel", &timeBar.transform(), "TIME", {kTopLeft, {0, 0}, {200, 22}}, 20.0f, kTextLight,
        TextAlignment::MiddleLeft);
  gm.TimeSlider = Bar(scene, "TimeSlider", &timeBar.transform(), {kTopLeft, {0, 24}, {380, 26}}, kTimeFill);

  // Shown in progression mode; its first child carries the number.
  Text& levelNo = Label(scene, "LevelNoText", canvas, "LEVEL", {kTop, {-30, 18}, {140, 44}}, 30.0f, kTextLight,
                        TextAlignment::MiddleRight);
  levelNo.gameObject().SetActive(false);
  Label(scene, "Number", &levelNo.transform(), "", {kRight, {70, 0}, {60, 44}}, 34.0f, kGold,
        TextAlignment::MiddleLeft);
  gm.LevelNoText = levelNo;

  Image& enemies = Panel(scene, "EnemiesLeftObject", canvas, {kTopRight, {-130, 18}, {250, 56}});
  enemies.gameObject().SetActive(false);
  gm.EnemiesLeftObject = enemies.gameObject();
  Label(scene, "EnemiesLeftLabel", &enemies.transform(), "ENEMIES", {kLeft, {16, 0}, {140, 40}}, 22.0f, kTextLight,
        TextAlignment::MiddleLeft);
  gm.EnemiesLeftText = Label(scene, "EnemiesLeftText", &enemies.transform(), "0", {kRight, {-16, 0}, {80, 40}}, 30.0f,
                             kGold, TextAlignment::MiddleRight);

  Image& cash = Panel(scene, "GameplayCashBox", canvas, {kTopRight, {-130, 18}, {280, 56}});
  cash.gameObject().SetActive(false);
  gm.GameplayCashBox = cash.gameObject();
  Label(scene, "GameplayCashLabel", &cash.transform(), "CASH", {kLeft, {16, 0}, {100, 40}}, 22.0f, kTextLight,
        TextAlignment::MiddleLeft);
  gm.GameplayCashBoxText = Label(scene, "GameplayCashBoxText", &cash.transform(), "0", {kRight, {-16, 0}, {180, 40}},
                                 30.0f, kGold, TextAlignment::MiddleRight);

  for (GameObject* shown :
       {&gm.HealthSlider->gameObject(), &timeBar, &levelNo.gameObject(), &enemies.gameObject(), &cash.gameObject()})
    LetTouchesThrough(*shown);
  // The pause key does what this button does; the menu focus keeps off it.
  MakeButton(scene, "Pause", canvas, "II", {kTopRight, {-18, 18}, {76, 56}}, gm, [g] { g->Pause(); }).navigable = false;

  Image& powerUp = Panel(scene, "PowerUpWindow", canvas, {});
  BetweenTheControls(powerUp, 124.0f, 66.0f);
  powerUp.gameObject().SetActive(false);
  powerUp.gameObject().AddComponent<TimedDeactivate>().DeactivateDelay = 2.5f;
  gm.PowerUpWindow = powerUp.gameObject();
  gm.PowerUpText = Label(scene, "PowerUpText", &powerUp.transform(), "", {}, 30.0f, kGold);
  Inset(*gm.PowerUpText, 8.0f);

  Image& info = Panel(scene, "InformationBox", canvas, {});
  BetweenTheControls(info, 20.0f, 84.0f);
  info.gameObject().SetActive(false);
  info.gameObject().AddComponent<TimedDeactivate>().DeactivateDelay = 5.0f;
  gm.InformationBox = info.gameObject();
  Text& infoText = Label(scene, "InformationText", &info.transform(), "", {}, 22.0f);
  Inset(infoText, 10.0f);
  gm.InformationText = infoText;
  LetTouchesThrough(powerUp.gameObject());
  LetTouchesThrough(info.gameObject());
}

}  // namespace

GameObject& BuildMissionScreens(Scene& scene, GameManager& gm, const LevelDefinition* level) {
  GameManager* g = &gm;
  GameObject& canvasObject = CanvasRoot(scene, "Canvas");
  Transform* canvas = &canvasObject.transform();

  BuildHud(scene, canvas, gm);

  // The crosshair, labels and radar draw here: over the HUD, under the fader
  // and the screens, which hide them.
  Group(scene, "InterfaceMarks", canvas, {}).AddComponent<InterfaceLayer>();

  // Over the HUD, under the screens: the checkpoint hand-over happens behind it.
  Image& fader = FullScreenPanel(scene, "Fader", canvas, colors::black);
  fader.gameObject().AddComponent<FadeInOut>();
  fader.gameObject().SetActive(false);
  gm.Fader = fader.gameObject();

  // The mode and level the scene is built for are the ones the game manager starts.
  std::string title = level ? "LEVEL " + std::to_string(level->number) : std::string("FREE MODE");
  Transform& start = ModalScreen(scene, "LevelStartScreen", canvas, title, gm.LevelStartScreen);
  gm.StartingDialogText = Label(scene, "StartingDialogText", &start, "", {kCenter, {0, -30}, {580, 180}}, 32.0f);
  Label(scene, "ControlsHint", &start, ControlsHint(level ? level->vehicle : "bus"), {kCenter, {0, 76}, {600, 56}},
        19.0f, Color(0.7f, 0.75f, 0.85f, 1.0f));
  MakeButton(scene, "OkayLevelStart", &start, "OK", {kCenter, {0, 150}, {240, 80}}, gm, [g] { g->OkayLevelStart(); });

  Transform& pause = ModalScreen(scene, "PauseScreen", canvas, "PAUSED", gm.PauseScreen);
  Label(scene, "PauseHint", &pause, "The clock is stopped.\nTake a breath, then get back on the road.",
        {kCenter, {0, -20}, {580, 120}}, 28.0f);
  LeaveButtons(scene, pause, gm, false, true);
  Button& showControls = MakeButton(scene, "ShowControls", &pause, "Controls", {kCenter, {0, 70}, {260, 56}}, gm,
                                    [] {});
  const GameManager* manager = &gm;
  GameObject& help = BuildControlsHelp(scene, *canvas, showControls, [manager] { return VehiclesInUse(*manager); });

  Transform& win = ModalScreen(scene, "WinScreen", canvas, "MISSION COMPLETE", gm.WinScreen);
  Label(scene, "CashLabel", &win, "CASH", {kCenter, {0, -62}, {300, 30}}, 22.0f);
  gm.RewardText = Label(scene, "RewardText", &win, "", {kCenter, {0, -100}, {400, 44}}, 34.0f,
                        Color(0.45f, 0.95f, 0.45f, 1.0f));
  gm.CashText = Label(scene, "CashText", &win, "", {kCenter, {0, -20}, {400, 64}}, 52.0f, kGold);
  // In a career level, its accomplishment marks: dim slots, and gold discs
  // lit by what the level holds when the screen first shows (this win
  // included; marks are never lowered).
  if (level) {
    const Place row{kCenter, {0, 62}, {180, 48}};
    GameObject& slots = Group(scene, "MarkSlots", &win, row);
    GameObject& marks = Group(scene, "Marks", &win, row);
    for (int m = 0; m < 3; ++m) {
      const Place at{kCenter, {(m - 1) * 60.0f, 0.0f}, {44, 44}};
      Panel(scene, "Slot" + std::to_string(m + 1), &slots.transform(), at, Color(1.0f, 1.0f, 1.0f, 0.16f)).texture =
          kCircleTexture;
      Image& mark = Panel(scene, "Mark" + std::to_string(m + 1), &marks.transform(), at, kGold);
      mark.texture = kCircleTexture;
      mark.SetEnabled(false);
    }
    marks.AddComponent<LevelAccomplishment>().AccomplishmentChecker = level->AccomplishmentKey;
  }
  // Shown only when the win could not be stored (a full disk).
  gm.SaveProblemText = Label(scene, "SaveProblemText", &win, "", {kCenter, {0, 100}, {600, 28}}, 22.0f,
                             Color(1.0f, 0.45f, 0.4f, 1.0f));
  gm.SaveProblemText->gameObject().SetActive(false);
  LeaveButtons(scene, win, gm, true, false);

  Transform& lose = ModalScreen(scene, "LoseScreen", canvas, "MISSION FAILED", gm.LoseScreen);
  gm.LoseReasonText = Label(scene, "LoseReasonText", &lose, "", {kCenter, {0, -30}, {580, 120}}, 38.0f,
                            Color(1.0f, 0.45f, 0.4f, 1.0f));
  LeaveButtons(scene, lose, gm, false, false);

  Image& loading = FullScreenPanel(scene, "LoadingDialog", canvas, Color(0.05f, 0.06f, 0.1f, 1.0f));
  loading.gameObject().SetActive(false);
  gm.LoadingDialog = loading.gameObject();
  Label(scene, "LoadingText", &loading.transform(), "LOADING", {kCenter, {0, -60}, {400, 60}}, 40.0f, kTextLight);
  Image& track = Panel(scene, "LoadingBar", &loading.transform(), {kCenter, {0, 20}, {600, 28}},
                       Color(0.2f, 0.22f, 0.3f, 1.0f));
  Image& fill = FullScreenPanel(scene, "LoadingFiller", &track.transform(), kGold);
  fill.type = ImageType::Filled;
  fill.fillMethod = FillMethod::Horizontal;
  fill.fillAmount = 0.0f;
  gm.LoadingFiller = fill;
  return help;
}

}  // namespace rb
