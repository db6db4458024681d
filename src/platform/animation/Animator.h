#pragma once
// Runs an AnimatorController on its object: parameters by name (triggers, bools,
// floats, ints), one current state, transitions on parameter conditions, and the
// clip pose applied to the object and its children each frame in LateUpdate
// (scaled time: a paused game holds its poses). Animation events of the playing
// clip go to the AnimationEventReceivers on this object.
//
// Parameters the controller does not declare are created on first use, so game
// logic runs against scenes that carry no state machine yet. Parameter calls
// are kept for tests: calls() holds the latest kCallCapacity of them (a robot
// sets a float every frame, for hours), CountCalls counts every one. The
// record's room is taken when the animator wakes, so a running game's calls
// allocate nothing.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/RingBuffer.h"

namespace rb {

struct AnimatorCall {
  enum class Kind { SetTrigger, ResetTrigger, SetBool, SetFloat, SetInteger, Play };
  Kind kind;
  std::string name;    // parameter or state name
  float value = 0.0f;  // bools 0/1; ints as float
  double time = 0.0;   // game time of the call
};

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  // Scene data. Set before the object wakes or call Rebind() afterwards.
  AnimatorControllerPtr controller;
  float speed = 1.0f;
  // Counts unscaled time (animations that play on a paused screen).
  bool unscaledTime = false;
  // Keeps state, time and parameters when the component is disabled and enabled
  // again; when false, re-enabling restarts from the default state and defaults.
  bool keepStateOnDisable = true;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  // A trigger that is set and not yet consumed by a transition.
  bool IsTriggerSet(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Jumps to a state at normalised time (0 = its start). Unknown names are ignored.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  const std::string& currentState() const;
  bool IsInState(std::string_view stateName) const { return currentState() == stateName; }
  // Seconds spent in the current state (scaled by speed), and as a fraction of
  // its clip's length (1.0 = one full run through the clip).
  float stateTime() const;
  float normalizedTime() const;
  bool inTransition() const;
  // Value of a named-value curve of the playing clip (0 when none drives it).
  float AnimatedValue(std::string_view name) const;

  // Restarts from the default state and default parameters.
  void Rebind();
  // Advances by dt seconds right away (tests, previews).
  void Advance(float dt);

  static constexpr size_t kCallCapacity = 64;
  const RingBuffer<AnimatorCall>& calls() const { return calls_; }
  void ClearCalls() {
    calls_.clear();
    callCounts_.clear();
  }
  int CountCalls(AnimatorCall::Kind kind, std::string_view name) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Param {
    std::string name;
    AnimatorParameterType type;
    float value;
  };
  struct Impl;

  Param* FindParam(std::string_view name);
  const Param* FindParam(std::string_view name) const;
  Param& Touch(std::string_view name, AnimatorParameterType type);
  void Record(AnimatorCall::Kind kind, std::string_view name, float value);
  void Bind(bool resetParameters);
  void Enter(const AnimatorState* state, float normalizedTime);
  float StateLength(const AnimatorState& state) const;
  float StateSpeed(const AnimatorState& state) const;
  // Into a list the animator keeps: read it before asking again.
  const std::vector<float>& BlendWeights(const AnimatorState& state) const;
  bool AdvanceState(const AnimatorState& state, double& normalized, bool& fresh, float dt);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void CheckTransitions();
  void ApplyPose();

  std::vector<Param> params_;
  RingBuffer<AnimatorCall> calls_;
  struct CallCount {
    AnimatorCall::Kind kind;
    std::string name;
    int count;
  };
  std::vector<CallCount> callCounts_;  // few per animator: a list beats a map
  std::unique_ptr<Impl> impl_;
  bool bound_ = false;
  bool wasDisabled_ = false;
};

}  // namespace rb
