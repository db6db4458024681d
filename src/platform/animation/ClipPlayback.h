#pragma once
// Shared by Animator and Animation: binding a clip's curves to the objects they
// drive, blending weighted samples into one pose, finding the events a stretch
// of playback passes, and delivering an event to an object's receivers.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/GameObject.h"

namespace rb {

class PoseBuffer {
 public:
  // Adds the clip sampled at clip time t with this weight.
  void Add(GameObject& root, const AnimationClip& clip, float t, float weight);
  // Writes the blended pose; where the weights add up to less than 1 the
  // current pose keeps the rest. Named values land in `values`.
  void Apply(std::vector<std::pair<std::string, float>>& values);
  void Clear() { channels_.clear(); }

 private:
  struct Track {
    Ref<GameObject> target;
    AnimatedProperty property;
    std::string valueName;
    const AnimationCurve* curves[3] = {nullptr, nullptr, nullptr};
  };
  struct Channel {
    Ref<GameObject> target;
    AnimatedProperty property;
    std::string valueName;
    Vec3 sum{0.0f};
    Vec3 weight{0.0f};
  };
  const std::vector<Track>& TracksOf(GameObject& root, const AnimationClip& clip);
  Channel& ChannelFor(const Track& track);

  std::unordered_map<const AnimationClip*, std::vector<Track>> bindings_;
  std::vector<Channel> channels_;
};

// Events passed when playback time goes from `from` to `to` (either direction),
// in the order they are passed. The time `from` itself counts only when
// includeFrom is set (the first stretch after a start).
std::vector<const AnimationEvent*> EventsBetween(const AnimationClip& clip, double from, double to, bool includeFrom);
// The same into out (cleared first): nothing is allocated once out has room.
void EventsBetween(const AnimationClip& clip, double from, double to, bool includeFrom,
                   std::vector<const AnimationEvent*>& out);

// Calls OnAnimationEvent on every receiver among the object's components.
void DispatchAnimationEvent(GameObject& object, std::string_view function);

float LookUpValue(const std::vector<std::pair<std::string, float>>& values, std::string_view name);

}  // namespace rb
