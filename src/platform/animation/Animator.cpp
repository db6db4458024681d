/*
 * Steps a state machine and turns the result into a pose. Each Advance binds the controller if it
 * changed, moves the current state and any fade target on in normalised time, fires the events
 * passed on the way, checks transitions when no fade is running, and applies the weighted pose.
 * The current state changes only through Enter, whose generation count tells a running advance
 * that an event handler switched states. Parameters are held as floats whatever their type;
 * setters just store them, and transitions read them during Advance.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/ClipPlayback.h"
#include "platform/core/Engine.h"

namespace rb {

struct Animator::Impl {
  AnimatorControllerPtr bound;  // keeps the states below alive
  PoseBuffer pose;
  std::vector<std::pair<std::string, float>> values;
  const AnimatorState* current = nullptr;
  double time = 0.0;                    // normalised time of the current state
  bool fresh = true;                    // nothing played since the state began: an event at 0 still fires
  const AnimatorState* next = nullptr;  // cross-fade target
  double nextTime = 0.0;
  bool nextFresh = true;
  float fadeDuration = 0.0f;
  float fadeElapsed = 0.0f;
  unsigned generation = 0;  // bumps on every state change
  // A frame's working lists, kept for their room.
  std::vector<float> weights;
  std::vector<const AnimationEvent*> events;
};

namespace {
// currentState returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoState;
double GameTime() { return Engine::HasCurrent() ? Engine::Current().clock().time : 0.0; }
}  // namespace

Animator::Animator() : impl_(std::make_unique<Impl>()) {}
Animator::~Animator() = default;

Animator::Param* Animator::FindParam(std::string_view n) {
  for (auto& p : params_)
    if (p.name == n) return &p;
  return nullptr;
}

const Animator::Param* Animator::FindParam(std::string_view n) const {
  for (auto& p : params_)
    if (p.name == n) return &p;
  return nullptr;
}

// A parameter that exists keeps its type, whichever setter is used. The reference points into
// params_ and is good only until another parameter is added.
Animator::Param& Animator::Touch(std::string_view n, AnimatorParameterType type) {
  if (Param* p = FindParam(n)) return *p;
  params_.push_back({std::string(n), type, 0.0f});
  return params_.back();
}

void Animator::Record(AnimatorCall::Kind kind, std::string_view n, float value) {
  // Only the oldest record is dropped here; its count stays in callCounts_, so CountCalls still
  // includes it.
  if (calls_.size() >= kCallCapacity) calls_.pop_front();
  AnimatorCall& call = calls_.push_slot();
  call.kind = kind;
  call.name.assign(n);
  call.value = value;
  call.time = GameTime();
  for (CallCount& c : callCounts_)
    if (c.kind == kind && c.name == n) {
      ++c.count;
      return;
    }
  callCounts_.push_back({kind, std::string(n), 1});
}

void Animator::SetTrigger(std::string_view n) {
  Touch(n, AnimatorParameterType::Trigger).value = 1.0f;
  Record(AnimatorCall::Kind::SetTrigger, n, 1.0f);
}

void Animator::ResetTrigger(std::string_view n) {
  Touch(n, AnimatorParameterType::Trigger).value = 0.0f;
  Record(AnimatorCall::Kind::ResetTrigger, n, 0.0f);
}

void Animator::SetBool(std::string_view n, bool v) {
  Touch(n, AnimatorParameterType::Bool).value = v ? 1.0f : 0.0f;
  Record(AnimatorCall::Kind::SetBool, n, v ? 1.0f : 0.0f);
}

void Animator::SetFloat(std::string_view n, float v) {
  Touch(n, AnimatorParameterType::Float).value = v;
  Record(AnimatorCall::Kind::SetFloat, n, v);
}

void Animator::SetInteger(std::string_view n, int v) {
  Touch(n, AnimatorParameterType::Int).value = static_cast<float>(v);
  Record(AnimatorCall::Kind::SetInteger, n, static_cast<float>(v));
}

bool Animator::GetBool(std::string_view n) const {
  const Param* p = FindParam(n);
  return p && p->value != 0.0f;
}
float Animator::GetFloat(std::string_view n) const {
  const Param* p = FindParam(n);
  return p ? p->value : 0.0f;
}
int Animator::GetInteger(std::string_view n) const {
  const Param* p = FindParam(n);
  return p ? static_cast<int>(p->value) : 0;
}
bool Animator::IsTriggerSet(std::string_view n) const {
  const Param* p = FindParam(n);
  return p && p->type == AnimatorParameterType::Trigger && p->value != 0.0f;
}
bool Animator::HasParameter(std::string_view n) const { return FindParam(n) != nullptr; }

int Animator::CountCalls(AnimatorCall::Kind kind, std::string_view n) const {
  for (const CallCount& c : callCounts_)
    if (c.kind == kind && c.name == n) return c.count;
  return 0;
}

// Adopts the current controller and enters its start state. Without a reset, parameters that
// already exist keep their values and take the declared type; with one, undeclared parameters
// vanish too, and declared ones return at their defaults.
void Animator::Bind(bool resetParameters) {
  bound_ = true;
  impl_->bound = controller;
  // The old buffer caches raw pointers to clips and their curves, which may go away with the
  // previous controller, so it must not outlive the switch.
  impl_->pose = PoseBuffer();
  impl_->values.clear();
  if (resetParameters) params_.clear();
  if (controller) {
    for (const auto& decl : controller->parameters) {
      Param* p = FindParam(decl.name);
      if (!p)
        params_.push_back({decl.name, decl.type, decl.defaultValue});
      else
        p->type = decl.type;  // values set by code before the first bind stay
    }
  }
  const AnimatorState* start = nullptr;
  if (controller && !controller->states.empty()) {
    // A default name that matches no state falls back to the first state. A controller without
    // states leaves start null, and Advance then does nothing.
    start = controller->defaultState.empty() ? &controller->states.front()
                                             : controller->FindState(controller->defaultState);
    if (!start) start = &controller->states.front();
  }
  Enter(start, 0.0f);
}

void Animator::Rebind() { Bind(true); }

// Makes a state current and drops any fade in progress. A null state is allowed and means nothing
// plays. The generation goes up even when the same state is entered again, so a restart from an
// event handler is noticed as well.
void Animator::Enter(const AnimatorState* state, float normalizedTime) {
  impl_->current = state;
  impl_->time = normalizedTime;
  impl_->fresh = true;
  impl_->next = nullptr;
  impl_->fadeElapsed = impl_->fadeDuration = 0.0f;
  ++impl_->generation;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  Record(AnimatorCall::Kind::Play, stateName, normalizedTime);
  // Binding comes first, since a later Advance would otherwise bind and replace the state chosen
  // here with the default one. Parameters set so far are kept.
  if (!bound_ || impl_->bound != controller) Bind(false);
  if (!controller) return;
  if (const AnimatorState* s = controller->FindState(stateName)) Enter(s, normalizedTime);
}

const std::string& Animator::currentState() const { return impl_->current ? impl_->current->name : kNoState; }
float Animator::normalizedTime() const { return static_cast<float>(impl_->time); }
float Animator::stateTime() const {
  return impl_->current ? static_cast<float>(impl_->time) * StateLength(*impl_->current) : 0.0f;
}
bool Animator::inTransition() const { return impl_->next != nullptr; }
float Animator::AnimatedValue(std::string_view n) const { return LookUpValue(impl_->values, n); }

const std::vector<float>& Animator::BlendWeights(const AnimatorState& s) const {
  const auto& kids = s.blendChildren;
  std::vector<float>& w = impl_->weights;
  w.assign(kids.size(), 0.0f);
  if (kids.empty()) return w;
  float v = GetFloat(s.blendParameter);
  if (v <= kids.front().threshold) {
    w.front() = 1.0f;
    return w;
  }
  if (v >= kids.back().threshold) {
    w.back() = 1.0f;
    return w;
  }
  for (size_t i = 0; i + 1 < kids.size(); ++i) {
    float a = kids[i].threshold, b = kids[i + 1].threshold;
    if (v >= a && v <= b) {
      float u = b > a ? (v - a) / (b - a) : 0.0f;
      w[i] = 1.0f - u;
      w[i + 1] = u;
      break;
    }
  }
  return w;
}

// A blend's length is the weighted mean of its clips: weights 0.75 and 0.25 on clips of 1 s and 2
// s give 1.25 s. It shifts with the parameter, while the normalised time carries on without a
// jump.
float Animator::StateLength(const AnimatorState& s) const {
  if (!s.blendParameter.empty() && !s.blendChildren.empty()) {
    const std::vector<float>& w = BlendWeights(s);
    float len = 0.0f;
    for (size_t i = 0; i < w.size(); ++i)
      if (s.blendChildren[i].clip) len += w[i] * s.blendChildren[i].clip->length;
    return len > 0.0f ? len : 1.0f;
  }
  // An empty state counts as one second long, so exit times on it still work.
  return s.clip && s.clip->length > 0.0f ? s.clip->length : 1.0f;
}

float Animator::StateSpeed(const AnimatorState& s) const {
  return s.speed * (s.speedParameter.empty() ? 1.0f : GetFloat(s.speedParameter));
}

// Moves one state on by dt; fires the events it passes. False when an event
// handler changed the state or destroyed the animator.
bool Animator::AdvanceState(const AnimatorState& s, double& n, bool& fresh, float dt) {
  float len = StateLength(s);
  double n0 = n;
  // Normalised time is not wrapped here: it passes 1 on later loops and falls below 0 in backward
  // play. With dt 0.1, speed 2 and length 0.5 it grows by 0.4.
  n += dt * StateSpeed(s) / len;
  bool includeStart = fresh;
  fresh = false;

  const AnimationClip* eventClip = s.clip.get();
  if (!s.blendParameter.empty() && !s.blendChildren.empty()) {
    // Only the strongest clip of a blend speaks, so a walk blend steps once.
    const std::vector<float>& w = BlendWeights(s);
    // On equal weights the first child wins, so exactly one clip supplies the events.
    size_t best = static_cast<size_t>(std::max_element(w.begin(), w.end()) - w.begin());
    eventClip = s.blendChildren[best].clip.get();
  }
  if (!eventClip || eventClip->events().empty()) return true;
  // Events are timed in seconds of their own clip, so the normalised stretch is scaled by that
  // clip's length and not by the blended length.
  double L = eventClip->length;
  // Noted before any handler runs. If a handler calls Play or Rebind, the count differs afterwards
  // and the old state's remaining events are dropped.
  unsigned gen = impl_->generation;
  std::vector<const AnimationEvent*>& events = impl_->events;
  EventsBetween(*eventClip, n0 * L, n * L, includeStart, events);
  for (const AnimationEvent* e : events) {
    DispatchAnimationEvent(gameObject(), e->function);
    if (!alive() || impl_->generation != gen) return false;
  }
  return true;
}

// A condition on a parameter that does not exist fails, even IfNot. A transition with no
// conditions passes, leaving only its exit time to hold it back.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  using Mode = AnimatorCondition::Mode;
  for (const auto& c : t.conditions) {
    const Param* p = FindParam(c.parameter);
    if (!p) return false;
    bool ok = false;
    switch (c.mode) {
      case Mode::If: ok = p->value != 0.0f; break;
      case Mode::IfNot: ok = p->value == 0.0f; break;
      case Mode::Greater: ok = p->value > c.threshold; break;
      case Mode::Less: ok = p->value < c.threshold; break;
      case Mode::Equals: ok = p->value == c.threshold; break;
      case Mode::NotEqual: ok = p->value != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::CheckTransitions() {
  const AnimatorState* cur = impl_->current;
  if (!cur || !controller) return;
  for (const auto& t : controller->transitions) {
    if (t.from.empty() ? (t.to == cur->name && !t.canTransitionToSelf) : t.from != cur->name) continue;
    const AnimatorState* target = controller->FindState(t.to);
    if (!target) continue;
    // The time compared counts whole loops, so an exit time of 2.5 waits for two and a half runs.
    // Once forward play has passed the exit time, the test stays true until the state is entered
    // anew.
    if (t.hasExitTime && impl_->time < t.exitTime) continue;
    // Everything is tested before any trigger is cleared, so a trigger stays set while another
    // condition still blocks the transition.
    if (!ConditionsHold(t)) continue;
    // A trigger is used up by the transition it fires.
    for (const auto& c : t.conditions)
      if (Param* p = FindParam(c.parameter); p && p->type == AnimatorParameterType::Trigger) p->value = 0.0f;
    if (t.duration <= 0.0f) {
      Enter(target, 0.0f);
    } else {
      impl_->next = target;
      impl_->nextTime = 0.0;
      impl_->nextFresh = true;
      impl_->fadeDuration = t.duration;
      impl_->fadeElapsed = 0.0f;
    }
    return;  // one transition per frame
  }
}

void Animator::ApplyPose() {
  auto addState = [&](const AnimatorState& s, double n, float weight) {
    if (weight <= 0.0f) return;
    // Each child is sampled at the same fraction of its own length, which keeps clips of different
    // lengths in step. At n = 0.5, clips of 1 s and 2 s are read at 0.5 s and 1 s.
    if (!s.blendParameter.empty() && !s.blendChildren.empty()) {
      const std::vector<float>& w = BlendWeights(s);
      for (size_t i = 0; i < w.size(); ++i)
        if (const AnimationClip* c = s.blendChildren[i].clip.get())
          impl_->pose.Add(gameObject(), *c, c->WrapTime(static_cast<float>(n) * c->length), weight * w[i]);
    } else if (s.clip) {
      impl_->pose.Add(gameObject(), *s.clip, s.clip->WrapTime(static_cast<float>(n) * s.clip->length), weight);
    }
  };
  // The fade share of the target state: 0.1 s into a 0.4 s fade gives 0.25, leaving 0.75 for the
  // current state. Without a fade it is 0 and the current state has full weight.
  float f = impl_->next && impl_->fadeDuration > 0.0f ? std::min(impl_->fadeElapsed / impl_->fadeDuration, 1.0f) : 0.0f;
  if (impl_->current) addState(*impl_->current, impl_->time, 1.0f - f);
  if (impl_->next) addState(*impl_->next, impl_->nextTime, f);
  impl_->pose.Apply(impl_->values);
}

void Animator::Advance(float dt) {
  if (!bound_ || impl_->bound != controller) Bind(false);
  if (!impl_->current) return;
  dt *= speed;
  // When a handler has switched states, the new state is not moved on by this dt, but its
  // transitions are checked and its pose applied below.
  if (!AdvanceState(*impl_->current, impl_->time, impl_->fresh, dt)) {
    if (!alive()) return;
  } else if (impl_->next) {
    if (!AdvanceState(*impl_->next, impl_->nextTime, impl_->nextFresh, dt) && !alive()) return;
    // Asked again because a handler of the target's events may have called Play, which ends the
    // fade.
    if (impl_->next) {
      // The absolute value lets a fade finish when speed is negative. A speed of 0 holds the fade
      // where it is.
      impl_->fadeElapsed += std::fabs(dt);
      if (impl_->fadeElapsed >= impl_->fadeDuration) {
        const AnimatorState* s = impl_->next;
        double t = impl_->nextTime;
        bool fr = impl_->nextFresh;
        // Enter starts a state from its beginning, so the target's progress is put back
        // afterwards. Without that the clip would jump back to 0 and its start event could fire a
        // second time.
        Enter(s, 0.0f);
        impl_->time = t;
        impl_->fresh = fr;
      }
    }
  }
  // A running fade is not interrupted by transitions. On the frame it completes, the new state's
  // transitions are already checked.
  if (!impl_->next) CheckTransitions();
  ApplyPose();
}

void Animator::Awake() {
  calls_.reserve(kCallCapacity);
  callCounts_.reserve(16);
  // Play or Advance may have bound the animator before it woke; binding again would lose the state
  // they set.
  if (!bound_) Bind(false);
}

void Animator::OnEnable() {
  // The first enable follows no disable, so it leaves state and parameters alone.
  if (wasDisabled_ && !keepStateOnDisable) Bind(true);
  wasDisabled_ = false;
}

void Animator::OnDisable() { wasDisabled_ = true; }

void Animator::LateUpdate() {
  const Clock& clock = Engine::Current().clock();
  Advance(unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
}

}  // namespace rb
