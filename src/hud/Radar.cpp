/*
 * Draws a map centred on the player and turned so that the camera's view direction points up.
 * OnInterface works out the frame's geometry once, draws water, grid, objective and enemies inside
 * a clip, then the player's arrow and the border on top. World positions are reduced to x and z,
 * taken relative to the player and turned into pixels by RadarPoint; objective and enemy marks
 * also pass through OnRadarRim, so distant ones stay visible at the edge.
 */
#include "hud/Radar.h"

#include <algorithm>
#include <cmath>

#include "enemies/EnemyLabel.h"
#include "missions/GameManager.h"
#include "missions/ObjectiveMarker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Painter.h"
#include "platform/ui/RectTransform.h"

namespace rb {

namespace {

const Color kPanel(0.04f, 0.06f, 0.09f, 0.74f);
const Color kEdge(0.8f, 0.85f, 0.9f, 0.35f);
const Color kGrid(0.8f, 0.85f, 0.9f, 0.12f);
const Color kWater(0.22f, 0.52f, 0.9f, 0.85f);
const Color kEnemy(1.0f, 0.3f, 0.22f, 1.0f);
const Color kEnemyFar(1.0f, 0.3f, 0.22f, 0.6f);
const Color kObjective(0.35f, 1.0f, 0.5f, 1.0f);
const Color kPlayer(1.0f, 1.0f, 1.0f, 1.0f);
const Color kOutline(0.0f, 0.0f, 0.0f, 0.7f);
constexpr float kRimMargin = 5.0f;  // pixels: marks on the rim stay this far inside it

// Heading of a direction on the ground, degrees (0 along +z, 90 along +x).
float HeadingOf(const Vec3& forward) { return std::atan2(forward.x, forward.z) * kRad2Deg; }

Vec2 Ground(const Vec3& p) { return Vec2(p.x, p.z); }

// A triangle as a quad with two corners in one place.
void Triangle(Painter& painter, Vec2 a, Vec2 b, Vec2 c, const Color& color) {
  const Vec2 pos[4] = {a, b, c, c};
  const Vec2 uv[4] = {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f)};
  painter.list().AddQuad(pos, uv, color, kWhiteTexture);
}

}  // namespace

// What one frame of the radar draws with.
struct Radar::Frame {
  Rect box;
  Vec2 middle;
  Vec2 player;        // world x, z
  float heading = 0;  // of the view
  float pixelsPerMetre = 1;
  float half = 0;   // half side less the rim margin
  float scale = 1;  // of the marks, with the radar's size
};

// Turns a ground offset by the view heading, then negates the forward part because screen y grows
// downward. With heading 90 and offset (10, 0), right is 0 and ahead is 10, so at 1 pixel per
// metre the result is (0, -10), straight up.
Vec2 RadarPoint(Vec2 offset, float viewHeading, float pixelsPerMetre) {
  float h = viewHeading * kDeg2Rad;
  float c = std::cos(h), s = std::sin(h);
  float right = offset.x * c - offset.y * s;
  float ahead = offset.x * s + offset.y * c;
  return Vec2(right, -ahead) * pixelsPerMetre;
}

// Shrinks both coordinates by one factor, so a mark moves onto the square rim without changing its
// direction. With half 57, (100, 50) becomes (57, 28.5) and clamped is true, while (57, 20) is
// returned unchanged. The division runs just when reach exceeds half.
Vec2 OnRadarRim(Vec2 point, float half, bool& clamped) {
  float reach = std::max(std::abs(point.x), std::abs(point.y));
  clamped = reach > half;
  return clamped ? point * (half / reach) : point;
}

