/*
 * Turns each frame's latched input into pointer callbacks, clicks and focus changes on the active
 * scene's widgets. Process runs from an engine hook: it drops all state when the scene changes,
 * then handles touches, then navigation, so the focus logic already sees what a tap changed. Both
 * halves decide whom a point belongs to in the same way, by a raycast through a fresh layout
 * followed by HandlerOf. Pressed and focused widgets are kept between frames as Refs, because they
 * may be destroyed in the meantime.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/EnabledComponents.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Selectable.h"

namespace rb {

namespace {
EventSystem* g_current = nullptr;

// Gives null for a null component too, so callers can pass in the result of an expired Ref
// unchecked.
PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }
}  // namespace

// The newest instance becomes the current one and remembers its predecessor. Since previous_ is a
// plain pointer, instances have to be destroyed newest first. The hook captures this, so the
// destructor must remove it.
EventSystem::EventSystem(Engine& engine) : engine_(&engine) {
  hook_ = engine.AddHook(FramePhase::AfterInput, [this] { Process(); });
  previous_ = g_current;
  g_current = this;
}

EventSystem::~EventSystem() {
  engine_->RemoveHook(hook_);
  if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::Current() { return g_current; }

UiView EventSystem::CurrentView() const {
  UiView view;
  if (viewProvider) viewProvider(view);
  // Set after the provider has run, so the size always comes from the input, whatever the provider
  // wrote.
  view.screenSize = engine_->input().screenSize();
  return view;
}

Graphic* EventSystem::Raycast(Scene& scene, Vec2 screenPoint, Vec2 screenSize) {
  UiView view;
  view.screenSize = screenSize;
  return Raycast(scene, screenPoint, view);
}

Graphic* EventSystem::Raycast(Scene& scene, Vec2 screenPoint, const UiView& view) {
  UiFrameLayout layout;
  LayOutCanvases(scene, view, layout);
  return layout.Raycast(screenPoint);
}

// Climbs from the graphic itself, so a label inside a button resolves to the button. On one object
// the first handler in component order wins, and the canvas's own object is still searched before
// the climb stops.
Component* EventSystem::HandlerOf(const Graphic* graphic) {
  if (!graphic) return nullptr;
  for (const Transform* t = &graphic->transform(); t; t = t->parent()) {
    GameObject& go = t->gameObject();
    for (Component* c : go.components())
      if (AsHandler(c)) return c;
    if (go.GetComponent<Canvas>()) break;  // handlers outside the canvas do not take its touches
  }
  return nullptr;
}

// A lifted finger has already left presses_, so liftedThisFrame_ answers for it until the next
// Process clears that map.
bool EventSystem::IsPointerOverUi(int fingerId) const {
  auto it = presses_.find(fingerId);
  if (it != presses_.end() && it->second.overUi) return true;
  auto lifted = liftedThisFrame_.find(fingerId);
  return lifted != liftedThisFrame_.end() && lifted->second;
}

bool EventSystem::IsAnyPointerOverUi() const {
  for (auto& [_, p] : presses_)
    if (p.overUi) return true;
  for (auto& [_, over] : liftedThisFrame_)
    if (over) return true;
  return false;
}

// The cast holds because focused_ is set only by SetFocus, which takes a Selectable.
Selectable* EventSystem::focused() const { return static_cast<Selectable*>(focused_.get()); }

void EventSystem::SetFocus(Selectable* s) {
  if (Selectable* old = focused()) old->SetFocused(false);
  focused_ = s ? Ref<Component>(*s) : Ref<Component>();
  if (s) s->SetFocused(true);
}

void EventSystem::ReleaseAll() {
  // Widgets of an unloaded scene read null here and are simply forgotten.
  for (auto& [finger, p] : presses_)
    if (PointerHandler* h = AsHandler(p.handler.get())) h->OnPointerUp({finger, p.position, Rect{}}, false);
  presses_.clear();
  liftedThisFrame_.clear();
  SetFocus(nullptr);
  coveredFocus_.clear();
  lastNavigable_.clear();
}

void EventSystem::Process() {
  liftedThisFrame_.clear();
  Scene* scene = engine_->activeScene();
  // Compared before the null check below, so that going from a scene to none also releases the
  // presses and the focus.
  if (scene != scene_) {
    ReleaseAll();
    scene_ = scene;
  }
  if (!scene) return;
  HandleTouches(*scene);
  HandleNavigation(*scene);
}

void EventSystem::Down(int finger, Vec2 position, const UiFrameLayout& layout) {
  Press p;
  p.position = position;
  Graphic* hit = layout.Raycast(position);
  p.overUi = hit != nullptr;
  Component* handler = HandlerOf(hit);
  if (PointerHandler* h = AsHandler(handler); h && h->AcceptsPointer()) {
    p.handler = Ref<Component>(*handler);
    PointerEventData e{finger, position, Rect{}};
    layout.ScreenRectOf(handler->gameObject(), e.screenRect);
    h->OnPointerDown(e);
  }
  // Stored even when no handler accepted the press: overUi still marks a finger on a blocking
  // graphic, and its later touches are recognised as known.
  presses_[finger] = p;
}

void EventSystem::Up(int finger, Vec2 position, const UiFrameLayout& layout) {
  auto it = presses_.find(finger);
  if (it == presses_.end()) return;
  // Copied and erased before the callback, so during OnPointerUp the finger already counts as
  // lifted.
  Press p = it->second;
  presses_.erase(it);
  liftedThisFrame_[finger] = p.overUi;
  Component* handler = p.handler.get();
  PointerHandler* h = AsHandler(handler);
  if (!h) return;
  PointerEventData e{finger, position, Rect{}};
  layout.ScreenRectOf(handler->gameObject(), e.screenRect);
  // A click needs the lift to resolve to the widget that took the press. Pressing A, sliding to B
  // and lifting there gives A an OnPointerUp with false, and B hears nothing.
  bool over = HandlerOf(layout.Raycast(position)) == handler;
  h->OnPointerUp(e, over && h->AcceptsPointer());
}

void EventSystem::HandleTouches(Scene& scene) {
  const std::vector<Touch>& touches = engine_->input().touches();
  // Open presses are checked as well: a vanished finger leaves no touch behind, but its press
  // still has to be ended below.
  if (touches.empty() && presses_.empty()) return;
  UiFrameLayout layout;
  LayOutCanvases(scene, CurrentView(), layout);

  for (const Touch& t : touches) {
    bool known = presses_.count(t.fingerId) != 0;
    switch (t.phase) {
      case TouchPhase::Began:
        if (known) Up(t.fingerId, t.position, layout);  // a lost lift: end the old press first
        Down(t.fingerId, t.position, layout);
        break;
      case TouchPhase::Ended:
        // Down and up inside one frame arrive as a single ended touch: a tap.
        if (!known) Down(t.fingerId, t.position, layout);
        Up(t.fingerId, t.position, layout);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: {
        if (!known) break;  // went down before this scene: not ours
        Press& p = presses_[t.fingerId];
        p.position = t.position;
        Component* handler = p.handler.get();
        PointerHandler* h = AsHandler(handler);
        if (!h) break;
        PointerEventData e{t.fingerId, t.position, Rect{}};
        layout.ScreenRectOf(handler->gameObject(), e.screenRect);
        if (!h->AcceptsPointer()) {
          // Switched off or hidden under the finger: the press ends here.
          h->OnPointerUp(e, false);
          // Only the handler is dropped. The press keeps its overUi, so the finger goes on
          // counting as over the UI until it lifts, and Up then finds nobody to call.
          p.handler = Ref<Component>();
        } else if (t.phase == TouchPhase::Moved) {
          h->OnPointerDrag(e);
        }
        break;
      }
    }
  }
  // Presses whose finger vanished without an end (the window lost focus).
  for (auto it = presses_.begin(); it != presses_.end();) {
    bool present = false;
    for (const Touch& t : touches) present = present || t.fingerId == it->first;
    if (present) {
      ++it;
      continue;
    }
    if (PointerHandler* h = AsHandler(it->second.handler.get()))
      h->OnPointerUp({it->first, it->second.position, {}}, false);
    // Unlike Up, this adds nothing to liftedThisFrame_, so a vanished finger stops counting as
    // over the UI at once.
    it = presses_.erase(it);
  }
}

bool EventSystem::IsOnTop(const Selectable& s) const {
  Scene* scene = engine_->activeScene();
  if (!scene || !s.IsInteractable()) return false;
  UiFrameLayout layout;
  LayOutCanvases(*scene, CurrentView(), layout);
  Rect r;
  return layout.ScreenRectOf(s.gameObject(), r) && HandlerOf(layout.Raycast(r.center())) == &s;
}

void EventSystem::Navigable(Scene& scene, std::vector<Selectable*>& out) const {
  out.clear();
  for (Canvas* canvas : EnabledComponents<Canvas>::In(scene)) {
    if (!canvas->isActiveAndEnabled() || canvas->renderMode != CanvasMode::ScreenSpace) continue;
    canvas->gameObject().ForEachComponentInChildren<Selectable>([&out](Selectable& s) {
      if (s.navigable && s.IsInteractable()) out.push_back(&s);
    });
  }
}

std::vector<std::pair<Selectable*, Vec2>> EventSystem::OnTop(Scene& scene,
                                                             const std::vector<Selectable*>& navigable) const {
  UiFrameLayout layout;
  LayOutCanvases(scene, CurrentView(), layout);
  std::vector<std::pair<Selectable*, Vec2>> out;
  for (Selectable* s : navigable) {
    Rect r;
    if (layout.ScreenRectOf(s->gameObject(), r) && HandlerOf(layout.Raycast(r.center())) == s)
      out.push_back({s, r.center()});
  }
  return out;
}

// Needs at least one candidate, because front() is called below; HandleNavigation checks this
// first. A remembered focus goes before a control marked firstFocus, and that before reading
// order.
Selectable* EventSystem::FirstFocus(const std::vector<std::pair<Selectable*, Vec2>>& candidates) {
  // Back to where the player was before a dialog covered it.
  while (!coveredFocus_.empty()) {
    Component* back = coveredFocus_.back().get();
    for (auto& [s, _] : candidates)
      if (s == back) {
        coveredFocus_.pop_back();
        return s;
      }
    // Still covered (a dialog over a dialog) or gone.
    if (back && static_cast<Selectable*>(back)->IsInteractable()) break;
    coveredFocus_.pop_back();
  }
  for (auto& [s, _] : candidates)
    if (s->firstFocus) return s;
  // Reading order: the top-left-most control.
  auto best = candidates.front();
  // Centres within one pixel in height count as the same row, where the left one wins: (200, 101)
  // replaces (400, 100.5) although it lies slightly lower.
  for (auto& c : candidates)
    if (c.second.y < best.second.y - 1.0f ||
        (std::abs(c.second.y - best.second.y) <= 1.0f && c.second.x < best.second.x))
      best = c;
  return best.first;
}

// Expects from to be among the candidates, since distances would otherwise be measured from the
// screen's corner. Returns null when nothing lies that way, and the focus then stays put without
// wrapping round.
Selectable* EventSystem::Step(const std::vector<std::pair<Selectable*, Vec2>>& candidates, Selectable* from, Vec2 dir) {
  Vec2 origin{0.0f};
  for (auto& [s, c] : candidates)
    if (s == from) origin = c;
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (auto& [s, c] : candidates) {
    if (s == from) continue;
    Vec2 d = c - origin;
    float along = glm::dot(d, dir);
    if (along <= 1.0f) continue;  // not in that direction
    // Sideways distance counts double. Going down from (100, 100), a control at (100, 300) scores
    // 200, while one at (180, 160) scores 60 + 2 * 80 = 220 and loses despite being nearer.
    float across = std::abs(d.x * dir.y - d.y * dir.x);
    float score = along + across * 2.0f;  // prefer what lies straight ahead
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

void EventSystem::HandleNavigation(Scene& scene) {
  Input& input = engine_->input();
  Vec2 dir{0.0f};
  // Screen y grows downwards, so up is negative.
  if (input.GetButtonDown(navigateUp))
    dir = {0.0f, -1.0f};
  else if (input.GetButtonDown(navigateDown))
    dir = {0.0f, 1.0f};
  else if (input.GetButtonDown(navigateLeft))
    dir = {-1.0f, 0.0f};
  else if (input.GetButtonDown(navigateRight))
    dir = {1.0f, 0.0f};
  bool submit = input.GetButtonDown(submitButton);

  std::vector<Selectable*>& navigable = navigable_;
  Navigable(scene, navigable);
  Selectable* current = focused();
  bool currentValid = current && std::find(navigable.begin(), navigable.end(), current) != navigable.end();
  // The laying out is the costly part: skip it while nothing changed.
  bool same = navigable.size() == lastNavigable_.size() &&
              std::equal(navigable.begin(), navigable.end(), lastNavigable_.begin());
  if (currentValid && same && dir == Vec2(0.0f) && !submit) return;
  // These pointers are only ever compared with the next frame's list, never followed, so they may
  // outlive their controls.
  lastNavigable_.assign(navigable.begin(), navigable.end());
  if (navigable.empty()) {
    SetFocus(nullptr);
    return;
  }
  // Say Play has the focus when a dialog with OK covers it: Play is no longer on top, so it is
  // remembered and OK takes the focus. Once the dialog closes, OK is not navigable and is not
  // remembered, and FirstFocus returns to Play.
  auto candidates = OnTop(scene, navigable);
  bool onTop = false;
  for (auto& [s, _] : candidates) onTop = onTop || s == current;
  if (!onTop) {
    // A dialog came over the focused control: remember it for when it closes.
    if (current && current->IsInteractable() && currentValid) coveredFocus_.emplace_back(*current);
    // Drops the oldest entry, which keeps the list bounded when covered screens are never returned
    // to.
    if (coveredFocus_.size() > 8) coveredFocus_.erase(coveredFocus_.begin());
    // With every control covered the focus becomes null. That keeps currentValid false, so the
    // search is repeated each frame until a control is reachable.
    SetFocus(candidates.empty() ? nullptr : FirstFocus(candidates));
    current = focused();
    // The press that found the focus moved nothing; Submit still presses it.
    dir = Vec2(0.0f);
  }
  if (!current) return;
  if (submit) {
    // Nothing gathered above may be used after this call, since a click handler can destroy
    // controls or open another screen.
    current->Click();
    return;
  }
  if (dir == Vec2(0.0f)) return;
  if (Selectable* next = Step(candidates, current, dir)) SetFocus(next);
}

}  // namespace rb
