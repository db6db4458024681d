// Camera-facing ribbons for lines and trails, billboards for particles.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/Ribbons.h"

namespace rb {
namespace {

using gl::ColorVertex;

// The two vertices a ribbon puts at the point nearest to p (its across edge).
std::pair<Vec3, Vec3> EdgeAt(const std::vector<ColorVertex>& v, Vec3 p) {
  // Neighbouring triangles repeat corner positions, so duplicates are dropped first; otherwise the
  // two nearest entries could be the same corner twice.
  std::vector<Vec3> near;
  for (const ColorVertex& c : v) {
    bool seen = false;
    for (const Vec3& n : near) seen |= Distance(n, c.position) < 1e-5f;
    if (!seen) near.push_back(c.position);
  }
  // The two nearest corners belong to the point at p only while half the ribbon's width is smaller
  // than the distance to the corners of the next point. The cases below keep to that, for instance
  // 0.5 against points 5 apart.
  std::sort(near.begin(), near.end(), [&](Vec3 a, Vec3 b) { return Distance(a, p) < Distance(b, p); });
  // at() throws if fewer than two distinct corners were found, so an empty or collapsed ribbon
  // fails the test instead of reading past the end.
  return {near.at(0), near.at(1)};
}

TEST(Ribbons, LineFacesTheCameraWithWidthAndColourAlongIt) {
  Engine engine;
  LineRenderer* line = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    GameObject& go = s.CreateObject("Shot");
    go.transform().SetPosition(Vec3(10, 0, 0));
    line = &go.AddComponent<LineRenderer>();
  });
  // These are world positions until useWorldSpace is turned off, so the object's place at x = 10
  // has no effect on the first half of the test.
  line->SetPositions({Vec3(0, 0, 0), Vec3(0, 0, 5), Vec3(0, 0, 10)});
  line->startWidth = 1.0f;
  line->endWidth = 0.2f;
  line->startColor = Vec4(1, 0, 0, 1);
  line->endColor = Vec4(0, 0, 1, 0);
  Vec3 camera(0, 20, 5);  // straight above the middle
  std::vector<ColorVertex> out;
  gl::AppendLine(*line, camera, out);
  ASSERT_EQ(out.size(), 12u);  // two segments, two triangles each
  auto [a, b] = EdgeAt(out, Vec3(0, 0, 0));
  EXPECT_NEAR(Distance(a, b), 1.0f, 1e-4f);
  // Seen from above, the ribbon lies flat: its width is along X.
  EXPECT_NEAR(std::abs(a.x - b.x), 1.0f, 1e-4f);
  EXPECT_NEAR(a.y, 0.0f, 1e-5f);
  auto [c, d] = EdgeAt(out, Vec3(0, 0, 10));
  EXPECT_NEAR(Distance(c, d), 0.2f, 1e-4f);
  auto [m0, m1] = EdgeAt(out, Vec3(0, 0, 5));
  // Halfway along, the width is the mean of both ends: (1.0 + 0.2) / 2 = 0.6.
  EXPECT_NEAR(Distance(m0, m1), 0.6f, 1e-4f);
  for (const ColorVertex& v : out) {
    // The ribbon spreads only along X, so z / 10 is each corner's share of the length. At z = 5
    // red and blue are both 0.5.
    float t = v.position.z / 10.0f;
    EXPECT_NEAR(v.color.r, 1.0f - t, 1e-4f);
    EXPECT_NEAR(v.color.b, t, 1e-4f);
  }

  // In local space the points follow the object.
  line->useWorldSpace = false;
  out.clear();
  // The camera moves to x = 10 as well, to stay straight above the line. Corners may then lie up
  // to half the start width, 0.5, to either side.
  gl::AppendLine(*line, Vec3(10, 20, 5), out);
  ASSERT_EQ(out.size(), 12u);
  for (const ColorVertex& v : out) EXPECT_NEAR(v.position.x, 10.0f, 0.51f);

  // Nothing to draw from one point, or from points all in one place.
  line->SetPositions({Vec3(1, 1, 1)});
  out.clear();
  gl::AppendLine(*line, camera, out);
  line->SetPositions({Vec3(1, 1, 1), Vec3(1, 1, 1), Vec3(1, 1, 1)});
  // The output is not cleared between these two calls, as appending keeps what is there; the one
  // check below covers both.
  gl::AppendLine(*line, camera, out);
  EXPECT_TRUE(out.empty());
}