void Radar::OnInterface(Painter& painter) {
  GameManager* gm = GameManager::instance;
  // Range is a divisor below, so zero or less draws no radar.
  if (!gm || gm->phase() != MissionPhase::Playing || Range <= 0.0f) return;
  const GameObject* player = gm->activePlayer.get();
  const Camera* camera = Camera::main();
  const RectTransform* place = GetComponent<RectTransform>();
  if (!player || !camera || !place) return;

  Frame f;
  f.box = place->ScreenRect(painter.screenSize());
  if (f.box.size.x <= 0.0f || f.box.size.y <= 0.0f) return;
  f.middle = f.box.center();
  f.player = Ground(player->transform().position());
  f.heading = HeadingOf(camera->transform().forward());
  // The shorter side sets the scale, so the full Range fits both ways. A side of 124 gives half 57
  // and scale 1, and with a Range of 62 one metre is one pixel.
  float side = std::min(f.box.size.x, f.box.size.y);
  f.pixelsPerMetre = side * 0.5f / Range;
  f.half = side * 0.5f - kRimMargin;
  f.scale = side / 124.0f;

  painter.DrawRect(f.box, kPanel);
  // Water is not pulled to the rim, so this clip is what cuts it off at the box.
  painter.PushClip(f.box);
  DrawWater(painter, f);
  painter.DrawLine(f.middle - Vec2(side * 0.5f, 0.0f), f.middle + Vec2(side * 0.5f, 0.0f), kGrid, 1.0f);
  painter.DrawLine(f.middle - Vec2(0.0f, side * 0.5f), f.middle + Vec2(0.0f, side * 0.5f), kGrid, 1.0f);
  DrawObjective(painter, f);
  DrawEnemies(painter, f);
  painter.PopClip();
  DrawPlayer(painter, f, HeadingOf(player->transform().forward()));
  painter.DrawFrame(f.box, kEdge, 1.5f);
}

void Radar::DrawWater(Painter& painter, const Frame& f) const {
  for (const RadarArea& water : Water) {
    Vec2 h = water.size * 0.5f;
    // Listed in order around the rectangle, so the quad does not cross itself; each corner is
    // turned separately, which lets the water rotate with the view.
    const Vec2 corners[4] = {{-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}, {-h.x, -h.y}};
    Vec2 pos[4];
    for (int i = 0; i < 4; ++i)
      pos[i] = f.middle + RadarPoint(water.centre + corners[i] - f.player, f.heading, f.pixelsPerMetre);
    const Vec2 uv[4] = {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f)};
    painter.list().AddQuad(pos, uv, kWater, kWhiteTexture);
  }
}

void Radar::DrawEnemies(Painter& painter, const Frame& f) const {
  for (const EnemyLabel* enemy : scene().System<EnemyRoster>().labels()) {
    if (!enemy->alive()) continue;
    bool far = false;
    Vec2 at = OnRadarRim(RadarPoint(Ground(enemy->transform().position()) - f.player, f.heading, f.pixelsPerMetre),
                         f.half, far);
    float size = (far ? 6.0f : 9.0f) * f.scale;
    painter.DrawTextureCentered(f.middle + at, Vec2(size + 2.0f * f.scale), kCircleTexture, kOutline);
    painter.DrawTextureCentered(f.middle + at, Vec2(size), kCircleTexture, far ? kEnemyFar : kEnemy);
  }
}

void Radar::DrawObjective(Painter& painter, const Frame& f) const {
  const Transform* goal = CurrentCheckpoint(*GameManager::instance);
  if (!goal) return;
  bool far = false;
  Vec2 at = f.middle +
            OnRadarRim(RadarPoint(Ground(goal->position()) - f.player, f.heading, f.pixelsPerMetre), f.half, far);
  float r = 7.0f * f.scale;
  const Vec2 uv[4] = {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f)};
  // Two pixels larger than the diamond and drawn first, so it shows as a dark border.
  const Vec2 outline[4] = {at + Vec2(0, -r - 2), at + Vec2(r + 2, 0), at + Vec2(0, r + 2), at + Vec2(-r - 2, 0)};
  const Vec2 diamond[4] = {at + Vec2(0, -r), at + Vec2(r, 0), at + Vec2(0, r), at + Vec2(-r, 0)};
  painter.list().AddQuad(outline, uv, kOutline, kWhiteTexture);
  painter.list().AddQuad(diamond, uv, kObjective, kWhiteTexture);
}

void Radar::DrawPlayer(Painter& painter, const Frame& f, float playerHeading) const {
  // Relative to the view: equal headings give ahead (0, -1), pointing up, and a player facing 90
  // degrees further gives (1, 0), pointing right.
  float a = (playerHeading - f.heading) * kDeg2Rad;
  Vec2 ahead(std::sin(a), -std::cos(a)), right(-ahead.y, ahead.x);
  float r = 8.0f * f.scale;
  auto arrow = [&](float grow, const Color& color) {
    float s = r + grow;
    Triangle(painter, f.middle + ahead * s, f.middle - ahead * s * 0.7f + right * s * 0.75f,
             f.middle - ahead * s * 0.7f - right * s * 0.75f, color);
  };
  arrow(2.5f * f.scale, kOutline);
  arrow(0.0f, kPlayer);
}

}  // namespace rb
