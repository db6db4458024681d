#include "platform/kit/WheeledVehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/kit/WheelCollider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

namespace {

// Wheels see solid colliders on the default layers, never the vehicle's own
// parts or trigger volumes.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(PhysicsWorld& world, const Rigidbody& self) : world_(world), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    RaycastHit hit;
    if (!world_.CastRay(FromBt(from), FromBt(to), Physics::kDefaultRaycastLayers, &self_, hit)) return nullptr;
    result.m_hitPointInWorld = ToBt(hit.point);
    result.m_hitNormalInWorld = ToBt(hit.normal);
    float length = (to - from).length();
    result.m_distFraction = length > 0.0f ? hit.distance / length : 0.0f;
    return hit.collider;
  }

 private:
  PhysicsWorld& world_;
  const Rigidbody& self_;
};

// Engine force fades out over the last share of the top speed, so the vehicle
// settles at it instead of overshooting and braking.
float Taper(float speed, float top) {
  if (top <= 0.0f) return 0.0f;
  return Clamp01((top - speed) / (0.12f * top));
}

}  // namespace

struct WheeledVehicleController::Vehicle {
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRigidBody* chassis = nullptr;
  PhysicsWorld* world = nullptr;
  bool detached = false;                // the chassis left the world
  std::vector<Ref<WheelCollider>> all;  // every wheel below, active or not, when built
  std::vector<bool> used;               // which of them are on the vehicle
  std::vector<bool> steers;             // per built wheel
};

WheeledVehicleController::WheeledVehicleController() = default;
WheeledVehicleController::~WheeledVehicleController() { Tear(); }

void WheeledVehicleController::Awake() { body_ = GetComponentInParent<Rigidbody>(); }

void WheeledVehicleController::OnEnable() { Build(); }

void WheeledVehicleController::OnDisable() {
  // A speed written just before switching off (a vehicle that stops its
  // drive as it takes to the air) still takes effect.
  if (speed != reportedSpeed_) ApplySpeed(speed);
  reportedSpeed_ = speed;
  Tear();
}

int WheeledVehicleController::groundedWheelCount() const {
  int n = 0;
  for (WheelCollider* w : wheels_) n += w->isGrounded();
  return n;
}

void WheeledVehicleController::Tear() {
  if (vehicle_) {
    if (!vehicle_->detached) vehicle_->world->RemoveBodyAction(vehicle_->vehicle.get());
    for (auto& ref : vehicle_->all)
      if (WheelCollider* w = ref.get()) w->grounded_ = false;
    vehicle_.reset();
  }
  wheels_.clear();
}

void WheeledVehicleController::Build() {
  Tear();
  body_ = GetComponentInParent<Rigidbody>();
  if (!body_ || !body_->world()) return;
  PhysicsWorld& world = *body_->world();
  world.Flush();
  btRigidBody* chassis = body_->bulletBody();
  if (!chassis) return;
  // A parked vehicle must still feel its wheels: the chassis never sleeps.
  body_->SetSleepThreshold(0.0f);

  auto v = std::make_unique<Vehicle>();
  v->world = &world;
  v->chassis = chassis;
  v->raycaster = std::make_unique<WheelRaycaster>(world, *body_);
  v->vehicle = std::make_unique<btRaycastVehicle>(v->tuning, chassis, v->raycaster.get());
  v->vehicle->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z

  btTransform inv = chassis->getCenterOfMassTransform().inverse();
  std::vector<btVector3> points;
  bool anySteers = false;
  for (WheelCollider* w : body_->gameObject().GetComponentsInChildren<WheelCollider>(true)) {
    v->all.emplace_back(w);
    bool on = w->isActiveAndEnabled();
    v->used.push_back(on);
    if (!on) continue;
    wheels_.push_back(w);
    points.push_back(inv * ToBt(w->transform().position()));
    anySteers = anySteers || w->steer;
  }
  Vehicle* raw = v.get();
  world.AddBodyAction(*body_, v->vehicle.get(), [raw] { raw->detached = true; });
  // With no wheel on (a vehicle that folds them away) there is nothing to
  // drive, but the empty vehicle stays so that the wheels' return is noticed.
  if (wheels_.empty()) {
    vehicle_ = std::move(v);
    return;
  }
  float minZ = 1e30f, maxZ = -1e30f;
  for (auto& p : points) {
    minZ = std::min(minZ, static_cast<float>(p.z()));
    maxZ = std::max(maxZ, static_cast<float>(p.z()));
  }
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider* w = wheels_[i];
    bool steers = anySteers ? w->steer : points[i].z() > 0.5f * (minZ + maxZ) + 0.01f;
    v->steers.push_back(steers);
    v->vehicle->addWheel(points[i], btVector3(0, -1, 0), btVector3(-1, 0, 0), std::max(0.01f, w->suspensionDistance),
                         w->radius, v->tuning, steers);
  }
  vehicle_ = std::move(v);
  for (int i = 0; i < vehicle_->vehicle->getNumWheels(); ++i) {
    vehicle_->vehicle->updateWheelTransform(i, true);
    // Models seen for the first time are at rest now: remember how they sit.
    if (GameObject* model = wheels_[static_cast<size_t>(i)]->wheelModel.get()) ModelRest(*model);
  }
}

