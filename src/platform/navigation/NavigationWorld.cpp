#include "platform/navigation/NavigationWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <DetourCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavRuntime.h"

namespace rb {

namespace {

// Nodes of the A* search for path queries made by game code.
constexpr int kQueryNodes = 4096;
// Largest agent radius the crowd's neighbour grid is sized for.
constexpr float kMaxAgentRadius = 4.0f;
// A transform moved by more than this since the world wrote it was moved by code.
constexpr float kTeleportEpsilon = 1e-3f;
// Obstacles that turn by more than this re-cut the mesh.
constexpr float kObstacleTurnDegrees = 3.0f;
// A destination that moves less than this (or a tenth of the way to it) since
// the last path search slides the path's end instead of searching again.
constexpr float kSlideTarget = 1.0f;
// Tiles re-cut per frame at most.
constexpr int kTilesPerFrame = 16;

float Heading(const Quat& q) {
  Vec3 f = q * vec3::forward;
  return std::atan2(f.x, f.z) * kRad2Deg;
}

float HorizontalLength(const float* v) { return std::sqrt(v[0] * v[0] + v[2] * v[2]); }

}  // namespace

NavigationWorld::NavigationWorld(Scene& scene) : scene_(&scene) {}

NavigationWorld::~NavigationWorld() {
  for (NavMeshAgent* a : agents_) {
    a->world_ = nullptr;
    a->crowdIndex_ = -1;
    a->slot_ = -1;
  }
  for (NavMeshObstacle* o : obstacles_) {
    o->world_ = nullptr;
    o->ref_ = 0;
    o->carved_ = false;
    o->slot_ = -1;
    o->proxy_ = -1;
  }
}

bool NavigationWorld::hasNavMesh() const { return rt_ != nullptr; }

bool NavigationWorld::Install(std::shared_ptr<const NavMeshData> data) {
  if (!data) return false;
  // Everyone leaves the old mesh first: their crowd indices die with it.
  for (NavMeshAgent* a : agents_) Leave(*a);
  for (NavMeshObstacle* o : obstacles_) {
    o->ref_ = 0;
    o->carved_ = false;
    o->proxy_ = -1;
  }
  rt_.reset();
  data_.reset();

  std::string error;
  std::unique_ptr<NavRuntime> rt = MakeRuntime(*data, &error);
  if (rt) {
    rt->query.reset(dtAllocNavMeshQuery());
    if (!rt->query || dtStatusFailed(rt->query->init(rt->mesh.get(), kQueryNodes))) {
      error = "the path query could not be set up";
      rt.reset();
    }
  }
  if (rt) {
    rt->crowd.reset(dtAllocCrowd());
    float maxRadius = std::max(kMaxAgentRadius, data->settings.agentRadius * 2.0f);
    if (!rt->crowd || !rt->crowd->init(data->settings.maxAgents, maxRadius, rt->mesh.get())) {
      error = "the crowd could not be set up";
      rt.reset();
    }
  }
  if (!rt) {
    log::Error("navigation mesh of scene \"" + scene_->name() + "\" could not be loaded: " + error);
    return false;
  }

  // Avoidance quality 0..3: more velocity samples cost more and steer better.
  for (int q = 0; q < 4; ++q) {
    dtObstacleAvoidanceParams p = *rt->crowd->getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = static_cast<unsigned char>(q < 2 ? 5 + q : 7);
    p.adaptiveRings = static_cast<unsigned char>(q < 1 ? 2 : 2 + (q > 1) + (q > 2));
    p.adaptiveDepth = static_cast<unsigned char>(q < 1 ? 1 : q < 3 ? 2 : 3);
    rt->crowd->setObstacleAvoidanceParams(q, &p);
  }
  rt->crowd->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);

  rt_ = std::move(rt);
  data_ = std::move(data);
  settings_ = data_->settings;
  for (NavMeshObstacle* o : obstacles_)
    if (o->isActiveAndEnabled()) PlaceObstacle(*o);
  FlushObstacles();
  for (NavMeshAgent* a : agents_) Join(*a);
  return true;
}

void NavigationWorld::FlushObstacles() {
  if (!rt_) return;
  // Each update handles a bounded batch of requests; a handful of rounds cuts
  // every obstacle placed at load time before the first frame.
  for (int round = 0; round < 4096; ++round) {
    bool done = false;
    rt_->tileCache->update(0.0f, rt_->mesh.get(), &done);
    if (done) break;
  }
  upToDate_ = true;
}

