/*
 * Lets a test watch animation events and put clips and transition conditions together in a line.
 * An EventLog sits on the animated object and hears what its player sends while the engine runs;
 * the test then reads the entries or counts them by name. Entries stay until a test clears them,
 * so counts add up over several steps.
 */
#pragma once
// Pieces shared by the animation tests: a receiver that notes every event with
// the game time it arrived at, and clip builders.

#include <string>
#include <vector>

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace rb::animtest {

class EventLog : public Component, public AnimationEventReceiver {
 public:
  struct Entry {
    std::string function;
    double time;
  };
  std::vector<Entry> entries;
  std::function<void(std::string_view)> onEvent;

  void OnAnimationEvent(std::string_view function) override {
    entries.push_back({std::string(function), Engine::Current().clock().time});
    // Called after the entry is stored, so an event whose handler changes state or destroys the
    // object is still counted.
    if (onEvent) onEvent(function);
  }
  int Count(std::string_view function) const {
    int n = 0;
    for (const auto& e : entries) n += e.function == function;
    return n;
  }
};

inline std::shared_ptr<AnimationClip> Clip(std::string name, float length, WrapMode wrap) {
  return std::make_shared<AnimationClip>(std::move(name), length, wrap);
}

inline AnimatorCondition If(std::string p) { return {AnimatorCondition::Mode::If, std::move(p), 0.0f}; }
inline AnimatorCondition IfNot(std::string p) { return {AnimatorCondition::Mode::IfNot, std::move(p), 0.0f}; }
inline AnimatorCondition Greater(std::string p, float v) { return {AnimatorCondition::Mode::Greater, std::move(p), v}; }
inline AnimatorCondition Less(std::string p, float v) { return {AnimatorCondition::Mode::Less, std::move(p), v}; }

}  // namespace rb::animtest