void WheeledVehicleController::ApplySpeed(float target) {
  if (Stale() || !body_->bulletBody()) return;
  Vec3 fwd = body_->transform().forward();
  Vec3 vel = body_->velocity();
  Vec3 along = fwd * Dot(vel, fwd);
  Vec3 rest = vel - along;
  if (target == 0.0f) {
    // A stop: no sideways slide, no spin about the vertical either.
    Vec3 up = body_->transform().up();
    rest = up * Dot(rest, up);
    Vec3 w = body_->angularVelocity();
    body_->SetAngularVelocity(w - up * Dot(w, up));
    throttle_ = 0.0f;
    if (vehicle_)
      for (int i = 0; i < vehicle_->vehicle->getNumWheels(); ++i) {
        vehicle_->vehicle->applyEngineForce(0, i);
        vehicle_->vehicle->getWheelInfo(i).m_deltaRotation = 0;
      }
  }
  body_->SetVelocity(rest + fwd * target);
}

bool WheeledVehicleController::Stale() const {
  if (!vehicle_ || vehicle_->detached) return true;
  for (size_t i = 0; i < vehicle_->all.size(); ++i) {
    WheelCollider* w = vehicle_->all[i].get();
    if (!w || w->isActiveAndEnabled() != vehicle_->used[i]) return true;
  }
  return false;
}

void WheeledVehicleController::FixedUpdate() {
  // Rebuild when the chassis left the world or a wheel came or went.
  if (Stale()) Build();
  if (Stale()) return;
  if (speed != reportedSpeed_) ApplySpeed(speed);
  if (wheels_.empty()) {
    throttle_ = steer_ = 0.0f;
    reportedSpeed_ = speed = Dot(body_->velocity(), body_->transform().forward());
    return;
  }
  ReadWheels(false);  // wheel states of the last step
  btRaycastVehicle& car = *vehicle_->vehicle;
  float dt = Time::fixedDeltaTime();

  float throttle = 0.0f, steerIn = 0.0f;
  if (canControl) {
    Input& input = Engine::Current().input();
    throttle = Clamp(input.GetAxis(verticalAxis), -1.0f, 1.0f);
    steerIn = Clamp(input.GetAxis(horizontalAxis), -1.0f, 1.0f);
  }
  throttle_ = throttle;
  steer_ = steerIn;

  Transform& t = body_->transform();
  Vec3 fwd = t.forward(), up = t.up();
  Vec3 vel = body_->velocity();
  float v = Dot(vel, fwd);
  float mass = body_->mass();
  int n = car.getNumWheels();
  int motors = 0, grounded = 0;
  Vec3 groundUp(0.0f);
  for (int i = 0; i < n; ++i) {
    motors += wheels_[static_cast<size_t>(i)]->motor;
    const btWheelInfo& info = car.getWheelInfo(i);
    if (info.m_raycastInfo.m_isInContact) {
      ++grounded;
      groundUp += FromBt(info.m_raycastInfo.m_contactNormalWS);
    }
  }

  // Throttle, reverse, or brake against the motion.
  float drive = 0.0f, brake = 0.0f;  // units/s² for the whole vehicle
  if (throttle > 0.05f) {
    if (v < -0.5f)
      brake = brakeDeceleration * throttle;
    else
      drive = acceleration * throttle * Taper(v, maxSpeed);
  } else if (throttle < -0.05f) {
    if (v > 0.5f)
      brake = brakeDeceleration * -throttle;
    else
      drive = -acceleration * -throttle * Taper(-v, maxReverseSpeed);
  } else {
    brake = coastDeceleration;
  }

  // Steering narrows with speed and turns at a limited rate.
  float limit = Lerp(maxSteerAngle, highSpeedSteerAngle, std::abs(v) / std::max(maxSpeed, 0.1f));
  steerAngle_ = MoveTowards(steerAngle_, steerIn * limit, steerRate * dt);

  for (int i = 0; i < n; ++i) {
    WheelCollider& w = *wheels_[static_cast<size_t>(i)];
    btWheelInfo& info = car.getWheelInfo(i);
    // Tuning may change while driving.
    info.m_suspensionStiffness = w.suspensionStiffness;
    info.m_wheelsDampingCompression = w.suspensionDamping;
    info.m_wheelsDampingRelaxation = w.suspensionDamping;
    info.m_frictionSlip = w.friction;
    info.m_rollInfluence = rollInfluence;
    info.m_suspensionRestLength1 = std::max(0.01f, w.suspensionDistance);
    info.m_maxSuspensionTravelCm = info.m_suspensionRestLength1 * 100.0f;
    info.m_maxSuspensionForce = 1e9f;
    info.m_wheelsRadius = w.radius;
    bool steers = vehicle_->steers[static_cast<size_t>(i)];
    car.setSteeringValue(steers ? steerAngle_ * kDeg2Rad : 0.0f, i);
    car.applyEngineForce(w.motor && motors > 0 ? mass * drive / static_cast<float>(motors) : 0.0f, i);
    car.setBrake(brake > 0.0f ? mass * brake * dt / static_cast<float>(n) : 0.0f, i);
  }

  // Downforce keeps it planted at speed; it only acts on the ground.
  if (grounded > 0 && downforce > 0.0f) body_->AddForce(-up * (downforce * mass * v * v));

  // Pull the body upright: towards the ground's normal while on wheels, world
  // up in the air; the damping takes out roll and pitch wobble.
  Vec3 target = grounded > 0 ? Normalized(groundUp) : vec3::up;
  if (uprightTorque > 0.0f && target != Vec3(0.0f)) {
    Vec3 axis = Cross(up, target);
    float s = Length(axis);
    float angle = std::atan2(s, Dot(up, target));
    Vec3 w = body_->angularVelocity() * kDeg2Rad;
    Vec3 tilting = w - up * Dot(w, up);
    float k = 4.0f * uprightTorque;
    Vec3 accel = (s > 1e-5f ? axis / s * (k * angle) : Vec3(0.0f)) - tilting * (2.0f * std::sqrt(k));
    body_->AddTorque(accel, ForceMode::Acceleration);
  }

  reportedSpeed_ = speed = v;
}

