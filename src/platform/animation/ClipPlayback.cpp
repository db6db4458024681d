/*
 * Mixes sampled clips into one pose and finds and delivers the events a stretch of playback
 * passes. Add collects weighted samples into channels, one per target and property, and Apply
 * writes their averages and empties the channels, so a frame's Add calls must come before its
 * Apply. Event times are worked out on the unwrapped playback line, which lets one step cross
 * several loops or run backward.
 */
#include "platform/animation/ClipPlayback.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/core/Component.h"

namespace rb {

// Resolves a clip's child paths once and caches the result by the clip's address. The tracks point
// into the clip's curves, so the clip must outlive the buffer, and a buffer serves one root only.
// A child missing at the first call stays unbound, even if it is added later.
const std::vector<PoseBuffer::Track>& PoseBuffer::TracksOf(GameObject& root, const AnimationClip& clip) {
  auto it = bindings_.find(&clip);
  if (it != bindings_.end()) return it->second;
  std::vector<Track> tracks;
  for (const CurveBinding& b : clip.curves()) {
    GameObject* target = &root;
    if (b.property != AnimatedProperty::Value && !b.path.empty()) {
      Transform* t = root.transform().Find(b.path);
      target = t ? &t->gameObject() : nullptr;
    }
    if (!target) continue;  // the clip names a child this object does not have
    // Curves for x, y and z of one property share a track. Two curves on the same axis do not add
    // up: the later one replaces the earlier.
    auto same = std::find_if(tracks.begin(), tracks.end(), [&](const Track& k) {
      return k.target.SameAs(target) && k.property == b.property && k.valueName == b.valueName;
    });
    if (same == tracks.end()) {
      tracks.push_back({Ref<GameObject>(target), b.property, b.valueName});
      same = tracks.end() - 1;
    }
    same->curves[b.property == AnimatedProperty::Value ? 0 : b.axis] = &b.curve;
  }
  return bindings_.emplace(&clip, std::move(tracks)).first->second;
}

// Tracks of different clips that drive the same property meet in one channel, which is what blends
// them.
PoseBuffer::Channel& PoseBuffer::ChannelFor(const Track& track) {
  for (Channel& c : channels_)
    if (c.target == track.target && c.property == track.property && c.valueName == track.valueName) return c;
  channels_.push_back({track.target, track.property, track.valueName});
  return channels_.back();
}

void PoseBuffer::Add(GameObject& root, const AnimationClip& clip, float t, float weight) {
  if (weight <= 0.0f) return;
  for (const Track& track : TracksOf(root, clip)) {
    if (!track.target) continue;
    Channel& ch = ChannelFor(track);
    for (int axis = 0; axis < 3; ++axis) {
      if (!track.curves[axis]) continue;
      // Sum and weight are kept per axis, since one clip may drive only x while another drives all
      // three.
      ch.sum[axis] += weight * track.curves[axis]->Evaluate(t);
      ch.weight[axis] += weight;
    }
  }
}

void PoseBuffer::Apply(std::vector<std::pair<std::string, float>>& values) {
  for (Channel& ch : channels_) {
    if (ch.property == AnimatedProperty::Value) {
      auto it = std::find_if(values.begin(), values.end(), [&](auto& v) { return v.first == ch.valueName; });
      if (it == values.end()) {
        // A new value starts from 0. Values no clip drives are not touched, so they keep their
        // last number.
        values.emplace_back(ch.valueName, 0.0f);
        it = values.end() - 1;
      }
      float w = std::min(ch.weight.x, 1.0f);
      it->second = it->second + (ch.sum.x / ch.weight.x - it->second) * w;
      continue;
    }
    GameObject* target = ch.target.get();
    if (!target) continue;
    Transform& tr = target->transform();
    Vec3 current = ch.property == AnimatedProperty::LocalPosition ? tr.localPosition()
                   : ch.property == AnimatedProperty::LocalScale  ? tr.localScale()
                                                                  : tr.localEulerAngles();
    // Starting from the present pose leaves axes without a curve as they are.
    Vec3 out = current;
    for (int axis = 0; axis < 3; ++axis) {
      float w = ch.weight[axis];
      if (w <= 0.0f) continue;
      float sampled = ch.sum[axis] / w;
      if (w >= 1.0f)
        out[axis] = sampled;
      else if (ch.property == AnimatedProperty::LocalEulerAngles)
        out[axis] = LerpAngle(current[axis], sampled, w);
      else
        out[axis] = current[axis] + (sampled - current[axis]) * w;
    }
    switch (ch.property) {
      case AnimatedProperty::LocalPosition: tr.SetLocalPosition(out); break;
      case AnimatedProperty::LocalScale: tr.SetLocalScale(out); break;
      case AnimatedProperty::LocalEulerAngles: tr.SetLocalEulerAngles(out); break;
      case AnimatedProperty::Value: break;
    }
  }
  channels_.clear();
}

namespace {

// Every playback time at which an event at clip time e occurs, within [lo, hi].
void Occurrences(const AnimationClip& clip, float e, double lo, double hi, std::vector<double>& out) {
  double len = clip.length;
  // Without looping an event happens once, at its own clip time, however far playback runs past
  // the end.
  if (len <= 0.0 || !clip.looping()) {
    if (e >= lo && e <= hi) out.push_back(e);
    return;
  }
  double period = clip.wrapMode == WrapMode::PingPong ? 2.0 * len : len;
  auto addSeries = [&](double base) {
    // Finds the first and last repeat inside the stretch. With period 2, base 0.5 and a stretch
    // from 3 to 7, k runs from 2 to 3 and gives 4.5 and 6.5.
    double k0 = std::ceil((lo - base) / period);
    double k1 = std::floor((hi - base) / period);
    // A very short clip over a long stretch: a frame can only hear so many.
    if (k1 - k0 > 1000.0) k0 = k1 - 1000.0;
    for (double k = k0; k <= k1; k += 1.0) out.push_back(base + k * period);
  };
  addSeries(e);
  // Ping-pong passes an event again on the way back: length 2 and e = 0.5 give 0.5 and 3.5 in each
  // period of 4. Events at either end are left out, as their mirror image falls on the same moment
  // and would fire twice.
  if (clip.wrapMode == WrapMode::PingPong && e > 0.0f && e < len) addSeries(2.0 * len - e);
}

}  // namespace

void EventsBetween(const AnimationClip& clip, double from, double to, bool includeFrom,
                   std::vector<const AnimationEvent*>& out) {
  out.clear();
  // With includeFrom set, even a step of zero length goes on, so an event at the very start can
  // fire.
  if (from == to && !includeFrom) return;
  // Working room for the thread: nothing in here calls out.
  thread_local std::vector<std::pair<double, const AnimationEvent*>> hits;
  thread_local std::vector<double> times;
  hits.clear();
  double lo = std::min(from, to), hi = std::max(from, to);
  for (const AnimationEvent& e : clip.events()) {
    times.clear();
    Occurrences(clip, e.time, lo, hi, times);
    // The start is left out because the step before ended there and included it. Steps 0 to 0.5
    // and 0.5 to 1 fire an event at 0.5 once, in the first.
    for (double t : times)
      if (t != from || includeFrom) hits.emplace_back(t, &e);
  }
  // In the order they are passed, ties as listed (a stable insertion sort: a
  // stretch passes few events, and it needs no room of its own).
  bool forward = to >= from;
  for (size_t i = 1; i < hits.size(); ++i)
    for (size_t k = i; k > 0; --k) {
      // Backward play puts later times first: going from 1 to 0, an event at 0.8 comes before one
      // at 0.2.
      bool before = forward ? hits[k].first < hits[k - 1].first : hits[k].first > hits[k - 1].first;
      if (!before) break;
      std::swap(hits[k], hits[k - 1]);
    }
  for (auto& h : hits) out.push_back(h.second);
}

std::vector<const AnimationEvent*> EventsBetween(const AnimationClip& clip, double from, double to, bool includeFrom) {
  std::vector<const AnimationEvent*> out;
  EventsBetween(clip, from, to, includeFrom, out);
  return out;
}

void DispatchAnimationEvent(GameObject& object, std::string_view function) {
  // A receiver may add or destroy components while it handles the event: the
  // receivers are noted first (on the stack: an object has few).
  constexpr size_t kOnStack = 8;
  Ref<Component> onStack[kOnStack];
  std::vector<Ref<Component>> more;
  size_t count = 0;
  for (Component* c : object.components()) {
    if (!dynamic_cast<AnimationEventReceiver*>(c)) continue;
    if (count < kOnStack)
      onStack[count] = c;
    else
      more.emplace_back(c);
    ++count;
  }
  // A receiver destroyed by an earlier one yields null and is skipped. One added during the loop
  // was not noted and does not get this event.
  for (size_t i = 0; i < count; ++i)
    if (Component* c = (i < kOnStack ? onStack[i] : more[i - kOnStack]).get())
      dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(function);
}

float LookUpValue(const std::vector<std::pair<std::string, float>>& values, std::string_view name) {
  for (auto& v : values)
    if (v.first == name) return v.second;
  return 0.0f;
}

}  // namespace rb
