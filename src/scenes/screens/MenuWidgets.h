#pragma once
// Building blocks the front-end scene builders lay their screens out with, in
// canvas units of the 1280x720 reference, on top of the shared screen helpers
// (ScreenBuilder.h): a full-screen canvas with the city
// backdrop, panels, labels with a drop shadow, chunky buttons with a darker
// rim below the face (big touch targets, a pressed look), check-box rows for
// switches, the cash box and the loading dialog.

#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/UiTypes.h"

namespace rb {

class Button;
class Image;
class Text;
class Toggle;
class RectTransform;

namespace menu_ui {

namespace palette {
inline constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kSoftText{0.78f, 0.86f, 0.96f, 1.0f};
inline constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr Color kWindow{0.07f, 0.12f, 0.22f, 1.0f};
inline constexpr Color kCard{0.11f, 0.19f, 0.33f, 1.0f};
inline constexpr Color kRow{0.17f, 0.27f, 0.44f, 1.0f};
inline constexpr Color kDim{0.0f, 0.02f, 0.06f, 0.72f};
inline constexpr Color kOrange{1.0f, 0.55f, 0.12f, 1.0f};
inline constexpr Color kBlue{0.16f, 0.52f, 0.93f, 1.0f};
inline constexpr Color kTeal{0.10f, 0.70f, 0.62f, 1.0f};
inline constexpr Color kPurple{0.52f, 0.33f, 0.88f, 1.0f};
inline constexpr Color kRed{0.88f, 0.24f, 0.24f, 1.0f};
inline constexpr Color kSlate{0.26f, 0.34f, 0.48f, 1.0f};
inline constexpr Color kGold{1.0f, 0.82f, 0.26f, 1.0f};
inline constexpr Color kGlow{0.45f, 0.95f, 1.0f, 0.38f};
}  // namespace palette

// Anchor points for RectTransform::Place.
namespace anchor {
inline constexpr Vec2 kTopLeft{0.0f, 0.0f}, kTop{0.5f, 0.0f}, kTopRight{1.0f, 0.0f};
inline constexpr Vec2 kCenter{0.5f, 0.5f};
inline constexpr Vec2 kBottom{0.5f, 1.0f};
}  // namespace anchor

// A darker shade of c for rims and shadows.
Color Darker(Color c, float amount = 0.35f);

// An object with a RectTransform placed at an anchor of its parent.
GameObject& Box(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size);
// An object with a RectTransform that fills its parent.
GameObject& Fill(Scene& scene, const std::string& name, Transform& parent);

// The screen canvas: fills the screen, keeps the reference layout on screen
// (ScreenFit), draws the backdrop first.
GameObject& ScreenCanvas(Scene& scene);

// A plain image on an object; decorative images let touches through.
Image& AddImage(GameObject& go, Color color, float cornerRadius = 0.0f, bool takesTouches = false);

// A label filling its object (light text carries the screens' soft shadow),
// with a deeper drop shadow for titles.
Text& Label(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, float fontSize, Color color = palette::kText,
            TextAlignment alignment = TextAlignment::MiddleCenter, bool shadow = false);

// A push button: the object holds the Button and the dark rim image; child 0
// "Face" is the bright face the pressed and disabled looks tint, child 1 the
// caption "Label" (omitted when caption is empty).
Button& ChunkyButton(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                     Color color, const std::string& caption, float fontSize);

// A switch row: the whole row is the toggle's touch area; a label on the left
// and a check box on the right whose tick is the toggle's graphic. Starts off.
Toggle& SwitchRow(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                  const std::string& caption);

// The cash box: a dark pill with the coin and the balance label, which it
// returns (named "CashBoxText").
Text& CashBoxWidget(Scene& scene, Transform& parent);

// Each click of the button shows (or hides) the target, while both exist.
void ShowOnClick(Button& button, GameObject& target, bool shown);

// A dimming layer over the whole screen that takes every touch, so nothing
// behind a dialog reacts; inactive when built.
GameObject& ModalLayer(Scene& scene, const std::string& name, Transform& canvas);

// The loading dialog, inactive when built. With a fill bar, its filled image
// ("LoadingImage") is returned through fill.
GameObject& LoadingDialog(Scene& scene, const std::string& name, Transform& canvas, Image** fill);

// A screen title at the top centre.
Text& ScreenTitle(Scene& scene, Transform& canvas, const std::string& title);

}  // namespace menu_ui
}  // namespace rb