void WheeledVehicleController::ReadWheels(bool placeModels) {
  if (Stale()) return;
  btRaycastVehicle& car = *vehicle_->vehicle;
  // A window draws the chassis between its last two steps (LateUpdate sees
  // that pose): the wheel models go where the drawn chassis carries them.
  bool drawnElsewhere = placeModels && Engine::Current().presentsPoses();
  btTransform drawn = btTransform::getIdentity();
  if (drawnElsewhere) {
    Vec3 com;
    Quat q;
    body_->PoseFromTransform(com, q);
    drawn = ToBt(com, q) * car.getChassisWorldTransform().inverse();
  }
  for (int i = 0; i < car.getNumWheels(); ++i) {
    WheelCollider& w = *wheels_[static_cast<size_t>(i)];
    btWheelInfo& info = car.getWheelInfo(i);
    bool grounded = info.m_raycastInfo.m_isInContact;
    w.grounded_ = grounded;
    float rest = std::max(0.01f, info.m_suspensionRestLength1);
    w.compression_ = grounded ? Clamp01(1.0f - info.m_raycastInfo.m_suspensionLength / rest) : 0.0f;
    w.steerAngle_ = info.m_steering * kRad2Deg;
    w.rollAngle_ = info.m_rotation * kRad2Deg;
    if (grounded) w.contactPoint_ = FromBt(info.m_raycastInfo.m_contactPointWS);
    if (!placeModels) continue;
    // Bullet updates wheel transforms lazily: refresh before reading. The
    // refresh also clears the contact flag, which the next step sets again.
    car.updateWheelTransform(i, true);
    info.m_raycastInfo.m_isInContact = grounded;
    const btTransform& tr = info.m_worldTransform;
    w.hubPosition_ = FromBt(tr.getOrigin());
    if (!grounded) w.contactPoint_ = w.hubPosition_;
    GameObject* model = w.wheelModel.get();
    if (!model) continue;
    btTransform shown = drawnElsewhere ? drawn * tr : tr;
    model->transform().SetPositionAndRotation(FromBt(shown.getOrigin()),
                                              FromBt(shown.getRotation()) * ModelRest(*model));
  }
}

Quat WheeledVehicleController::ModelRest(GameObject& model) {
  for (auto& [ref, rest] : modelRest_)
    if (ref.get() == &model) return rest;
  std::erase_if(modelRest_, [](const auto& entry) { return !entry.first; });
  Quat rest = Inverse(body_->transform().rotation()) * model.transform().rotation();
  modelRest_.emplace_back(Ref<GameObject>(model), rest);
  return rest;
}

void WheeledVehicleController::LateUpdate() {
  if (!Stale() && body_->bulletBody()) {
    float v = Dot(body_->velocity(), body_->transform().forward());
    if (speed == reportedSpeed_) reportedSpeed_ = speed = v;  // a write this frame waits for the next step
  }
  ReadWheels(true);
}

}  // namespace rb