TEST(Ribbons, TrailRunsFromTheObjectToItsOldestPointAndThinsWithAge) {
  Engine engine;
  TrailRenderer* trail = nullptr;
  GameObject* missile = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    missile = &s.CreateObject("Missile");
    trail = &missile->AddComponent<TrailRenderer>();
  });
  trail->time = 0.5f;
  trail->startWidth = 0.4f;
  trail->endWidth = 0.0f;
  trail->startColor = Vec4(1, 1, 1, 1);
  trail->endColor = Vec4(1, 1, 1, 0);
  for (int i = 0; i < 60; ++i) {
    missile->transform().SetPosition(Vec3(0, 0, static_cast<float>(i) * 0.5f));
    // Each frame takes the missile half a unit further and ages the older points by 1/60 s, so a
    // lifetime of 0.5 s spans 30 frames.
    engine.Frame(1.0f / 60.0f);
  }
  // Points older than half a second have gone: about 30 frames are left.
  ASSERT_GE(trail->points().size(), 29u);
  ASSERT_LE(trail->points().size(), 31u);
  missile->transform().SetPosition(Vec3(0, 0, 30.2f));  // moved since the last point
  std::vector<ColorVertex> out;
  double now = engine.clock().time;
  gl::AppendTrail(*trail, now, Vec3(0, 30, 15), out);
  // With n stored points and the head there are n segments of six vertices. For 30 points that
  // makes 180.
  ASSERT_EQ(out.size(), trail->points().size() * 6);  // the head adds one point
  auto [h0, h1] = EdgeAt(out, Vec3(0, 0, 30.2f));
  EXPECT_NEAR(Distance(h0, h1), 0.4f, 1e-3f);
  EXPECT_NEAR((h0.z + h1.z) * 0.5f, 30.2f, 1e-3f);
  Vec3 oldest = trail->points().front().position;
  auto [o0, o1] = EdgeAt(out, oldest);
  float age = static_cast<float>(now - trail->points().front().birth);
  // Width follows age, not distance. As endWidth is 0, a point aged 0.4 s of 0.5 s would be 0.4 *
  // 0.2 = 0.08 wide, while the head has age zero and the full 0.4.
  EXPECT_NEAR(Distance(o0, o1), 0.4f * (1.0f - age / 0.5f), 1e-3f);
  for (const ColorVertex& v : out) EXPECT_LE(v.color.a, 1.0f);

  trail->time = 0.0f;  // no time: nothing shows
  out.clear();
  gl::AppendTrail(*trail, now, Vec3(0, 30, 15), out);
  EXPECT_TRUE(out.empty());
}

TEST(Ribbons, ParticlesAreSquaresOfTheirSizeFacingTheCamera) {
  Engine engine;
  ParticleSystem* ps = nullptr;
  engine.scenes().LoadImmediately("T", [&](Scene& s) {
    GameObject& go = s.CreateObject("Smoke");
    ps = &go.AddComponent<ParticleSystem>();
    // Set while the scene loads, because the burst is expected to be there as soon as loading
    // returns. The zero emission rate keeps Simulate from adding to the five.
    ps->burstCount = 5;
    ps->emissionRate = 0.0f;
    ps->startSize = 2.0f;
    ps->endSize = 0.0f;
  });
  ASSERT_EQ(ps->particleCount(), 5);
  ps->Simulate(0.25f);
  Vec3 right = Normalized(Vec3(1, 0, 1)), up(0, 1, 0);
  std::vector<ColorVertex> out;
  gl::AppendParticles(*ps, right, up, out);
  ASSERT_EQ(out.size(), 30u);
  for (size_t q = 0; q < 5; ++q) {
    const auto& p = ps->particles()[q];
    Vec3 centre(0.0f);
    for (size_t i = 0; i < 6; ++i) centre += out[q * 6 + i].position;
    // The two triangles of a square share a diagonal, so two opposite corners are counted twice.
    // They balance each other, and the mean is still the centre.
    centre /= 6.0f;
    EXPECT_NEAR(Distance(centre, p.position), 0.0f, 1e-4f);
    float size = ps->SizeOf(p);
    // From 2 down to 0, 1.5 is a quarter of the way after 0.25 s, which fits an even shrink over a
    // lifetime of one second. The lifetime is not set here, so this number depends on the default.
    EXPECT_NEAR(size, 1.5f, 1e-4f);
    for (size_t i = 0; i < 6; ++i) {
      Vec3 off = out[q * 6 + i].position - p.position;
      EXPECT_NEAR(std::abs(Dot(off, right)), size * 0.5f, 1e-4f);
      EXPECT_NEAR(std::abs(Dot(off, up)), size * 0.5f, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace rb