// ---- membership --------------------------------------------------------------

void NavigationWorld::Register(NavMeshAgent& agent) {
  agent.world_ = this;
  agent.slot_ = static_cast<int>(agents_.size());
  agents_.push_back(&agent);
  Join(agent);
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
  Leave(agent);
  int slot = agent.slot_;
  if (slot >= 0 && slot < static_cast<int>(agents_.size()) && agents_[static_cast<size_t>(slot)] == &agent) {
    agents_[static_cast<size_t>(slot)] = agents_.back();
    agents_[static_cast<size_t>(slot)]->slot_ = slot;
    agents_.pop_back();
  }
  agent.slot_ = -1;
}

void NavigationWorld::Register(NavMeshObstacle& obstacle) {
  obstacle.world_ = this;
  obstacle.slot_ = static_cast<int>(obstacles_.size());
  obstacles_.push_back(&obstacle);
  // Where it appears it counts as standing still: scene obstacles are cut at once.
  obstacle.lastPosition_ = obstacle.transform().position();
  obstacle.velocity_ = Vec3(0.0f);
  obstacle.stillTime_ = obstacle.carvingTimeToStationary;
  if (rt_) PlaceObstacle(obstacle);
}

void NavigationWorld::Unregister(NavMeshObstacle& obstacle) {
  RemoveObstacle(obstacle);
  RemoveProxy(obstacle);
  int slot = obstacle.slot_;
  if (slot >= 0 && slot < static_cast<int>(obstacles_.size()) && obstacles_[static_cast<size_t>(slot)] == &obstacle) {
    obstacles_[static_cast<size_t>(slot)] = obstacles_.back();
    obstacles_[static_cast<size_t>(slot)]->slot_ = slot;
    obstacles_.pop_back();
  }
  obstacle.slot_ = -1;
}

bool NavigationWorld::Snap(const Vec3& point, const Vec3& halfExtents, Vec3& out, unsigned int* ref) const {
  if (!rt_) return false;
  dtPolyRef poly = 0;
  float nearest[3];
  if (dtStatusFailed(rt_->query->findNearestPoly(Ptr(point), Ptr(halfExtents), &rt_->filter, &poly, nearest)) || !poly)
    return false;
  out = ToVec3(nearest);
  if (ref) *ref = poly;
  return true;
}

static dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof(p));
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(a.avoidanceQuality, 0, 3));
  p.queryFilterType = 0;
  return p;
}

bool NavigationWorld::Join(NavMeshAgent& agent) {
  if (!rt_ || agent.crowdIndex_ >= 0 || !agent.isActiveAndEnabled()) return agent.crowdIndex_ >= 0;
  Vec3 feet = agent.transform().position() - Vec3(0.0f, agent.baseOffset, 0.0f);
  agent.triedOffset_ = agent.baseOffset;
  Vec3 snapped;
  unsigned int ref = 0;
  if (!Snap(feet, Vec3(kJoinReach, kJoinReachUp, kJoinReach), snapped, &ref)) {
    // Off the mesh: remember where we looked, so we try again only once moved.
    agent.written_ = agent.transform().position();
    return false;
  }
  dtCrowdAgentParams p = ParamsOf(agent);
  int idx = rt_->crowd->addAgent(Ptr(snapped), &p);
  if (idx < 0) {
    agent.written_ = agent.transform().position();
    return false;  // the crowd is full
  }
  agent.crowdIndex_ = idx;
  agent.sentSpeed_ = agent.speed;
  agent.sentAcceleration_ = agent.acceleration;
  agent.sentRadius_ = agent.radius;
  agent.sentHeight_ = agent.height;
  agent.sentQuality_ = agent.avoidanceQuality;
  agent.targetSent_ = false;
  agent.arrived_ = false;
  Vec3 placed = snapped + Vec3(0.0f, agent.baseOffset, 0.0f);
  agent.transform().SetPosition(placed);
  agent.written_ = agent.transform().position();
  if (agent.hasDestination_) SendTarget(agent);
  return true;
}

void NavigationWorld::Leave(NavMeshAgent& agent) {
  if (rt_ && agent.crowdIndex_ >= 0) {
    rt_->crowd->removeAgent(agent.crowdIndex_);
    roomFreed_ = true;
  }
  agent.crowdIndex_ = -1;
  agent.targetSent_ = false;
  agent.arrived_ = false;
}

