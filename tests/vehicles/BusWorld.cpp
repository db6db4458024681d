/*
 * Builds a flat scene around the bus prefab and drives it in frames of a fixed length, so that
 * tests can name exact moments. The constructor stores the preferences, loads the scene and runs
 * two frames; after that the tests move time with the frame helpers and act through buttons, axes
 * or fingers. Finger calls run a frame of their own, while Click takes effect without one. Lookups
 * start from the scene's roots and throw with the path when they find nothing.
 */
#include "BusWorld.h"

#include <stdexcept>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "scenes/prefabs/BusPrefab.h"

namespace rb::test {

BusWorld::BusWorld(BusWorldOptions options) {
  engine.input().SetScreenSize({1280.0f, 720.0f});
  Prefs::Install(MakeMemoryPrefStore());
  // Stored before the scene is built, so the prefab and the first frames already find the test's
  // choices.
  Prefs::SetInt("BGMPlayerActive", options.music);
  Prefs::SetInt("CurrentBus", options.currentBus);
  scene_ = &engine.scenes().LoadImmediately("BusTest", [&](Scene& s) {
    if (options.weapons) BuildWeaponServices(s);
    GameObject& ground = s.CreateObject("Ground");
    // The box is 2 high and centred at -1, which puts its top at y = 0; the default start of 0.3
    // lets the bus drop onto it.
    ground.transform().SetPosition(Vec3(0.0f, -1.0f, 0.0f));
    ground.AddComponent<BoxCollider>().SetSize(Vec3(600.0f, 2.0f, 600.0f));
    GameObject& music = s.CreateObject("Music");
    music.AddComponent<AudioSource>().loop = true;
    music.SetActive(options.music == 1);
    GameObject& bus = BuildBusPrefab(s, &music);
    bus.transform().SetPosition(options.start);
    bus_ = bus.GetComponent<FlyingBusFunctions>();
  });
  Frames(2);  // Start runs: the wings fold away, the flying sound is taken
}

GameObject& BusWorld::Get(std::string_view path) const {
  size_t slash = path.find('/');
  // "BusPlayer/Body/LeftWing" splits into the root "BusPlayer" and the rest "Body/LeftWing".
  // Without a slash the whole path is the root's name.
  std::string_view first = path.substr(0, slash);
  for (GameObject* root : scene_->roots()) {
    if (root->name() != first) continue;
    if (slash == std::string_view::npos) return *root;
    // If this root lacks the child, the search goes on, as another root may bear the same name.
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return t->gameObject();
  }
  throw std::runtime_error("no object " + std::string(path));
}

float BusWorld::now() const { return Time::time(); }

void BusWorld::Until(float since, float t) {
  while (Time::time() - since < t - 1e-4f) engine.Frame(kFrame);
}

Vec2 BusWorld::ScreenCentre(std::string_view path) {
  UiFrameLayout layout;
  UiView view;
  view.screenSize = engine.input().screenSize();
  // The canvases are laid out afresh here, so the answer fits the scene as it is now, without
  // waiting for a frame.
  LayOutCanvases(*scene_, view, layout);
  Rect r;
  if (!layout.ScreenRectOf(Get(path), r)) throw std::runtime_error(std::string(path) + " is not on screen");
  return r.center();
}

void BusWorld::FingerDown(int finger, Vec2 at) {
  // The event is queued before the frame runs, so that frame is the one that handles it.
  engine.input().PointerDown(finger, at);
  Frames(1);
}

void BusWorld::FingerMove(int finger, Vec2 to) {
  engine.input().PointerMove(finger, to);
  Frames(1);
}

void BusWorld::FingerUp(int finger, Vec2 at) {
  engine.input().PointerUp(finger, at);
  Frames(1);
}

void BusWorld::Click(std::string_view button) {
  Component<Button>(std::string("BusControls/") + std::string(button)).Click();
}

}  // namespace rb::test
