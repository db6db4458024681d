/*
 * Turns a scene's canvases into one frame's draw list and finds the graphic under a point.
 * LayOutCanvases orders the root canvases, gives each a mapping and walks its objects into flat
 * lists of rectangles and graphics in drawing order. Raycast reads the graphics backwards, so the
 * topmost hit wins. BuildUiDrawList draws the graphics before the first enabled InterfaceLayer,
 * runs the OnInterface calls, draws the remaining graphics and ends with the focus ring.
 */
#include "platform/ui/UiDrawListBuilder.h"

#include <algorithm>
#include <functional>

#include "platform/core/EnabledComponents.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InterfaceLayer.h"
#include "platform/ui/Painter.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace rb {

UiView UiView::FromCamera(Vec2 screenSize, const Mat4& viewProjection, const Vec3& cameraPosition,
                          const Quat& cameraRotation) {
  UiView v;
  v.screenSize = screenSize;
  v.hasViewProjection = true;
  v.viewProjection = viewProjection;
  v.cameraPosition = cameraPosition;
  v.cameraRotation = cameraRotation;
  return v;
}

WorldToScreen UiView::Projection() const {
  // An explicit worldToScreen wins over the matrix. An empty function means there is no camera,
  // and LayOutCanvases then leaves out world canvases.
  if (worldToScreen) return worldToScreen;
  if (!hasViewProjection) return {};
  Mat4 vp = viewProjection;
  Vec2 size = screenSize;
  return [vp, size](const Vec3& world, Vec2& screen) {
    Vec4 clip = vp * Vec4(world, 1.0f);
    if (clip.w <= 1e-5f) return false;  // on or behind the camera plane
    Vec2 ndc{clip.x / clip.w, clip.y / clip.w};
    // Clip space has y up, the screen y down: at 1280x720, ndc (0, 0.5) becomes (640, 180).
    screen = {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y};
    return true;
  };
}

bool MapCorners(const CanvasMapping& mapping, const Rect& r, Vec2 (&out)[4]) {
  Vec2 a = r.min, b = r.max();
  bool ok = mapping.TryMap({a.x, a.y}, out[0]);
  // The call stands before the && so that each corner is attempted even after an earlier one
  // failed.
  ok = mapping.TryMap({b.x, a.y}, out[1]) && ok;
  ok = mapping.TryMap({b.x, b.y}, out[2]) && ok;
  ok = mapping.TryMap({a.x, b.y}, out[3]) && ok;
  return ok;
}