// ---- targets -----------------------------------------------------------------

bool NavigationWorld::SetDestination(NavMeshAgent& agent, const Vec3& target) {
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
  agent.requested_ = target;
  Vec3 snapped;
  unsigned int ref = 0;
  if (!Snap(target, Vec3(kDestinationReach, kDestinationReachUp, kDestinationReach), snapped, &ref)) {
    // No mesh near the target: the agent keeps its earlier goal.
    if (!agent.hasDestination_) agent.destination_ = target;
    return false;
  }
  bool wasSet = agent.hasDestination_;
  Vec3 before = agent.destination_;
  agent.destination_ = snapped;
  agent.hasDestination_ = true;
  if (agent.crowdIndex_ < 0) return false;
  if (wasSet && agent.targetSent_ && Distance(before, snapped) < 1e-4f) return true;
  if (agent.arrived_) {
    // A goal that moves a little while we stand inside the stopping distance
    // does not set the agent off again.
    const dtCrowdAgent* ag = rt_->crowd->getAgent(agent.crowdIndex_);
    if (Distance(ToVec3(ag->npos), snapped) <= agent.stoppingDistance) return true;
    agent.arrived_ = false;
  }
  // Chasers re-aim every frame at a target that moves a little. Sliding the end
  // of the current path costs next to nothing; a full search runs once the
  // target has drifted far from where the last one aimed, relative to how far
  // away it is.
  const dtCrowdAgent* ag = rt_->crowd->getAgent(agent.crowdIndex_);
  if (agent.targetSent_ && !agent.stopped_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    float away = Distance(ToVec3(ag->npos), snapped);
    float drift = Distance(agent.planned_, snapped);
    if (drift < std::max(kSlideTarget, away * 0.1f)) {
      dtCrowdAgent* edit = rt_->crowd->getEditableAgent(agent.crowdIndex_);
      if (edit->corridor.moveTargetPosition(Ptr(snapped), rt_->query.get(), &rt_->filter)) {
        dtVcopy(edit->targetPos, edit->corridor.getTarget());
        edit->targetRef = edit->corridor.getLastPoly();
        agent.destination_ = ToVec3(edit->corridor.getTarget());
        return true;
      }
    }
  }
  SendTarget(agent);
  return true;
}

void NavigationWorld::SendTarget(NavMeshAgent& agent) {
  if (!rt_ || agent.crowdIndex_ < 0 || !agent.hasDestination_) return;
  Vec3 snapped;
  unsigned int ref = 0;
  if (!Snap(agent.destination_, Vec3(kDestinationReach, kDestinationReachUp, kDestinationReach), snapped, &ref)) return;
  agent.destination_ = snapped;
  agent.planned_ = snapped;
  agent.targetSent_ = true;
  if (agent.stopped_) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    rt_->crowd->requestMoveVelocity(agent.crowdIndex_, zero);
    return;
  }
  rt_->crowd->requestMoveTarget(agent.crowdIndex_, ref, Ptr(snapped));
}

void NavigationWorld::ResetPath(NavMeshAgent& agent) {
  agent.hasDestination_ = false;
  agent.targetSent_ = false;
  agent.arrived_ = false;
  if (rt_ && agent.crowdIndex_ >= 0) rt_->crowd->resetMoveTarget(agent.crowdIndex_);
}

void NavigationWorld::SetStopped(NavMeshAgent& agent) {
  if (!rt_ || agent.crowdIndex_ < 0) return;
  if (agent.stopped_) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    rt_->crowd->requestMoveVelocity(agent.crowdIndex_, zero);
  } else if (agent.hasDestination_) {
    agent.arrived_ = false;
    SendTarget(agent);
  }
}

bool NavigationWorld::Warp(NavMeshAgent& agent, const Vec3& position) {
  if (!rt_ || !agent.isActiveAndEnabled()) return false;
  Vec3 snapped;
  if (!Snap(position, Vec3(kJoinReach, kJoinReachUp, kJoinReach), snapped, nullptr)) return false;
  Leave(agent);
  agent.hasDestination_ = false;
  agent.transform().SetPosition(snapped + Vec3(0.0f, agent.baseOffset, 0.0f));
  return Join(agent);
}

