/*
 * Follows the latest rocket with a second camera and fits its picture into a rectangle of the
 * interface. LateUpdate picks the rocket, places the camera and switches it on or off; OnInterface
 * reads that switch, so frame and picture appear together.
 */
#include "cameras/MissileCamera.h"

#include <algorithm>

#include "platform/core/EnabledComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Painter.h"
#include "platform/ui/RectTransform.h"
#include "weapons/MoverMissile.h"

namespace rb {

void MissileCamera::OnEnable() {
  rocket_ = nullptr;
  // A time far in the past keeps the picture off until a rocket has been seen.
  lastSeen_ = -1e9f;
  if (auto* camera = GetComponent<Camera>()) camera->SetEnabled(false);
}

MoverMissile* MissileCamera::Newest() const {
  MoverMissile* newest = nullptr;
  for (MoverMissile* m : EnabledComponents<MoverMissile>::In(scene()))
    if (!newest || m->launchTime() > newest->launchTime()) newest = m;
  return newest;
}

bool MissileCamera::showing() const {
  const auto* camera = GetComponent<Camera>();
  return camera && camera->enabled();
}

void MissileCamera::LateUpdate() {
  // A newer rocket takes the picture over.
  MoverMissile* newest = Newest();
  MoverMissile* current = rocket_.get();
  if (newest && (!current || newest->launchTime() > current->launchTime())) rocket_ = current = newest;
  // A pooled rocket that has gone off waits, inactive, for its next launch.
  if (current && !current->isActiveAndEnabled()) rocket_ = current = nullptr;
  float now = Time::time();
  if (current) {
    // Once the rocket is gone neither this time nor the position changes, so the camera stays
    // where it last followed.
    lastSeen_ = now;
    const Transform& r = current->transform();
    transform().SetPosition(r.position() - r.forward() * Behind + Vec3(0.0f, Above, 0.0f));
    transform().LookAt(r.position() + r.forward() * 10.0f);
  }
  if (auto* camera = GetComponent<Camera>()) {
    // A rocket last seen at 12.0 s keeps the picture on until 13.0 s with the default hold.
    camera->SetEnabled(now - lastSeen_ <= HoldSeconds);
    FitToView(*camera);
  }
}

void MissileCamera::FitToView(Camera& camera) const {
  const RectTransform* view = View.get();
  Vec2 screen = Camera::screenSize();
  if (!view || screen.x <= 0.0f || screen.y <= 0.0f) return;
  Rect r = view->ScreenRect(screen);
  // The camera takes fractions of the screen: on 1280 x 720, a view at (960, 36) sized 256 x 144
  // becomes 0.75, 0.05, 0.2, 0.2.
  camera.rect = ViewportRect{r.min.x / screen.x, r.min.y / screen.y, r.size.x / screen.x, r.size.y / screen.y};
}

void MissileCamera::OnInterface(Painter& painter) {
  const RectTransform* view = View.get();
  if (!view || !showing()) return;
  Rect r = view->ScreenRect(painter.screenSize());
  const Color edge(0.92f, 0.94f, 1.0f, 0.9f);
  // Three units on each side, hence six on the size.
  painter.DrawFrame(Rect{r.min - Vec2(3.0f), r.size + Vec2(6.0f)}, edge, 3.0f);
  // A caption in the top-left corner, on a dark strip that keeps it readable.
  float caption = std::max(13.0f, r.size.y * 0.09f);
  painter.DrawRect(Rect{r.min, {caption * 8.4f, caption * 1.5f}}, Color(0.05f, 0.06f, 0.1f, 0.7f));
  painter.DrawText(Rect{r.min + Vec2(caption * 0.4f, caption * 0.2f), {caption * 8.0f, caption * 1.3f}}, "MISSILE CAM",
                   caption, edge);
}

}  // namespace rb
