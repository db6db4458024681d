#include "scenes/screens/MenuScenes.h"

#include <algorithm>
#include <string>

#include "controls/GameControls.h"
#include "menus/AnalyticsInitializer.h"
#include "menus/CancelButtons.h"
#include "menus/CashBox.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenu.h"
#include "menus/MainMenuAudioManager.h"
#include "menus/MainMenuControlsManager.h"
#include "menus/MainMenuGraphicsManager.h"
#include "menus/MenuArt.h"
#include "menus/ModalDialog.h"
#include "menus/ModeSelection.h"
#include "menus/MusicGate.h"
#include "menus/Pulse.h"
#include "missions/LevelAccomplishment.h"
#include "missions/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/city/LevelMarks.h"
#include "scenes/screens/ControlsScreens.h"
#include "scenes/screens/MenuWidgets.h"
#include "sounds/GameSounds.h"

namespace rb {

namespace {

using namespace menu_ui;
namespace a = menu_ui::anchor;
namespace p = menu_ui::palette;

// The menu music loop on an inactive object: whoever gates the music
// activates it, and it starts playing when it does.
GameObject& MusicPlayer(Scene& scene, const std::string& name, Transform* parent) {
  GameObject& music = scene.CreateObject(name, parent);
  music.SetActive(false);
  auto& source = music.AddComponent<AudioSource>();
  source.clip = sounds::Get("MenuMusic");
  source.loop = true;
  source.volume = 0.6f;
  source.playOnAwake = true;
  source.group = AudioGroup::Music;
  return music;
}

}  // namespace

// Shared with the other screen builders (MenuScenes.h).
namespace menu_ui {

// A source for button clicks: silent until a screen plays a clip on it.
AudioSource& ClickSource(Scene& scene, const std::string& name) {
  auto& source = scene.CreateObject(name).AddComponent<AudioSource>();
  source.playOnAwake = false;
  source.group = AudioGroup::Interface;
  return source;
}

// Music for the screens after the main menu, gated by the music setting.
void GatedMenuMusic(Scene& scene) {
  GameObject& gate = scene.CreateObject("MusicGate");
  gate.AddComponent<MusicGate>();
  MusicPlayer(scene, "MenuMusic", &gate.transform());
}

// The back key of a screen: clicks the first of these buttons that can be
// clicked, unless the screen is loading.
void BackKey(Scene& scene, const Ref<GameObject>& loadingDialog, const std::vector<Button*>& buttons) {
  auto& cancel = scene.CreateObject("CancelButtons").AddComponent<CancelButtons>();
  cancel.LoadingDialog = loadingDialog;
  for (Button* b : buttons) cancel.Buttons.push_back(Ref<Button>(b));
}

// A round-cornered back button at the top left of a screen.
Button& BackButton(Scene& scene, const std::string& name, Transform& canvas) {
  return ChunkyButton(scene, name, canvas, a::kTopLeft, {36.0f, 36.0f}, {190.0f, 88.0f}, p::kSlate, "< BACK", 32.0f);
}

}  // namespace menu_ui

namespace {

template <class F>
void OnClick(Button& button, Component& owner, F&& call) {
  button.onClick.AddListener(owner, std::forward<F>(call));
}

// A titled card inside a settings window.
GameObject& Card(Scene& scene, const std::string& name, Transform& parent, float x, const std::string& title) {
  GameObject& card = Box(scene, name, parent, a::kCenter, {x, 40.0f}, {360.0f, 450.0f});
  AddImage(card, p::kCard, 24.0f);
  Label(scene, "Heading", card.transform(), a::kTop, {0.0f, 18.0f}, {320.0f, 56.0f}, title, 34.0f, p::kSoftText);
  return card;
}

// A choice button of a settings card with its selection glow between the face
// and the caption; returns the glow, which starts dark.
Image& ChoiceButton(Scene& scene, Button*& button, const std::string& name, Transform& card, int row,
                    const std::string& caption, const std::string& detail) {
  button = &ChunkyButton(scene, name, card, a::kTop, {0.0f, 92.0f + row * 118.0f}, {310.0f, 104.0f}, p::kSlate, "",
                         0.0f);
  Transform& t = button->transform();
  GameObject& glow = Fill(scene, "SelectionGlow", t);
  glow.GetComponent<RectTransform>()->sizeDelta = {0.0f, -8.0f};
  glow.GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
  Image& glowImage = AddImage(glow, p::kGlow, 22.0f);
  glowImage.SetEnabled(false);
  bool twoLines = !detail.empty();
  Label(scene, "Label", t, a::kTop, {0.0f, twoLines ? 10.0f : 0.0f}, {290.0f, twoLines ? 56.0f : 96.0f}, caption,
        34.0f);
  if (twoLines) Label(scene, "Detail", t, a::kTop, {0.0f, 62.0f}, {296.0f, 30.0f}, detail, 19.0f, p::kSoftText);
  return glowImage;
}

// What the back key presses on the settings, innermost first.
struct SettingsButtons {
  Button* close = nullptr;          // closes the settings
  Button* closeControls = nullptr;  // closes the controls page over them
};

SettingsButtons BuildSettingsPanel(Scene& scene, Transform& canvas, Button& opener, MainMenuAudioManager& audio,
                                   MainMenuControlsManager& controls, MainMenuGraphicsManager& graphics) {
  GameObject& panel = ModalLayer(scene, "SettingsPanel", canvas);
  panel.AddComponent<ModalDialog>();
  ShowOnClick(opener, panel, true);
  GameObject& window = Box(scene, "Window", panel.transform(), a::kCenter, {0.0f, 0.0f}, {1200.0f, 640.0f});
  AddImage(window, p::kWindow, 32.0f, true);
  Label(scene, "Title", window.transform(), a::kTop, {0.0f, 22.0f}, {600.0f, 70.0f}, "SETTINGS", 48.0f, p::kText,
        TextAlignment::MiddleCenter, true);
  // The controls page, for every key and pad button of the game.
  Button& keys = ChunkyButton(scene, "ControlsPageButton", window.transform(), a::kTopLeft, {22.0f, 18.0f},
                              {250.0f, 88.0f}, p::kBlue, "KEYS & PAD", 28.0f);
  Button& close = ChunkyButton(scene, "CloseSettings", window.transform(), a::kTopRight, {-22.0f, 18.0f},
                               {96.0f, 88.0f}, p::kRed, "\u00d7", 52.0f);
  ShowOnClick(close, panel, false);

  // Sound: the two switches.
  GameObject& audioCard = Card(scene, "AudioPanel", window.transform(), -390.0f, "SOUND");
  Toggle& bgm = SwitchRow(scene, "BGMToggle", audioCard.transform(), a::kTop, {0.0f, 100.0f}, {310.0f, 104.0f},
                          "MUSIC");
  Toggle& sfx = SwitchRow(scene, "SFXToggle", audioCard.transform(), a::kTop, {0.0f, 224.0f}, {310.0f, 104.0f},
                          "EFFECTS");
  Label(scene, "Hint", audioCard.transform(), a::kTop, {0.0f, 356.0f}, {310.0f, 60.0f}, "Saved on this device.", 20.0f,
        p::kSoftText);
  bgm.firstFocus = true;
  audio.BGMToggle = bgm;
  audio.SFXToggle = sfx;
  bgm.onValueChanged.AddListener(audio, [&audio](bool) { audio.OnBGMToggleChange(); });
  sfx.onValueChanged.AddListener(audio, [&audio](bool) { audio.OnSFXToggleChange(); });

  // Control scheme.
  GameObject& controlsCard = Card(scene, "ControlsPanel", window.transform(), 0.0f, "CONTROLS");
  // What each scheme does is controls::Scheme's: on-screen controls that stay,
  // controls that fade during key and pad play, pedals on the pad's triggers.
  const char* schemes[][2] = {
      {"JOYSTICK", "on-screen stick stays"}, {"BUTTONS", "keys and pad buttons"}, {"WHEEL", "pedals on the triggers"}};
  for (int i = 1; i <= 3; ++i) {
    Button* button = nullptr;
    controls.SelectionGlow.push_back(ChoiceButton(scene, button, "SelectController" + std::to_string(i),
                                                  controlsCard.transform(), i - 1, schemes[i - 1][0],
                                                  schemes[i - 1][1]));
    OnClick(*button, controls, [&controls, i] {
      controls.SelectController(i);
      controls::ApplyBindings(Engine::Current().input());  // the wheel scheme moves the pad's defaults
    });
  }

  // Graphics quality: each level changes shadows and render resolution.
  GameObject& graphicsCard = Card(scene, "GraphicsPanel", window.transform(), 390.0f, "GRAPHICS");
  const char* levels[][2] = {{"LOW", "shadows off \u00b7 60 % scale"},
                             {"MEDIUM", "shadows \u00b7 85 % scale"},
                             {"HIGH", "fine shadows \u00b7 full scale"}};
  for (int i = 1; i <= MainMenuGraphicsManager::kLevels; ++i) {
    Button* button = nullptr;
    graphics.SelectionGlow.push_back(ChoiceButton(scene, button, "SelectGraphicsQuality" + std::to_string(i),
                                                  graphicsCard.transform(), i - 1, levels[i - 1][0], levels[i - 1][1]));
    OnClick(*button, graphics, [&graphics, i] { graphics.SelectGraphicsQuality(i); });
  }
  // Over the settings, inside their dialog (which would otherwise switch its
  // buttons off), built last so it draws and takes touches on top.
  Button& closeControls = BuildControlsPage(scene, panel.transform(), keys);
  return {&close, &closeControls};
}

// Returns the dialog's stay button.
Button& BuildExitMenu(Scene& scene, Transform& canvas, Button& opener, MainMenu& menu) {
  GameObject& dialog = ModalLayer(scene, "ExitMenu", canvas);
  dialog.AddComponent<ModalDialog>();
  ShowOnClick(opener, dialog, true);
  GameObject& window = Box(scene, "Window", dialog.transform(), a::kCenter, {0.0f, 0.0f}, {680.0f, 340.0f});
  AddImage(window, p::kWindow, 32.0f, true);
  Label(scene, "Question", window.transform(), a::kTop, {0.0f, 40.0f}, {600.0f, 70.0f}, "Leave Rotorbus?", 48.0f,
        p::kText, TextAlignment::MiddleCenter, true);
  Label(scene, "Detail", window.transform(), a::kTop, {0.0f, 112.0f}, {600.0f, 40.0f},
        "Your cash and levels are saved.", 26.0f, p::kSoftText);
  Button& quit = ChunkyButton(scene, "ExitGameButton", window.transform(), a::kBottom, {-150.0f, -36.0f},
                              {260.0f, 104.0f}, p::kRed, "QUIT", 40.0f);
  OnClick(quit, menu, [&menu] { menu.ExitGameButton(); });
  Button& stay = ChunkyButton(scene, "CloseExitMenu", window.transform(), a::kBottom, {150.0f, -36.0f},
                              {260.0f, 104.0f}, p::kTeal, "STAY", 40.0f);
  OnClick(stay, menu, [&menu] { menu.CloseExitMenu(); });
  stay.firstFocus = true;  // a stray Return keeps the player in the game
  ShowOnClick(stay, dialog, false);
  return stay;
}

}  // namespace

void BuildMainMenu(Scene& scene) {
  scene.CreateObject("AnalyticsInitializer").AddComponent<AnalyticsInitializer>();

  GameObject& menuObject = scene.CreateObject("MainMenu");
  MainMenu& menu = menuObject.AddComponent<MainMenu>();
  MainMenuAudioManager& audio = scene.CreateObject("AudioManager").AddComponent<MainMenuAudioManager>();
  MainMenuControlsManager& controls = scene.CreateObject("ControlsManager").AddComponent<MainMenuControlsManager>();
  MainMenuGraphicsManager& graphics = scene.CreateObject("GraphicsManager").AddComponent<MainMenuGraphicsManager>();

  menu.SFXPlayer = ClickSource(scene, "SFXPlayer");
  menu.ClickSound = sounds::Get("Click");
  audio.MainMenuBGM = MusicPlayer(scene, "MainMenuBGM", nullptr);

  GameObject& canvasObject = ScreenCanvas(scene);
  Transform& canvas = canvasObject.transform();

  Label(scene, "Logo", canvas, a::kTop, {0.0f, 92.0f}, {800.0f, 130.0f}, "ROTORBUS", 110.0f, p::kText,
        TextAlignment::MiddleCenter, true);
  Label(scene, "Tagline", canvas, a::kTop, {0.0f, 222.0f}, {1000.0f, 44.0f}, "Drive it. Fly it. Save the city.", 32.0f,
        p::kGold, TextAlignment::MiddleCenter, true);
  menu.CashBoxText = CashBoxWidget(scene, canvas);

  Button& play = ChunkyButton(scene, "PlayButton", canvas, a::kCenter, {0.0f, 64.0f}, {440.0f, 140.0f}, p::kOrange,
                              "PLAY", 68.0f);
  OnClick(play, menu, [&menu] { menu.PlayButton(); });
  play.firstFocus = true;
  play.gameObject().AddComponent<Pulse>();
  // The shop beside PLAY: suits first, then the buses.
  Button& shop = ChunkyButton(scene, "ShopButton", canvas, a::kCenter, {390.0f, 64.0f}, {220.0f, 120.0f},
                              {0.26f, 0.70f, 0.30f, 1.0f}, "SHOP", 46.0f);
  OnClick(shop, menu, [&menu] { menu.ShopButton(); });

  // The bottom row: settings, the two store pages and the exit dialog.
  const Vec2 rowButton{236.0f, 96.0f};
  auto rowX = [](int i) { return -381.0f + i * 254.0f; };
  Button& settings = ChunkyButton(scene, "SettingsButton", canvas, a::kBottom, {rowX(0), -44.0f}, rowButton, p::kBlue,
                                  "SETTINGS", 30.0f);
  Button& more = ChunkyButton(scene, "MoreGamesButton", canvas, a::kBottom, {rowX(1), -44.0f}, rowButton, p::kPurple,
                              "MORE GAMES", 30.0f);
  OnClick(more, menu, [&menu] { menu.MoreGamesButton(); });
  Button& rate = ChunkyButton(scene, "RateUsButton", canvas, a::kBottom, {rowX(2), -44.0f}, rowButton, p::kTeal,
                              "RATE US", 30.0f);
  OnClick(rate, menu, [&menu] { menu.RateUsButton(); });
  Button& exit = ChunkyButton(scene, "ExitButton", canvas, a::kBottom, {rowX(3), -44.0f}, rowButton, p::kRed, "EXIT",
                              30.0f);

  SettingsButtons closers = BuildSettingsPanel(scene, canvas, settings, audio, controls, graphics);
  Button& stay = BuildExitMenu(scene, canvas, exit, menu);

  Image* fill = nullptr;
  menu.LoadingDialog = LoadingDialog(scene, "LoadingDialog", canvas, &fill);
  menu.LoadingImage = fill;
  // The back key closes an open panel, or else asks whether to leave.
  BackKey(scene, menu.LoadingDialog, {closers.closeControls, closers.close, &stay, &exit});
}

void BuildModeSelection(Scene& scene) {
  ModeSelection& modes = scene.CreateObject("ModeSelection").AddComponent<ModeSelection>();
  CashBox& cash = scene.CreateObject("CashBoxManager").AddComponent<CashBox>();
  GatedMenuMusic(scene);

  GameObject& canvasObject = ScreenCanvas(scene);
  Transform& canvas = canvasObject.transform();
  ScreenTitle(scene, canvas, "SELECT MODE");
  cash.CashBoxText = CashBoxWidget(scene, canvas);
  Button& back = BackButton(scene, "BackFromModes", canvas);
  OnClick(back, modes, [&modes] { modes.BackFromModes(); });

  struct ModeCard {
    int mode;
    const char* title;
    const char* detail;
    Color color;
    float x;
  };
  const ModeCard cards[] = {
      {1, "CAREER", "50 missions. Win one to unlock the next and earn cash.", p::kBlue, -280.0f},
      {2, "FREE MODE", "Endless enemy waves, 4000 health and no clock. How long can you last?", p::kPurple, 280.0f},
  };
  for (const ModeCard& card : cards) {
    Button& button = ChunkyButton(scene, "SelectMode" + std::to_string(card.mode), canvas, a::kCenter, {card.x, 50.0f},
                                  {500.0f, 400.0f}, card.color, "", 0.0f);
    Transform& t = button.transform();
    Label(scene, "Label", t, a::kTop, {0.0f, 70.0f}, {460.0f, 90.0f}, card.title, 64.0f, p::kText,
          TextAlignment::MiddleCenter, true);
    Label(scene, "Detail", t, a::kTop, {0.0f, 180.0f}, {420.0f, 110.0f}, card.detail, 28.0f, p::kText);
    GameObject& go = Box(scene, "Go", t, a::kBottom, {0.0f, -40.0f}, {260.0f, 60.0f});
    AddImage(go, Darker(card.color, 0.5f), 30.0f);
    Label(scene, "Label", go.transform(), a::kCenter, {0.0f, 0.0f}, {260.0f, 60.0f}, "START", 30.0f, p::kGold);
    int mode = card.mode;
    OnClick(button, modes, [&modes, mode] { modes.SelectMode(mode); });
    button.firstFocus = mode == 1;
  }

  modes.LoadingDialog = LoadingDialog(scene, "LoadingDialog", canvas, nullptr);
  BackKey(scene, modes.LoadingDialog, {&back});
}

void BuildLevelSelection(Scene& scene) {
  LevelSelection& levels = scene.CreateObject("LevelSelection").AddComponent<LevelSelection>();
  CashBox& cash = scene.CreateObject("CashBoxManager").AddComponent<CashBox>();
  levels.AudioPlayer = ClickSource(scene, "AudioPlayer");
  levels.ClickSound = sounds::Get("Click");
  GatedMenuMusic(scene);

  GameObject& canvasObject = ScreenCanvas(scene);
  Transform& canvas = canvasObject.transform();
  ScreenTitle(scene, canvas, "SELECT LEVEL");
  cash.CashBoxText = CashBoxWidget(scene, canvas);
  Button& back = BackButton(scene, "BackButtonMain", canvas);
  OnClick(back, levels, [&levels] { levels.BackButtonMain(); });

  // Ten columns of five rows; big enough for a thumb on a phone.
  constexpr int kColumns = 10;
  constexpr float kCell = 92.0f, kGap = 14.0f;
  constexpr int kRows = (kLevelButtonCount + kColumns - 1) / kColumns;
  const Vec2 gridSize{kColumns * kCell + (kColumns - 1) * kGap, kRows * kCell + (kRows - 1) * kGap};
  GameObject& grid = Box(scene, "LevelGrid", canvas, a::kCenter, {0.0f, 44.0f}, gridSize);
  // Buttons past the levels the game ships stay locked whatever the store
  // says (winning the last level stores one past it), so none leads to a
  // mission that cannot start. A level file that does not load leaves every
  // button to the store: the mission screen then says what is wrong.
  const int shipped = ShippedLevelCount();
  const int playable = shipped > 0 ? std::min(shipped, kLevelButtonCount) : kLevelButtonCount;
  for (int level = 1; level <= kLevelButtonCount; ++level) {
    int column = (level - 1) % kColumns, row = (level - 1) / kColumns;
    Vec2 at{column * (kCell + kGap), row * (kCell + kGap)};
    // Built locked: button off, caption off, both lock marks showing. The
    // screen unlocks the levels the player has reached.
    Button& button = ChunkyButton(scene, "TaskButtonPress" + std::to_string(level), grid.transform(), a::kTopLeft, at,
                                  {kCell, kCell}, p::kBlue, "", 0.0f);
    Transform& t = button.transform();  // child 0: the face
    Text& caption = Label(scene, "Caption", t, a::kTop, {0.0f, 0.0f}, {kCell, kCell - 8.0f}, std::to_string(level),
                          44.0f, p::kText);
    caption.SetEnabled(false);
    GameObject& shade = Fill(scene, "LockShade", t);
    AddImage(shade, {0.02f, 0.04f, 0.10f, 0.55f}, kCell * 0.22f);
    GameObject& lock = Box(scene, "Lock", t, a::kCenter, {0.0f, -4.0f}, {54.0f, 54.0f});
    AddImage(lock, {0.85f, 0.90f, 1.0f, 0.95f}).texture = menu_art::Padlock();
    // Up to three gold marks along the bottom edge, lit by what the level earned.
    GameObject& marks = Box(scene, "Marks", t, a::kBottom, {0.0f, 6.0f}, {66.0f, 18.0f});
    for (int m = 0; m < 3; ++m) {
      GameObject& mark = Box(scene, "Mark" + std::to_string(m + 1), marks.transform(), a::kTopLeft, {m * 24.0f, 0.0f},
                             {18.0f, 18.0f});
      Image& disc = AddImage(mark, {1.0f, 0.82f, 0.2f, 1.0f});
      disc.texture = kCircleTexture;
      disc.SetEnabled(false);
    }
    marks.AddComponent<LevelAccomplishment>().AccomplishmentChecker = LevelAccomplishmentKey(level);
    button.SetEnabled(false);
    // The focus starts on the newest level the player can play.
    button.firstFocus = level == std::clamp(Prefs::GetInt(pref::kLevelsUnlocked), 1, playable);
    if (level > playable) continue;
    levels.LevelButtons.push_back(Ref<GameObject>(button.gameObject()));
    OnClick(button, levels, [&levels, level] { levels.TaskButtonPress(level); });
  }

  // With every level won, the hint says so; "more to come" only while the
  // file ships fewer levels than the screen has buttons.
  bool allWon = Prefs::GetInt(pref::kLevelsUnlocked) > playable;
  const char* hint = !allWon                        ? "Win a level to unlock the next one."
                     : playable < kLevelButtonCount ? "Every level won! More are on the way."
                                                    : "Every level won! The city is safe.";
  Label(scene, "Hint", canvas, a::kBottom, {0.0f, -10.0f}, {900.0f, 30.0f}, hint, 22.0f, p::kSoftText);

  Image* fill = nullptr;
  levels.LoadingDialog = LoadingDialog(scene, "LoadingDialog", canvas, &fill);
  levels.LoadingImage = fill;
  BackKey(scene, levels.LoadingDialog, {&back});
}

}  // namespace rb