void NavigationWorld::SyncParams(NavMeshAgent& a) {
  if (a.sentSpeed_ == a.speed && a.sentAcceleration_ == a.acceleration && a.sentRadius_ == a.radius &&
      a.sentHeight_ == a.height && a.sentQuality_ == a.avoidanceQuality)
    return;
  dtCrowdAgentParams p = ParamsOf(a);
  rt_->crowd->updateAgentParameters(a.crowdIndex_, &p);
  a.sentSpeed_ = a.speed;
  a.sentAcceleration_ = a.acceleration;
  a.sentRadius_ = a.radius;
  a.sentHeight_ = a.height;
  a.sentQuality_ = a.avoidanceQuality;
}

// Brakes an agent that has come within its stopping distance: with the speed
// it has, braking at its acceleration takes v^2 / 2a, so it starts that early.
void NavigationWorld::ApplyStopping(NavMeshAgent& agent) {
  if (agent.crowdIndex_ < 0 || !agent.hasDestination_ || agent.stopped_ || agent.arrived_) return;
  if (agent.stoppingDistance <= 0.0f) return;
  const dtCrowdAgent* ag = rt_->crowd->getAgent(agent.crowdIndex_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
  float v = HorizontalLength(ag->vel);
  float brake = agent.acceleration > 0.0f ? v * v / (2.0f * agent.acceleration) : 0.0f;
  if (RemainingDistance(agent) > agent.stoppingDistance + brake) return;
  const float zero[3] = {0.0f, 0.0f, 0.0f};
  rt_->crowd->requestMoveVelocity(agent.crowdIndex_, zero);
  agent.arrived_ = true;
}

float NavigationWorld::RemainingDistance(const NavMeshAgent& agent) const {
  if (!agent.hasDestination_) return 0.0f;
  if (!rt_ || agent.crowdIndex_ < 0) return Distance(agent.transform().position(), agent.destination_);
  const dtCrowdAgent* ag = rt_->crowd->getAgent(agent.crowdIndex_);
  Vec3 from = ToVec3(ag->npos);
  if (agent.arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return Distance(from, agent.destination_);
  // The corners the crowd keeps reach the end on short paths; longer ones
  // are measured along the whole corridor.
  if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
    float sum = 0.0f;
    Vec3 prev = from;
    for (int i = 0; i < ag->ncorners; ++i) {
      Vec3 c = ToVec3(&ag->cornerVerts[3 * i]);
      sum += Distance(prev, c);
      prev = c;
    }
    return sum;
  }
  if (ag->ncorners == 0) return Distance(from, ToVec3(ag->corridor.getTarget()));
  float pts[kMaxPathPolys * 3];
  int n = 0;
  rt_->query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                               pts, nullptr, nullptr, &n, kMaxPathPolys);
  float sum = 0.0f;
  Vec3 prev = from;
  for (int i = 0; i < n; ++i) {
    Vec3 c = ToVec3(&pts[3 * i]);
    sum += Distance(prev, c);
    prev = c;
  }
  return sum;
}

// ---- per frame ---------------------------------------------------------------

void NavigationWorld::WriteTransform(NavMeshAgent& agent, float dt) {
  const dtCrowdAgent* ag = rt_->crowd->getAgent(agent.crowdIndex_);
  Transform& t = agent.transform();
  Vec3 pos = ToVec3(ag->npos) + Vec3(0.0f, agent.baseOffset, 0.0f);
  if (agent.updateRotation && dt > 0.0f && HorizontalLength(ag->vel) > 0.05f) {
    Quat facing = LookRotation(Normalized(Vec3(ag->vel[0], 0.0f, ag->vel[2])), vec3::up);
    Quat keepTilt = t.rotation();
    t.SetPositionAndRotation(pos, RotateTowards(keepTilt, facing, agent.angularSpeed * dt));
  } else {
    t.SetPosition(pos);
  }
  agent.written_ = t.position();
}

