/*
 * Plays clips on an object through named states, each with its own time, speed, weight and wrap
 * mode. Play enables one state and disables the others. LateUpdate then passes the frame time to
 * Advance, which moves the enabled states on, adds their poses to a shared buffer, dispatches the
 * events passed on the way and applies the result at the end.
 */
#include "platform/animation/Animation.h"

#include <algorithm>
#include <stdexcept>

#include "platform/animation/ClipPlayback.h"
#include "platform/core/Engine.h"

namespace rb {

struct Animation::Impl {
  PoseBuffer pose;
  std::vector<std::pair<std::string, float>> values;
  // A frame's working lists, kept for their room.
  std::vector<AnimationState*> playing;
  std::vector<const AnimationEvent*> events;
};

AnimationState::AnimationState(std::string name, AnimationClipPtr clip)
    : wrapMode(clip ? clip->wrapMode : WrapMode::Once), name_(std::move(name)), clip_(std::move(clip)) {}

Animation::Animation() : impl_(std::make_unique<Impl>()) {}
Animation::~Animation() = default;

void Animation::AddClip(AnimationClipPtr c, std::string name) {
  if (!c) return;
  if (name.empty()) name = c->name;
  for (auto& s : states_)
    if (s->name() == name) {
      // A fresh state replaces the old one, so pointers from GetState for this name are no longer
      // valid and its playback progress is gone.
      s = std::make_unique<AnimationState>(name, std::move(c));
      return;
    }
  states_.push_back(std::make_unique<AnimationState>(std::move(name), std::move(c)));
}

void Animation::AddDefaultClip() {
  if (!clip) return;
  // Compared by clip, not by name, so a default clip already added under another name is not added
  // twice.
  for (auto& s : states_)
    if (s->clip() == clip) return;
  AddClip(clip);
}

AnimationState* Animation::GetState(std::string_view name) {
  AddDefaultClip();
  for (auto& s : states_)
    if (s->name() == name) return s.get();
  return nullptr;
}

AnimationState& Animation::operator[](std::string_view name) {
  if (AnimationState* s = GetState(name)) return *s;
  throw std::out_of_range("no animation clip named \"" + std::string(name) + "\"");
}

bool Animation::Play(std::string_view name) {
  // Recorded before the lookup, so calls with an unknown name are kept as well.
  playCalls_.emplace_back(name);
  AnimationState* target = GetState(name);
  if (!target) return false;
  // The states switched off here keep their time and resume from it when played again; Stop is
  // what rewinds.
  for (auto& s : states_)
    if (s.get() != target) s->enabled = false;
  // Only a state that was not running is marked fresh, so repeating Play in mid-clip does not
  // restart it.
  if (!target->enabled) target->fresh_ = true;
  target->enabled = true;
  return true;
}

bool Animation::Play() { return clip ? Play(clip->name) : false; }

void Animation::Stop() {
  for (auto& s : states_) {
    s->enabled = false;
    s->time = 0.0f;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = GetState(name)) {
    s->enabled = false;
    s->time = 0.0f;
  }
}

bool Animation::IsPlaying(std::string_view name) const {
  for (auto& s : states_)
    if (s->name() == name) return s->enabled;
  return false;
}

bool Animation::isPlaying() const {
  for (auto& s : states_)
    if (s->enabled) return true;
  return false;
}

float Animation::AnimatedValue(std::string_view name) const { return LookUpValue(impl_->values, name); }

void Animation::Advance(float dt) {
  std::vector<AnimationState*>& playing = impl_->playing;
  // The list is settled before any event runs: a state that a handler enables first moves on the
  // next frame.
  playing.clear();
  for (auto& s : states_)
    if (s->enabled && s->clip()) playing.push_back(s.get());
  for (AnimationState* s : playing) {
    const AnimationClip& c = *s->clip();
    float t0 = s->time;
    s->time += dt * s->speed;
    bool once = s->wrapMode == WrapMode::Once;
    bool clamps = once || s->wrapMode == WrapMode::ClampForever;
    bool finished = false;
    // At speed 1, a Once clip of length 2 at time 1.9 with a dt of 0.2 is held at 2.0 for its last
    // pose, then ends. ClampForever stays enabled there.
    if (clamps && s->time >= c.length && s->speed > 0.0f) {
      s->time = c.length;
      finished = once;
    } else if (clamps && s->time <= 0.0f && s->speed < 0.0f) {
      s->time = 0.0f;
      finished = once;
    }
    bool includeStart = s->fresh_;
    s->fresh_ = false;
    // Looping clips keep counting playback time; the pose wraps it.
    float reached = s->time;
    impl_->pose.Add(gameObject(), c, clamps ? reached : c.WrapTime(reached), s->weight);
    // Rewinding comes after the end time is saved in reached, so the final events still fire, and
    // before they are dispatched, so a handler that plays this clip again is not undone.
    if (finished) {
      s->enabled = false;
      s->time = 0.0f;
    }
    std::vector<const AnimationEvent*>& events = impl_->events;
    EventsBetween(c, t0, reached, includeStart, events);
    for (const AnimationEvent* e : events) {
      DispatchAnimationEvent(gameObject(), e->function);
      // A handler may have destroyed this component, so neither its states nor its pose are
      // touched again.
      if (!alive()) return;
    }
  }
  impl_->pose.Apply(impl_->values);
}

void Animation::Awake() { AddDefaultClip(); }

void Animation::OnEnable() {
  if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {}

void Animation::LateUpdate() { Advance(Engine::Current().clock().deltaTime); }

}  // namespace rb
