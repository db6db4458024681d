/*
 * Assembles the parts of the front-end screens by adding components to named scene objects. Box
 * and Fill make the objects through the shared screen helpers, AddImage paints them, and the
 * larger widgets stack these in parent and child layers. The builders hand back the object or
 * component that the caller goes on to configure, while the scene keeps the objects. Dialogs are
 * built inactive and shown later, for instance by a listener from ShowOnClick, and the listeners
 * hold a Ref that they test before use because a target can go away before its button does.
 */
#include "scenes/screens/MenuWidgets.h"

#include "controls/GameControls.h"
#include "platform/core/Engine.h"

#include "menus/MenuArt.h"
#include "menus/ScreenFit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/screens/ScreenBuilder.h"

namespace rb::menu_ui {

namespace {
constexpr float kRimDepth = 8.0f;  // how far the dark rim shows below a button face
}

Color Darker(Color c, float amount) {
  // Scales the colour channels by what is left after the amount and keeps alpha: with 0.45 a
  // channel of 1.0 becomes 0.55. The amount belongs between 0 and 1, as a larger one gives
  // negative channels.
  return {c.r * (1.0f - amount), c.g * (1.0f - amount), c.b * (1.0f - amount), c.a};
}

GameObject& Box(Scene& scene, const std::string& name, Transform& parent, Vec2 anchorPoint, Vec2 position, Vec2 size) {
  return screen::Group(scene, name, &parent, {anchorPoint, position, size});
}

GameObject& Fill(Scene& scene, const std::string& name, Transform& parent) {
  return screen::FullScreen(scene, name, &parent);
}

GameObject& ScreenCanvas(Scene& scene) {
  GameObject& canvas = screen::CanvasRoot(scene, "Canvas");
  canvas.AddComponent<ScreenFit>();
  // The backdrop has to be the first child, so that widgets the caller adds afterwards are drawn
  // over it.
  GameObject& backdrop = Fill(scene, "Backdrop", canvas.transform());
  AddImage(backdrop, palette::kText).texture = menu_art::Backdrop();
  return canvas;
}

Image& AddImage(GameObject& go, Color color, float cornerRadius, bool takesTouches) {
  Image& image = go.AddComponent<Image>();
  image.color = color;
  image.cornerRadius = cornerRadius;
  image.raycastTarget = takesTouches;
  return image;
}

Text& Label(Scene& scene, const std::string& name, Transform& parent, Vec2 anchorPoint, Vec2 position, Vec2 size,
            const std::string& text, float fontSize, Color color, TextAlignment alignment, bool shadow) {
  // The shared label already gives light colours a soft shadow. The branches below override that
  // choice, so they must come after this call.
  Text& t = screen::Label(scene, name, &parent, text, {anchorPoint, position, size}, fontSize, color, alignment);
  // Titles cast a deeper shadow than the soft one light text gets anyway;
  // small print on a solid card reads sharper without one.
  if (shadow) {
    t.shadowColor = palette::kShadow;
    // The drop grows with the type: a 56 unit title gets 56 * 0.06 + 1 = 4.36 units. Positive y
    // points down.
    t.shadowOffset = {0.0f, fontSize * 0.06f + 1.0f};
  } else if (fontSize < 24.0f) {
    // Sizes below 24 lose the shadow; 24 itself keeps whatever the shared label chose.
    t.shadowColor = colors::clear;
  }
  return t;
}

Button& ChunkyButton(Scene& scene, const std::string& name, Transform& parent, Vec2 anchorPoint, Vec2 position,
                     Vec2 size, Color color, const std::string& caption, float fontSize) {
  GameObject& go = Box(scene, name, parent, anchorPoint, position, size);
  // Corners take 22% of the shorter side, capped at 30: a button 100 high gets 22, and the cap
  // takes over from about 136.
  float radius = std::min(std::min(size.x, size.y) * 0.22f, 30.0f);
  // The rim takes the touches for the whole button.
  AddImage(go, Darker(color, 0.45f), radius, true);
  Button& button = go.AddComponent<Button>();

  // The face is created before the caption so that it stays child 0 and lies under the text.
  GameObject& face = scene.CreateObject("Face", &go.transform());
  auto& faceRect = face.AddComponent<RectTransform>();
  faceRect.Stretch();
  // The face is as wide as the button but kRimDepth shorter. With the pivot at the top edge (y 0)
  // the whole difference falls at the bottom, where the rim shows.
  faceRect.sizeDelta = {0.0f, -kRimDepth};
  faceRect.pivot = {0.5f, 0.0f};
  Image& faceImage = AddImage(face, color, radius);
  button.targetGraphic = Ref<Graphic>(faceImage);

  if (!caption.empty()) {
    GameObject& label = scene.CreateObject("Label", &go.transform());
    auto& labelRect = label.AddComponent<RectTransform>();
    labelRect.Stretch();
    // Same height and pivot as the face, so the text centres on the face and not on the button
    // with its rim. The 16 units of width leave 8 free on either side.
    labelRect.sizeDelta = {-16.0f, -kRimDepth};
    labelRect.pivot = {0.5f, 0.0f};
    Text& text = label.AddComponent<Text>();
    text.text = caption;
    text.fontSize = fontSize;
    text.color = palette::kText;
    text.alignment = TextAlignment::MiddleCenter;
    text.shadowColor = palette::kShadow;
    text.shadowOffset = {0.0f, 2.0f};
  }
  return button;
}

Toggle& SwitchRow(Scene& scene, const std::string& name, Transform& parent, Vec2 anchorPoint, Vec2 position, Vec2 size,
                  const std::string& caption) {
  GameObject& row = Box(scene, name, parent, anchorPoint, position, size);
  AddImage(row, palette::kRow, 18.0f, true);
  Toggle& toggle = row.AddComponent<Toggle>();
  Label(scene, "Label", row.transform(), {0.0f, 0.5f}, {28.0f, 0.0f}, {size.x - 140.0f, size.y}, caption, 34.0f,
        palette::kText, TextAlignment::MiddleLeft);
  // The box is 14 units clear of the row's top and bottom: a row 84 high gets a box of 56. A row
  // must be higher than 28 to have a box at all.
  float boxSide = size.y - 28.0f;
  GameObject& box = Box(scene, "Box", row.transform(), {1.0f, 0.5f}, {-20.0f, 0.0f}, {boxSide, boxSide});
  // With the pivot on the right edge, the -20 offset is the gap between box and row, whatever the
  // box's size.
  box.GetComponent<RectTransform>()->pivot = {1.0f, 0.5f};
  AddImage(box, palette::kSlate, 12.0f);
  GameObject& checkmark = Fill(scene, "Checkmark", box.transform());
  Image& fill = AddImage(checkmark, palette::kTeal, 12.0f);
  GameObject& tick = Fill(scene, "Tick", checkmark.transform());
  AddImage(tick, palette::kText).texture = menu_art::Tick();
  // The green fill is the on look; the tick rides on it.
  toggle.graphic = Ref<Graphic>(fill);
  // Sets the state without calling listeners, so the fill and the tick are hidden by hand below to
  // match. All three must agree, or the row would look on while it is off.
  toggle.SetIsOnWithoutNotify(false);
  fill.SetEnabled(false);
  tick.SetActive(false);
  // The tick follows the fill: on exactly while the toggle is on.
  toggle.onValueChanged.AddListener(toggle, [tickRef = Ref<GameObject>(tick)](bool on) {
    // The tick is an object of its own, and disabling the fill's image does not deactivate it,
    // hence this separate switch.
    if (tickRef) tickRef->SetActive(on);
  });
  return toggle;
}

Text& CashBoxWidget(Scene& scene, Transform& parent) {
  // Wide enough for the most cash there can be (eight digits).
  GameObject& box = Box(scene, "CashBox", parent, anchor::kTopRight, {-36.0f, 36.0f}, {320.0f, 84.0f});
  // A radius of 42 is half the height of 84, which rounds the ends into half circles.
  AddImage(box, {0.02f, 0.05f, 0.12f, 0.78f}, 42.0f);
  // The widths are a tight fit: margin 14, coin 60, text 230 and margin 14 add up to 318 of the
  // 320 units. Widening one means widening the box.
  GameObject& coin = Box(scene, "Coin", box.transform(), {0.0f, 0.5f}, {14.0f, 0.0f}, {60.0f, 60.0f});
  coin.GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
  AddImage(coin, palette::kText).texture = menu_art::Coin();
  // The balance sits centred in the space right of the coin.
  return Label(scene, "CashBoxText", box.transform(), {1.0f, 0.5f}, {-14.0f, 0.0f}, {230.0f, 70.0f}, "0", 42.0f,
               palette::kGold, TextAlignment::MiddleCenter);
}

void ShowOnClick(Button& button, GameObject& target, bool shown) {
  // The target and the flag are captured by value. Calling this again for the same button adds
  // another listener, so one click can hide one object and show another.
  button.onClick.AddListener(button, [ref = Ref<GameObject>(target), shown] {
    if (ref) ref->SetActive(shown);
  });
}

GameObject& ModalLayer(Scene& scene, const std::string& name, Transform& canvas) {
  GameObject& layer = Fill(scene, name, canvas);
  AddImage(layer, palette::kDim, 0.0f, true);
  layer.SetActive(false);
  return layer;
}

GameObject& LoadingDialog(Scene& scene, const std::string& name, Transform& canvas, Image** fill) {
  GameObject& dialog = ModalLayer(scene, name, canvas);
  // Nearly opaque in place of the usual dim, so the screen behind all but disappears. This relies
  // on ModalLayer having put an Image on the layer.
  dialog.GetComponent<Image>()->color = {0.01f, 0.03f, 0.08f, 0.96f};
  Label(scene, "LoadingText", dialog.transform(), anchor::kCenter, {0.0f, -60.0f}, {800.0f, 90.0f}, "LOADING", 64.0f,
        palette::kText, TextAlignment::MiddleCenter, true);
  // The out pointer also picks the variant: null builds the dialog with a plain hint and no bar.
  if (fill) {
    GameObject& track = Box(scene, "LoadingBar", dialog.transform(), anchor::kCenter, {0.0f, 40.0f}, {640.0f, 36.0f});
    AddImage(track, palette::kSlate, 0.0f);
    // 628 by 24 inside 640 by 36 leaves a border of 6 units of track on all sides.
    GameObject& bar = Box(scene, "LoadingImage", track.transform(), anchor::kCenter, {0.0f, 0.0f}, {628.0f, 24.0f});
    Image& image = AddImage(bar, palette::kOrange);
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    // Starts empty; the bar moves when the caller raises this through the pointer it gets back.
    // The image belongs to the dialog, so the pointer must not outlive it.
    image.fillAmount = 0.0f;
    *fill = &image;
    // The control name is written into the text once, for the kind of device used last when the
    // dialog is built. A later change of device does not alter the tip.
    Label(scene, "LoadingTip", dialog.transform(), anchor::kCenter, {0.0f, 120.0f}, {900.0f, 44.0f},
          controls::FillControlNames("Tip: tap an enemy, or press {Gunner}, and the gunner shoots it.",
                                     Engine::Current().input().lastUsed() == InputKind::Gamepad),
          26.0f, palette::kSoftText);
  } else {
    Label(scene, "LoadingHint", dialog.transform(), anchor::kCenter, {0.0f, 40.0f}, {800.0f, 50.0f}, "Get ready...",
          30.0f, palette::kSoftText);
  }
  return dialog;
}

Text& ScreenTitle(Scene& scene, Transform& canvas, const std::string& title) {
  return Label(scene, "Title", canvas, anchor::kTop, {0.0f, 36.0f}, {700.0f, 84.0f}, title, 56.0f, palette::kText,
               TextAlignment::MiddleCenter, true);
}

}  // namespace rb::menu_ui