void NavigationWorld::PlaceObstacle(NavMeshObstacle& o) {
  if (!rt_ || o.ref_) return;
  const Transform& t = o.transform();
  Vec3 centre = t.TransformPoint(o.center);
  Vec3 scale = t.lossyScale();
  float heading = Heading(t.rotation());
  dtObstacleRef ref = 0;
  dtStatus st;
  // The tile cache cuts exactly the shape, while the baked mesh keeps agent
  // centres agentRadius from walls; growing the cut by that radius keeps an
  // agent's body off the obstacle the same way.
  const float grow = settings_.agentRadius;
  if (o.shape == NavMeshObstacle::Shape::Cylinder) {
    float r = o.radius * std::max(std::fabs(scale.x), std::fabs(scale.z)) + grow;
    float h = o.height * std::fabs(scale.y);
    Vec3 base = centre - Vec3(0.0f, h * 0.5f, 0.0f);
    st = rt_->tileCache->addObstacle(Ptr(base), r, h, &ref);
  } else {
    Vec3 half = glm::abs(o.size * scale) * 0.5f + Vec3(grow, 0.0f, grow);
    st = rt_->tileCache->addBoxObstacle(Ptr(centre), Ptr(half), heading * kDeg2Rad, &ref);
  }
  if (dtStatusFailed(st)) return;  // request queue full or no room: tried again next frame
  o.ref_ = ref;
  o.placedPosition_ = t.position();
  o.placedHeading_ = heading;
  o.placedCut_ = o.CurrentCut();
  upToDate_ = false;
}

void NavigationWorld::RemoveObstacle(NavMeshObstacle& o) {
  if (rt_ && o.ref_) {
    if (dtStatusFailed(rt_->tileCache->removeObstacle(o.ref_))) return;  // queue full: next frame
    upToDate_ = false;
  }
  o.ref_ = 0;
  o.carved_ = false;
}

void NavigationWorld::UpdateObstacles(float dt) {
  for (NavMeshObstacle* o : obstacles_) {
    const Transform& t = o->transform();
    Vec3 pos = t.position();
    if (dt > 0.0f) {
      o->velocity_ = (pos - o->lastPosition_) / dt;
      if (Distance(pos, o->lastPosition_) > kTeleportEpsilon)
        o->stillTime_ = 0.0f;
      else
        o->stillTime_ += dt;
    }
    o->lastPosition_ = pos;
    if (o->ref_) {
      bool moved = Distance(pos, o->placedPosition_) > o->moveThreshold;
      bool turned = std::fabs(DeltaAngle(o->placedHeading_, Heading(t.rotation()))) > kObstacleTurnDegrees;
      bool moving = o->carveOnlyStationary && o->stillTime_ <= 0.0f && dt > 0.0f;
      if (moved || turned || moving || !(o->placedCut_ == o->CurrentCut())) RemoveObstacle(*o);
    }
    bool stationary = !o->carveOnlyStationary || o->stillTime_ >= o->carvingTimeToStationary;
    if (!o->ref_ && stationary) PlaceObstacle(*o);
  }
  // The tile cache rebuilds one tile per update; a moved obstacle touches a
  // few, so a frame works through a bounded batch of them.
  bool done = true;
  for (int i = 0; i < kTilesPerFrame; ++i) {
    rt_->tileCache->update(dt, rt_->mesh.get(), &done);
    if (done) break;
  }
  upToDate_ = done;
  for (NavMeshObstacle* o : obstacles_) {
    if (o->ref_) {
      const dtTileCacheObstacle* ob = rt_->tileCache->getObstacleByRef(o->ref_);
      o->carved_ = ob && ob->state == DT_OBSTACLE_PROCESSED;
    }
    // Until it is cut into the mesh, the crowd steers around it as a body.
    if (o->carved_)
      RemoveProxy(*o);
    else
      UpdateProxy(*o);
  }
}

