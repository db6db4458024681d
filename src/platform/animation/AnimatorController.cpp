/*
 * Builds and searches the lists that make up a state machine. Entries are appended as given and
 * names are not checked, so a transition may be added before the states it refers to. An Animator
 * looks the names up while it runs and skips a transition whose target is not found.
 */
#include "platform/animation/AnimatorController.h"

namespace rb {

AnimatorController& AnimatorController::AddParameter(std::string paramName, AnimatorParameterType type,
                                                     float defaultValue) {
  parameters.push_back({std::move(paramName), type, defaultValue});
  return *this;
}

AnimatorState& AnimatorController::AddState(std::string stateName, AnimationClipPtr clip, float speed) {
  AnimatorState s;
  s.name = std::move(stateName);
  s.clip = std::move(clip);
  s.speed = speed;
  states.push_back(std::move(s));
  return states.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to,
                                                      std::vector<AnimatorCondition> conditions) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  transitions.push_back(std::move(t));
  return transitions.back();
}

// Names match exactly, and of two states with the same name the first added is found. Returns null
// when there is none.
const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
  for (const auto& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view paramName) const {
  for (const auto& p : parameters)
    if (p.name == paramName) return &p;
  return nullptr;
}

}  // namespace rb
