#pragma once
// The state machine an Animator runs: parameters with their defaults, states
// that play a clip (or blend clips by a float parameter), and transitions that
// fire on parameter conditions, optionally only after an exit time.

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace rb {

enum class AnimatorParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0.0f;  // bools and triggers: non-zero is true
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  Mode mode = Mode::If;
  std::string parameter;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from;  // "" = from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time of the source state (1 = end of its clip)
  float duration = 0.0f;  // cross-fade in seconds; 0 switches at once
  // Any-state transitions into the state already playing are skipped unless set.
  bool canTransitionToSelf = false;
};

// One clip of a 1D blend: weight peaks at `threshold` of the blend parameter.
struct BlendChild {
  float threshold = 0.0f;
  AnimationClipPtr clip;
};

struct AnimatorState {
  std::string name;
  AnimationClipPtr clip;  // may be null: an empty state that holds the pose
  float speed = 1.0f;
  std::string speedParameter;  // optional float parameter multiplying speed
  // When blendParameter is set, the state blends blendChildren by that float
  // parameter instead of playing `clip`.
  std::string blendParameter;
  std::vector<BlendChild> blendChildren;  // sorted by threshold
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // checked in order; first match wins
  std::string defaultState;                     // "" = the first state

  // Builders for scene code. A returned reference is good until the next Add.
  AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
  AnimatorState& AddState(std::string name, AnimationClipPtr clip = nullptr, float speed = 1.0f);
  AnimatorTransition& AddTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions = {});

  const AnimatorState* FindState(std::string_view name) const;
  const AnimatorParameter* FindParameter(std::string_view name) const;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace rb