// A moving obstacle is a crowd member that goes where the obstacle goes: it
// never steers or accelerates by itself (zero acceleration keeps the velocity
// we give it), and the agents avoid it and are pushed off it like off any
// other agent. A box stands in as the circle round its footprint.
void NavigationWorld::UpdateProxy(NavMeshObstacle& o) {
  const Transform& t = o.transform();
  Vec3 scale = glm::abs(t.lossyScale());
  float r = o.shape == NavMeshObstacle::Shape::Cylinder ? o.radius * std::max(scale.x, scale.z)
                                                        : 0.5f * std::max(o.size.x * scale.x, o.size.z * scale.z);
  float h = o.shape == NavMeshObstacle::Shape::Cylinder ? o.height * scale.y : o.size.y * scale.y;
  Vec3 feet = t.TransformPoint(o.center) - Vec3(0.0f, h * 0.5f, 0.0f);
  Vec3 snapped;
  unsigned int ref = 0;
  if (!Snap(feet, Vec3(kJoinReach, kJoinReachUp, kJoinReach), snapped, &ref)) {
    RemoveProxy(o);
    return;
  }
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof(p));
  p.radius = std::max(r, 0.05f);
  p.height = std::max(h, 0.1f);
  p.maxAcceleration = 0.0f;
  p.maxSpeed = 1000.0f;
  p.collisionQueryRange = p.radius * 2.0f;
  p.pathOptimizationRange = p.radius;
  p.updateFlags = 0;
  if (o.proxy_ < 0) {
    o.proxy_ = rt_->crowd->addAgent(Ptr(snapped), &p);
    if (o.proxy_ < 0) return;  // the crowd is full: it is simply not avoided
  } else {
    rt_->crowd->updateAgentParameters(o.proxy_, &p);
  }
  dtCrowdAgent* ag = rt_->crowd->getEditableAgent(o.proxy_);
  ag->corridor.reset(ref, Ptr(snapped));
  dtVcopy(ag->npos, Ptr(snapped));
  const float vel[3] = {o.velocity_.x, 0.0f, o.velocity_.z};
  dtVcopy(ag->vel, vel);
  dtVcopy(ag->nvel, vel);
  dtVcopy(ag->dvel, vel);
}

void NavigationWorld::RemoveProxy(NavMeshObstacle& o) {
  if (rt_ && o.proxy_ >= 0) {
    rt_->crowd->removeAgent(o.proxy_);
    roomFreed_ = true;
  }
  o.proxy_ = -1;
}

void NavigationWorld::AfterUpdate(float dt) {
  if (!rt_) return;
  bool retry = roomFreed_;
  roomFreed_ = false;
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) {
      // Off the mesh: try again once the object has been moved somewhere else
      // (or its hover height changed), or when a full crowd has room again.
      if (retry || Distance(a->transform().position(), a->written_) > kTeleportEpsilon ||
          a->triedOffset_ != a->baseOffset)
        Join(*a);
      continue;
    }
    Vec3 now = a->transform().position();
    float moved = Distance(now, a->written_);
    if (moved > kTeleportEpsilon) {
      // Moved by code (or nudged by something else): a short move slides the
      // agent along the mesh and keeps its path; a long one is a jump and the
      // agent joins again from where it landed.
      dtCrowdAgent* ag = rt_->crowd->getEditableAgent(a->crowdIndex_);
      Vec3 feet = now - Vec3(0.0f, a->baseOffset, 0.0f);
      if (moved < std::max(a->radius, 1.0f) && ag->corridor.movePosition(Ptr(feet), rt_->query.get(), &rt_->filter)) {
        dtVcopy(ag->npos, ag->corridor.getPos());
        a->written_ = now;
      } else {
        Leave(*a);
        Join(*a);
        if (a->crowdIndex_ < 0) continue;
      }
    }
    SyncParams(*a);
    if (a->hasDestination_ && !a->targetSent_) SendTarget(*a);
  }
  UpdateObstacles(dt);
  if (dt <= 0.0f) return;
  rt_->crowd->update(dt, nullptr);
  // Index loop: a transform write may wake code that changes the agent list.
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent* a = agents_[i];
    if (a->crowdIndex_ < 0) continue;
    ApplyStopping(*a);
    WriteTransform(*a, dt);
  }
}

// ---- agent-side queries ---------------------------------------------------------

bool NavigationWorld::AgentHasPath(const NavMeshAgent& agent) const {
  if (!rt_ || agent.crowdIndex_ < 0 || !agent.hasDestination_) return false;
  const dtCrowdAgent* ag = rt_->crowd->getAgent(agent.crowdIndex_);
  return ag->targetState == DT_CROWDAGENT_TARGET_VALID || agent.arrived_ ||
         (agent.stopped_ && ag->corridor.getPathCount() > 0);
}

bool NavigationWorld::AgentPathPending(const NavMeshAgent& agent) const {
  if (!rt_ || agent.crowdIndex_ < 0) return false;
  const dtCrowdAgent* ag = rt_->crowd->getAgent(agent.crowdIndex_);
  return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vec3 NavigationWorld::AgentVelocity(const NavMeshAgent& agent, bool desired) const {
  if (!rt_ || agent.crowdIndex_ < 0) return Vec3(0.0f);
  const dtCrowdAgent* ag = rt_->crowd->getAgent(agent.crowdIndex_);
  return ToVec3(desired ? ag->dvel : ag->vel);
}

}  // namespace rb
