/*
 * Creates the basic UI objects that the screen builders combine. Group and FullScreen make an
 * object with a rectangle, either placed or stretched over its parent, and the panels, labels,
 * buttons and bars add their components on top of one of these. The results are references to what
 * the scene holds, so callers can adjust them further.
 */
#include "scenes/screens/ScreenBuilder.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rb::screen {

RectTransform& PlaceObject(GameObject& object, const Place& place) {
  // An existing rectangle is reused, so calling this again on the same object moves it and adds no
  // second component.
  RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) rect = &object.AddComponent<RectTransform>();
  rect->Place(place.anchor, place.position, place.size);
  return *rect;
}

GameObject& CanvasRoot(Scene& scene, const std::string& name, int sortingOrder) {
  GameObject& root = scene.CreateObject(name);
  root.AddComponent<RectTransform>().Stretch();
  root.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return root;
}

GameObject& Group(Scene& scene, const std::string& name, Transform* parent, const Place& place) {
  GameObject& go = scene.CreateObject(name, parent);
  PlaceObject(go, place);
  return go;
}

GameObject& FullScreen(Scene& scene, const std::string& name, Transform* parent) {
  GameObject& go = scene.CreateObject(name, parent);
  go.AddComponent<RectTransform>().Stretch();
  return go;
}

Image& Panel(Scene& scene, const std::string& name, Transform* parent, const Place& place, Color color) {
  GameObject& go = Group(scene, name, parent, place);
  Image& image = go.AddComponent<Image>();
  image.color = color;
  image.cornerRadius = 14.0f;
  return image;
}

Image& FullScreenPanel(Scene& scene, const std::string& name, Transform* parent, Color color) {
  GameObject& go = FullScreen(scene, name, parent);
  Image& image = go.AddComponent<Image>();
  image.color = color;
  return image;
}

Text& Label(Scene& scene, const std::string& name, Transform* parent, const std::string& text, const Place& place,
            float fontSize, Color color, TextAlignment alignment) {
  GameObject& go = Group(scene, name, parent, place);
  Text& label = go.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  // Light is judged by the sum of the channels: kTextLight gives 3.0 and gets the shadow,
  // kTextDark gives 0.23 and does not.
  label.alignment = alignment;
  // Light text gets a soft shadow so it reads over the 3D view as well.
  if (color.r + color.g + color.b > 1.5f) label.shadowColor = Color(0.0f, 0.0f, 0.0f, 0.6f);
  return label;
}

Button& MakeButton(Scene& scene, const std::string& name, Transform* parent, const std::string& caption,
                   const Place& place, Object& owner, std::function<void()> onClick, Color color) {
  GameObject& go = Group(scene, name, parent, place);
  Image& face = go.AddComponent<Image>();
  face.color = color;
  face.cornerRadius = 18.0f;
  Button& button = go.AddComponent<Button>();
  // The listener is tied to the owner and not to the button, so what the callback captures should
  // live at least as long as the owner.
  button.onClick.AddListener(owner, std::move(onClick));
  // The caption's rectangle is as large as the button and centred on it. Wrapping is turned off
  // below, so a long caption stays on one line.
  Text& text = Label(scene, "Caption", &go.transform(), caption, {kCenter, {0.0f, 0.0f}, place.size}, 30.0f, kTextDark);
  text.wrap = false;
  return button;
}

Slider& Bar(Scene& scene, const std::string& name, Transform* parent, const Place& place, Color fill) {
  GameObject& go = Group(scene, name, parent, place);
  Slider& slider = go.AddComponent<Slider>();
  slider.interactable = false;
  slider.fillColor = fill;
  // Half the height makes the ends round: a bar 24 high gets a radius of 12.
  slider.cornerRadius = place.size.y * 0.5f;
  return slider;
}

}  // namespace rb::screen
