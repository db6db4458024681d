/*
 * Builds a menu scene on a real engine and drives it the way a player would. The constructor fills
 * the build list, Open loads one scene from it, and Tap, PressBack and RunUntilScene then advance
 * the engine frame by frame. Object lookups go to the scene active at that moment, so Open has to
 * come before Find, Tap or Click. Preferences, analytics, audio and render settings are shared by
 * the whole process, which is why FreshState resets them for each world.
 */
#include "MenuWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioRecord.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Device.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDrawListBuilder.h"
#include "platform/ui/UiRecord.h"
#include "scenes/BuildList.h"
#include "scenes/screens/MenuScenes.h"

namespace rb::test {

// MenuWorld declares its FreshState ahead of the engine, so these resets are done before the
// engine is constructed.
FreshState::FreshState() {
  Prefs::Install(MakeMemoryPrefStore());
  Analytics::Install(MakeMemoryAnalyticsSink());
  AudioDevice::SetBackend(AudioBackend::Null);
  AudioRecord::Clear();
  UiRecord::Get().Clear();
  AudioListener::SetVolume(1.0f);
  Device::ClearQuit();
  Device::SetOpensURLsOnDesktop(false);
  RenderSettings::current().Reset();
}

MenuWorld::MenuWorld(const Builders& replace) {
  std::vector<SceneDefinition> list = MakeBuildList();
  // The front-end builders, whether or not the build list has plugged them in yet.
  for (SceneDefinition& def : list) {
    if (def.name == "MainMenu") def.build = BuildMainMenu;
    if (def.name == "ModeSelection") def.build = BuildModeSelection;
    if (def.name == "LevelSelection") def.build = BuildLevelSelection;
    // Replacements come last, so a test's own builder wins over the front-end ones set just above.
    if (auto it = replace.find(def.name); it != replace.end()) def.build = it->second;
  }
  engine.scenes().SetBuildList(std::move(list));
  engine.input().SetScreenSize({1280.0f, 720.0f});
  Time::SetTimeScale(1.0f);
}

void MenuWorld::Open(std::string_view sceneName) {
  int index = engine.scenes().IndexOf(sceneName);
  if (index < 0) throw std::runtime_error("no scene " + std::string(sceneName));
  engine.scenes().LoadImmediately(index);
}

std::string MenuWorld::sceneName() const { return engine.activeScene() ? engine.activeScene()->name() : std::string(); }

GameObject& MenuWorld::Find(std::string_view key) const {
  for (const auto& go : scene().objects()) {
    if (go->destroyed()) continue;
    std::string path = go->path();
    if (go->name() == key || path == key) return *go;
    // The size check keeps the index of the preceding character from going below zero. The slash
    // makes the key match whole path parts: "Panel/SelectController2" does not find
    // "ControlsPanel/SelectController2".
    if (path.size() > key.size() && path.compare(path.size() - key.size(), key.size(), key) == 0 &&
        path[path.size() - key.size() - 1] == '/')
      return *go;
  }
  throw std::runtime_error("no object " + std::string(key) + " in " + scene().name());
}

void MenuWorld::Tap(std::string_view key) {
  GameObject& target = Find(key);
  UiFrameLayout layout;
  UiView view;
  view.screenSize = engine.input().screenSize();
  // The layout is worked out anew for every tap, at the input's own screen size, so the point hit
  // matches where the widget is now.
  LayOutCanvases(scene(), view, layout);
  Rect r;
  if (!layout.ScreenRectOf(target, r)) {
    ADD_FAILURE() << std::string(key) << " is not on screen";
    return;
  }
  Vec2 at = r.center();
  engine.input().PointerDown(0, at);
  Frame();
  engine.input().PointerUp(0, at);
  Frame();
}

void MenuWorld::PressBack() {
  engine.input().SetButton(InputSource::Script, "Cancel", true);
  Frame();
  engine.input().SetButton(InputSource::Script, "Cancel", false);
  Frame();
}

void MenuWorld::Click(std::string_view key) {
  Selectable* s = Find(key).GetComponent<Selectable>();
  if (!s) throw std::runtime_error(std::string(key) + " is not a widget");
  s->Click();
}

bool MenuWorld::RunUntilScene(std::string_view name, int maxFrames) {
  // A load with background work (a navigation mesh) takes wall time, not
  // frames: keep going while one is under way, with a guard against a hang.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (int i = 0; sceneName() != name; ++i) {
    bool loading = engine.scenes().loading();
    // Frames spent loading also raise i, so a load that ends after maxFrames without reaching the
    // scene stops the loop at once.
    if (!loading && i >= maxFrames) break;
    if (std::chrono::steady_clock::now() > giveUp) break;
    Frame();
    if (loading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return sceneName() == name;
}

std::vector<std::string> Events() {
  std::vector<std::string> out;
  for (const ProgressionEvent& e : Analytics::sink().All()) out.push_back(e.status + " " + e.name);
  return out;
}

int ClickPlays() { return AudioRecord::Count("Click"); }

}  // namespace rb::test