namespace {

Rect BoxOf(const Vec2 (&c)[4]) {
  Vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
  Vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
  return {lo, hi - lo};
}

Rect Intersect(const Rect& a, const Rect& b) {
  Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
  return {lo, glm::max(hi - lo, Vec2(0.0f))};
}

float Cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Inside a convex quad of either winding (edges included).
bool InQuad(const Vec2 (&q)[4], Vec2 p) {
  // The sign of the cross product tells on which side of an edge the point lies. Inside, no two
  // edges disagree, whichever way the corners run. The 1e-4 tolerance lets points on an edge count
  // as inside.
  bool anyPos = false, anyNeg = false;
  for (int i = 0; i < 4; ++i) {
    float c = Cross2(q[(i + 1) % 4] - q[i], p - q[i]);
    anyPos = anyPos || c > 1e-4f;
    anyNeg = anyNeg || c < -1e-4f;
  }
  return !(anyPos && anyNeg);
}

bool IsWorld(const Canvas& c) { return c.renderMode == CanvasMode::WorldSpace; }

// Whether a canvas is drawn on its own: no canvas above it in the hierarchy.
bool IsRootCanvas(const Canvas& c) {
  // A disabled canvas above counts too, so switching a parent canvas off does not turn its nested
  // canvases into roots.
  for (Transform* t = c.transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

// The mapping of a world canvas: a plane at the canvas object, turned to the
// camera or by the object's own rotation, never shown mirrored.
CanvasMapping WorldMapping(const Canvas& canvas, const UiView& view, const WorldToScreen* project) {
  CanvasMapping m;
  m.world = true;
  m.project = project;
  const Transform& t = canvas.transform();
  Quat rot = canvas.faceCamera ? view.cameraRotation : t.rotation();
  Vec3 scale = t.lossyScale();
  Vec2 size = canvas.CanvasSize(view.screenSize);
  RectTransform* rt = canvas.GetComponent<RectTransform>();
  Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
  Vec3 ax = rot * vec3::right * (canvas.worldUnitsPerUnit * scale.x);
  Vec3 ay = rot * vec3::down * (canvas.worldUnitsPerUnit * scale.y);
  // The readable face looks back along -forward (as a camera looking at it
  // sees it). Seen from behind, swap left and right so text still reads.
  Vec3 forward = rot * vec3::forward;
  Vec3 at = t.position();
  if (!canvas.faceCamera && Dot(view.cameraPosition - at, forward) > 0.0f) ax = -ax;
  // Steps back from the object's position so that the pivot lands on it: with width 200 and pivot
  // 0.25 the origin lies 50 units along -ax. This needs ax after the flip above, or a plane seen
  // from behind would shift sideways.
  m.worldOrigin = at - ax * (size.x * pivot.x) - ay * (size.y * pivot.y);
  m.worldX = ax;
  m.worldY = ay;
  // Pixels per canvas unit around the middle, for picking glyph bitmaps.
  Vec2 c = size * 0.5f, p0, px, py;
  // The longer axis counts, so text seen at a slant gets glyphs large enough for its less
  // foreshortened direction. If a probe point cannot be projected, the default of 1 stays.
  if (m.TryMap(c, p0) && m.TryMap(c + Vec2(10.0f, 0.0f), px) && m.TryMap(c + Vec2(0.0f, 10.0f), py))
    m.pixelsPerUnit = std::max(glm::length(px - p0), glm::length(py - p0)) / 10.0f;
  return m;
}

// Walks one canvas depth first, adding an object's graphics before those of its children, which
// makes list order the drawing order. It holds references into the caller's layout and must not
// outlive it. interfaceFound is shared between canvases so that only the first layer of the frame
// sets the split.
struct Walker {
  UiFrameLayout& out;
  const UiView& view;
  const std::vector<std::pair<const Graphic*, Color>>& tints;
  bool& interfaceFound;  // across the canvases of the frame

  const Color* TintOf(const Graphic* g) const {
    // The last one set wins, as a map filled in this order would keep.
    for (auto it = tints.rbegin(); it != tints.rend(); ++it)
      if (it->first == g) return &it->second;
    return nullptr;
  }

  // The clip is passed by value, so a mask narrows it for its own object and descendants but not
  // for siblings.
  void Walk(GameObject& go, const Rect& parentRect, const Rect& canvasRect, int canvas, bool root, bool clipped,
            Rect clip) {
    if (!go.activeInHierarchy() || go.destroyed()) return;
    if (!root)
      if (Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->enabled()) return;
    RectTransform* rt = go.GetComponent<RectTransform>();
    Rect r = root ? canvasRect : rt ? rt->RectIn(parentRect) : canvasRect;
    out.objectRects.push_back({&go, canvas, r});
    if (!interfaceFound)
      if (InterfaceLayer* layer = go.GetComponent<InterfaceLayer>(); layer && layer->enabled()) {
        // Noted before this object's own graphics are added, so they are drawn above the interface
        // pass, like everything after them.
        interfaceFound = true;
        out.underInterface = out.graphics.size();
      }
    if (RectMask* mask = go.GetComponent<RectMask>(); mask && mask->isActiveAndEnabled()) {
      Vec2 corners[4];
      MapCorners(out.mappings[static_cast<size_t>(canvas)], r, corners);
      // Clips are upright screen boxes, so a mask on a tilted world canvas cuts along the box
      // around its corners.
      Rect box = BoxOf(corners);
      clip = clipped ? Intersect(clip, box) : box;
      clipped = true;
    }
    for (Component* c : go.components()) {
      auto* g = dynamic_cast<Graphic*>(c);
      if (!g || !g->isActiveAndEnabled()) continue;
      UiGraphicEntry e;
      e.graphic = g;
      e.canvas = canvas;
      e.rect = r;
      e.clipped = clipped;
      e.clip = clip;
      if (const Color* tint = TintOf(g)) e.tint = *tint;
      e.tint.a *= out.canvases[static_cast<size_t>(canvas)]->alpha;
      out.graphics.push_back(e);
    }
    // An object without a RectTransform does not hand on its parent's rectangle: its children are
    // laid out against the whole canvas, even deep inside a small panel.
    const Rect& inner = rt || root ? r : canvasRect;
    for (Transform* child : go.transform().children())
      Walk(child->gameObject(), inner, canvasRect, canvas, false, clipped, clip);
  }
};

// std::less orders unrelated pointers consistently, which plain < does not promise. The sort and
// the binary search in ScreenRectOf must use the same order.
bool ByObject(const UiFrameLayout::ObjectRect& a, const UiFrameLayout::ObjectRect& b) {
  return std::less<const GameObject*>()(a.object, b.object);
}

}  // namespace

// World canvases come first, farthest to nearest, then screen canvases by rising sortingOrder, so
// later ones cover earlier ones. Distance is negated so one ascending comparison serves both:
// distances 10 and 3 give keys -10 and -3.
void CanvasesInOrder(Scene& scene, const UiView& view, UiFrameLayout::Scratch& scratch, std::vector<Canvas*>& out) {
  out.clear();
  scratch.world.clear();
  scratch.screen.clear();
  for (Canvas* c : EnabledComponents<Canvas>::In(scene)) {
    if (!c->isActiveAndEnabled() || !IsRootCanvas(*c)) continue;
    // Ties keep scene order: the index breaks them.
    if (IsWorld(*c))
      scratch.world.push_back({-Distance(c->transform().position(), view.cameraPosition), scratch.world.size(), c});
    else
      scratch.screen.push_back({static_cast<float>(c->sortingOrder), scratch.screen.size(), c});
  }
  auto byKey = [](const UiFrameLayout::Scratch::Ordered& a, const UiFrameLayout::Scratch::Ordered& b) {
    return a.key != b.key ? a.key < b.key : a.index < b.index;
  };
  std::sort(scratch.world.begin(), scratch.world.end(), byKey);
  std::sort(scratch.screen.begin(), scratch.screen.end(), byKey);
  for (const auto& o : scratch.world) out.push_back(o.canvas);
  for (const auto& o : scratch.screen) out.push_back(o.canvas);
}

std::vector<Canvas*> CanvasesInOrder(Scene& scene, const UiView& view) {
  UiFrameLayout::Scratch scratch;
  std::vector<Canvas*> out;
  CanvasesInOrder(scene, view, scratch, out);
  return out;
}

void LayOutCanvases(Scene& scene, const UiView& view, UiFrameLayout& out) {
  out.mappings.clear();
  out.graphics.clear();
  // Set before the canvas loop, because world mappings project through a pointer to it while being
  // built.
  out.projection = view.Projection();
  out.objectRects.clear();
  CanvasesInOrder(scene, view, out.scratch, out.canvases);
  bool interfaceFound = false;
  // Canvases that cannot be placed drop out; the others keep their order.
  size_t kept = 0;
  for (size_t i = 0; i < out.canvases.size(); ++i) {
    Canvas* canvas = out.canvases[i];
    CanvasMapping mapping;
    if (IsWorld(*canvas)) {
      if (!out.projection) continue;  // no camera: world canvases cannot be placed
      mapping = WorldMapping(*canvas, view, &out.projection);
      Vec2 corners[4];
      if (!MapCorners(mapping, {Vec2(0.0f), canvas->CanvasSize(view.screenSize)}, corners)) continue;
    } else {
      mapping = CanvasMapping::Scaled(canvas->ScaleFactor(view.screenSize));
    }
    // Entries store the compacted index, which matches out.mappings: if the first of three
    // canvases drops out, the second gets index 0. kept never passes i, so writing in place loses
    // no unread canvas.
    int index = static_cast<int>(kept);
    out.canvases[kept++] = canvas;
    out.mappings.push_back(mapping);
    out.scratch.tints.clear();
    // Tints are gathered before the walk because a Selectable may tint a graphic on another
    // object, which the walk could reach first.
    canvas->gameObject().ForEachComponentInChildren<Selectable>([&](Selectable& s) {
      if (Graphic* g = s.TintedGraphic()) out.scratch.tints.emplace_back(g, s.CurrentTint());
    });
    Walker w{out, view, out.scratch.tints, interfaceFound};
    Rect canvasRect{Vec2(0.0f), canvas->CanvasSize(view.screenSize)};
    w.Walk(canvas->gameObject(), canvasRect, canvasRect, index, true, false, {});
  }
  out.canvases.resize(kept);
  // Without a layer all graphics count as under the interface, so OnInterface drawing lands on top
  // of them.
  if (!interfaceFound) out.underInterface = out.graphics.size();
  std::sort(out.objectRects.begin(), out.objectRects.end(), ByObject);
  // The world mappings point at out.projection; fix the pointers now that the
  // vectors are final.
  for (CanvasMapping& m : out.mappings)
    if (m.world) m.project = &out.projection;
}

Graphic* UiFrameLayout::Raycast(Vec2 p) const {
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    const UiGraphicEntry& e = *it;
    // Handlers earlier in the same frame may have hidden widgets since the
    // layout was made: those take nothing.
    if (!e.graphic->raycastTarget || !e.graphic->isActiveAndEnabled()) continue;
    if (e.clipped && !e.clip.Contains(p)) continue;
    Vec2 corners[4];
    if (!MapCorners(mappings[static_cast<size_t>(e.canvas)], e.rect, corners)) continue;
    if (InQuad(corners, p)) return e.graphic;
  }
  return nullptr;
}

bool UiFrameLayout::ScreenRectOf(const GameObject& object, Rect& out) const {
  // The probe needs only the object pointer, since ByObject compares nothing else.
  auto it = std::lower_bound(objectRects.begin(), objectRects.end(), ObjectRect{&object, 0, {}}, ByObject);
  if (it == objectRects.end() || it->object != &object) return false;
  Vec2 corners[4];
  MapCorners(mappings[static_cast<size_t>(it->canvas)], it->rect, corners);
  out = BoxOf(corners);
  return true;
}

void AddGraphics(const UiFrameLayout& layout, UiDrawList& list, size_t begin, size_t end) {
  bool clipped = false;
  Rect clip;
  for (size_t i = begin; i < end && i < layout.graphics.size(); ++i) {
    const UiGraphicEntry& e = layout.graphics[i];
    // The clip is switched only when it differs from the previous entry's. Entries carry the
    // already intersected clip, so the old one is popped before the new one is pushed, not nested.
    if (e.clipped != clipped || (e.clipped && !(e.clip == clip))) {
      if (clipped) list.PopClip();
      if (e.clipped) list.PushClip(e.clip);
      clipped = e.clipped;
      clip = e.clip;
    }
    if (e.tint.a > 0.0f) e.graphic->Populate(list, layout.mappings[static_cast<size_t>(e.canvas)], e.rect, e.tint);
  }
  if (clipped) list.PopClip();
}

void AddCanvases(const UiFrameLayout& layout, UiDrawList& list) {
  AddGraphics(layout, list, 0, layout.graphics.size());
}

void AddCanvases(Scene& scene, const UiView& view, UiDrawList& list) {
  UiFrameLayout layout;
  LayOutCanvases(scene, view, layout);
  AddCanvases(layout, list);
}

void RunInterfacePass(Scene& scene, const UiView& view, UiDrawList& list) {
  Painter painter(list, view.screenSize);
  // A copy: a component may create or destroy others while drawing. Kept for
  // the thread, so a steady frame allocates nothing.
  thread_local std::vector<Ref<Component>> targets;
  targets.clear();
  for (Component* c : scene.interfaceList()) targets.emplace_back(*c);
  for (auto& ref : targets) {
    Component* c = ref.get();
    // Checked at each turn, because an earlier OnInterface may have destroyed or disabled this
    // component.
    if (!c || !c->isActiveAndEnabled()) continue;
    c->OnInterface(painter);
    while (list.clipping()) list.PopClip();  // a mask left open ends with its owner
  }
}

void AddFocusRing(const UiFrameLayout& layout, UiDrawList& list) {
  EventSystem* events = EventSystem::Current();
  Selectable* focused = events ? events->focused() : nullptr;
  if (!focused || !focused->IsInteractable() || events->focusRingColor.a <= 0.0f) return;
  Rect r;
  if (!layout.ScreenRectOf(focused->gameObject(), r)) return;
  // A frame just outside the control, so gamepad players see where they are.
  Painter painter(list, Vec2(0.0f));
  float t = events->focusRingWidth;
  // Grows the box by 1.5 ring widths per side: a ring of 4 around a 100x40 control at (50, 50)
  // gives a 112x52 frame at (44, 44).
  painter.DrawFrame({r.min - Vec2(t * 1.5f), r.size + Vec2(t * 3.0f)}, events->focusRingColor, t);
}

// This form discards its layout. The overload below fills the caller's, which can serve raycasts
// afterwards and whose vectors keep their capacity between frames.
void BuildUiDrawList(Scene& scene, const UiView& view, UiDrawList& list) {
  UiFrameLayout layout;
  BuildUiDrawList(scene, view, list, layout);
}

void BuildUiDrawList(Scene& scene, const UiView& view, UiDrawList& list, UiFrameLayout& layout) {
  list.Clear();
  LayOutCanvases(scene, view, layout);
  AddGraphics(layout, list, 0, layout.underInterface);
  RunInterfacePass(scene, view, list);
  AddGraphics(layout, list, layout.underInterface, layout.graphics.size());
  AddFocusRing(layout, list);
}

}  // namespace rb
