// The kit's wheeled vehicle on real Bullet, driven through the input axes the
// way a script or a player drives it.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/kit/WheelCollider.h"
#include "platform/kit/WheeledVehicleController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace rb {
namespace {

// Drives a car and a bus over a flat box and checks speed, grip, ride height and wheel models by
// what the physics ends up doing. SetUp lays the ground, Car and Bus assemble a body, a hull,
// wheels and the controller, and Axis feeds throttle and steering through the script input source.
// Time passes only in Steps and Seconds, so an axis or a field set by a test takes effect in the
// frames that follow. An axis keeps its value until it is set again.
class VehicleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = &engine_.scenes().LoadImmediately("VehicleTest", [](Scene&) {});
    GameObject& ground = scene_->CreateObject("Ground");
    // Half of the 1.0 thickness lies above the centre at -0.5, so the surface is at y = 0 and
    // heights in the tests read directly as heights above ground.
    ground.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<BoxCollider>().SetSize(Vec3(600.0f, 1.0f, 600.0f));
  }

  // A 1200 kg car: chassis box above four wheels, origin at the axle line.
  GameObject& Car(const Vec3& at) {
    GameObject& car = scene_->CreateObject("Car");
    car.transform().SetPosition(at);
    auto& body = car.AddComponent<Rigidbody>();
    body.SetMass(1200.0f);
    body.SetDrag(0.05f);
    body.SetAngularDrag(0.5f);
    GameObject& shell = scene_->CreateObject("Shell", &car.transform());
    // Half of the 0.7 height taken off the centre at 0.55 puts the underside at 0.2 over the
    // origin. A car without wheels therefore comes to rest with its origin at -0.2.
    shell.transform().SetLocalPosition(Vec3(0.0f, 0.55f, 0.0f));
    shell.AddComponent<BoxCollider>().SetSize(Vec3(1.8f, 0.7f, 4.2f));
    const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = scene_->CreateObject(names[i], &car.transform());
      // Odd indexes go to the right and the first two to the front, which must match the order of
      // the names: index 1 is FrontRight at x = 0.85, z = 1.4.
      w.transform().SetLocalPosition(Vec3(i % 2 ? 0.85f : -0.85f, 0.3f, i < 2 ? 1.4f : -1.4f));
      auto& wheel = w.AddComponent<WheelCollider>();
      wheel.radius = 0.4f;
      wheel.suspensionDistance = 0.3f;
    }
    // Added last, when the body and the wheel objects it works with are already in place.
    car.AddComponent<WheeledVehicleController>();
    return car;
  }

  // A bus-sized one: 2000 kg, a 2.6 × 2.6 × 9 hull standing high above six wheels.
  GameObject& Bus(const Vec3& at) {
    GameObject& bus = scene_->CreateObject("Bus");
    bus.transform().SetPosition(at);
    auto& body = bus.AddComponent<Rigidbody>();
    body.SetMass(2000.0f);
    body.SetDrag(0.01f);
    body.SetAngularDrag(0.5f);
    GameObject& hull = scene_->CreateObject("Hull", &bus.transform());
    // The hull is 2.6 high, so its underside is 0.6 above the origin, and its high centre makes
    // the bus lean more readily than the car.
    hull.transform().SetLocalPosition(Vec3(0.0f, 1.9f, 0.0f));
    hull.AddComponent<BoxCollider>().SetSize(Vec3(2.6f, 2.6f, 9.0f));
    // One axle in front and two behind, each with a left and a right wheel. The six share one
    // name, so a test reaches them through the controller's wheels() and not by Find.
    for (float z : {3.0f, -1.8f, -3.2f})
      for (float x : {-1.1f, 1.1f}) {
        GameObject& w = scene_->CreateObject("Wheel", &bus.transform());
        w.transform().SetLocalPosition(Vec3(x, 0.7f, z));
        auto& wheel = w.AddComponent<WheelCollider>();
        wheel.radius = 0.55f;
        wheel.suspensionDistance = 0.35f;
      }
    bus.AddComponent<WheeledVehicleController>();
    return bus;
  }

  void Axis(const char* name, float value) { engine_.input().SetAxis(InputSource::Script, name, value); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame(kFixedStep);
  }
  // Rounds to the nearest number of fixed steps, so that float error in the division does not drop
  // one.
  void Seconds(float s) { Steps(static_cast<int>(s / kFixedStep + 0.5f)); }

  Engine engine_;
  Scene* scene_ = nullptr;
};

TEST_F(VehicleTest, ThrottleForFiveSecondsReachesASteadySpeedStraightAhead) {
  GameObject& car = Car(Vec3(0.0f, 0.6f, 0.0f));
  auto& drive = *car.GetComponent<WheeledVehicleController>();
  // The car is created a little above its resting height; without this second the drop would
  // disturb the parked speed and the wheel count.
  Seconds(1.0f);  // settle on the springs
  EXPECT_EQ(drive.wheels().size(), 4u);
  EXPECT_EQ(drive.groundedWheelCount(), 4);
  EXPECT_NEAR(drive.speed, 0.0f, 0.05f) << "parked, it stays put";

  Axis("Vertical", 1.0f);
  Seconds(4.0f);
  // Two readings a second apart tell a steady speed from one that is merely high: they may differ
  // by 0.3 at most.
  float at4 = drive.speed;
  Seconds(1.0f);
  float at5 = drive.speed;
  EXPECT_GT(at5, 0.85f * drive.maxSpeed);
  // The speed control may overshoot its limit slightly, hence the 0.2.
  EXPECT_LE(at5, drive.maxSpeed + 0.2f);
  EXPECT_NEAR(at5, at4, 0.3f) << "steady, not still accelerating";
  EXPECT_EQ(drive.groundedWheelCount(), 4);
  EXPECT_GT(car.transform().position().z, 50.0f) << "forward is +Z";
  EXPECT_NEAR(car.transform().position().x, 0.0f, 0.3f) << "no drift sideways";
  EXPECT_GT(car.transform().up().y, 0.995f);
  EXPECT_FLOAT_EQ(drive.throttleInput(), 1.0f);
}

TEST_F(VehicleTest, FullLockTurnAtSpeedKeepsAllWheelsOnTheGround) {
  for (bool bus : {false, true}) {
    SCOPED_TRACE(bus ? "bus" : "car");
    GameObject& car = bus ? Bus(Vec3(0.0f, 0.9f, 0.0f)) : Car(Vec3(0.0f, 0.6f, 0.0f));
    auto& drive = *car.GetComponent<WheeledVehicleController>();
    unsigned wheelCount = bus ? 6u : 4u;
    Axis("Vertical", 1.0f);
    Seconds(4.0f);
    // An assertion, not an expectation: a turn taken slowly would pass the checks below without
    // proving anything.
    ASSERT_GT(drive.speed, 15.0f);
    Axis("Horizontal", 1.0f);
    int airborneSteps = 0;
    float lowestUp = 1.0f;
    float turned = 0.0f;
    float lastHeading = car.transform().eulerAngles().y;
    // Sampled after each single step, because a wheel that lifts only briefly would be missed by a
    // check at the end.
    for (int i = 0; i < 250; ++i) {
      Steps(1);
      if (drive.groundedWheelCount() < static_cast<int>(wheelCount)) ++airborneSteps;
      lowestUp = std::min(lowestUp, car.transform().up().y);
      float h = car.transform().eulerAngles().y;
      // DeltaAngle gives the signed shortest difference, so going from 350 to 10 adds 20 and not
      // -340. The sum can then grow past a full circle, which a comparison of two headings could
      // not show.
      turned += DeltaAngle(lastHeading, h);
      lastHeading = h;
    }
    EXPECT_EQ(airborneSteps, 0) << "a wheel left the ground in the turn";
    // An up vector with y of 0.97 is a lean of about 14 degrees.
    EXPECT_GT(lowestUp, 0.97f) << "it leans but does not tip";
    EXPECT_GT(turned, 180.0f) << "positive steering turns right, and it keeps turning";
    EXPECT_GT(drive.speed, 3.0f) << "still rolling through the turn";
    EXPECT_EQ(drive.wheels().size(), wheelCount);
    for (WheelCollider* w : drive.wheels()) EXPECT_TRUE(w->isGrounded());
    // Both rounds share one engine and scene. The axes are released and the vehicle destroyed,
    // with a step to finish that, so the bus starts on clear ground without inherited input.
    Axis("Vertical", 0.0f);
    Axis("Horizontal", 0.0f);
    Destroy(car);
    Steps(1);
  }
}

TEST_F(VehicleTest, SettingSpeedToZeroWithInputReleasedStopsIt) {
  GameObject& car = Car(Vec3(0.0f, 0.6f, 0.0f));
  auto& drive = *car.GetComponent<WheeledVehicleController>();
  Axis("Vertical", 1.0f);
  Seconds(3.0f);
  ASSERT_GT(drive.speed, 10.0f);
  Axis("Vertical", 0.0f);
  // speed is both a reading and a command: writing it sets how fast the vehicle should go. The
  // throttle is released first, since a held one would speed the car up again.
  drive.speed = 0.0f;
  // The written value reaches the body only when the simulation steps.
  Steps(2);
  EXPECT_NEAR(drive.speed, 0.0f, 0.3f);
  // Taken after the stop, so the two seconds that follow measure creep and not braking distance.
  Vec3 stopped = car.transform().position();
  Seconds(2.0f);
  EXPECT_NEAR(drive.speed, 0.0f, 0.05f);
  EXPECT_LT(Distance(car.transform().position(), stopped), 0.3f) << "it stays stopped";
  EXPECT_EQ(drive.groundedWheelCount(), 4);
}

TEST_F(VehicleTest, WithoutControlItIgnoresInputAndCoastsToAStop) {
  GameObject& car = Car(Vec3(0.0f, 0.6f, 0.0f));
  auto& drive = *car.GetComponent<WheeledVehicleController>();
  Axis("Vertical", 1.0f);
  Seconds(3.0f);
  float cruising = drive.speed;
  ASSERT_GT(cruising, 10.0f);
  // The axis stays at 1, so the slowing can come only from the controller no longer listening to
  // it; throttleInput must read 0 as well.
  drive.canControl = false;
  Seconds(1.0f);
  EXPECT_LT(drive.speed, cruising - 1.5f) << "slows down with the throttle still held";
  // Together the two bounds put the loss in this one second between 1.5 and 6: more than nothing,
  // but less than hard braking.
  EXPECT_GT(drive.speed, cruising - 6.0f) << "gently: about the coasting rate";
  EXPECT_EQ(drive.throttleInput(), 0.0f);
  Seconds(10.0f);
  EXPECT_NEAR(drive.speed, 0.0f, 0.05f);
}

TEST_F(VehicleTest, ReverseIsSlowerThanForward) {
  GameObject& car = Car(Vec3(0.0f, 0.6f, 0.0f));
  auto& drive = *car.GetComponent<WheeledVehicleController>();
  Axis("Vertical", -1.0f);
  Seconds(5.0f);
  // Speed is signed and negative in reverse, so the car must lie between 80% of maxReverseSpeed
  // and 0.2 beyond it, both on the negative side.
  EXPECT_LT(drive.speed, -0.8f * drive.maxReverseSpeed);
  EXPECT_GT(drive.speed, -drive.maxReverseSpeed - 0.2f);
  EXPECT_LT(car.transform().position().z, -10.0f);
}

TEST_F(VehicleTest, ClimbsAKerbAndDrivesOn) {
  GameObject& kerb = scene_->CreateObject("Kerb");
  // The box is 0.2 high and centred at 0.1, so it stands on the ground as a step of 0.2, from z =
  // 24.5 to 25.5. It is 30 wide, too wide to pass beside.
  kerb.transform().SetPosition(Vec3(0.0f, 0.1f, 25.0f));
  kerb.AddComponent<BoxCollider>().SetSize(Vec3(30.0f, 0.2f, 1.0f));
  GameObject& car = Car(Vec3(0.0f, 0.6f, 0.0f));
  auto& drive = *car.GetComponent<WheeledVehicleController>();
  Axis("Vertical", 0.6f);
  Seconds(6.0f);
  // Ten past the kerb, so the rear wheels have crossed too, and the upright and grounded checks
  // below apply to flat ground again.
  EXPECT_GT(car.transform().position().z, 35.0f) << "over the kerb";
  EXPECT_GT(drive.speed, 5.0f);
  EXPECT_GT(car.transform().up().y, 0.99f);
  EXPECT_EQ(drive.groundedWheelCount(), 4);
}

TEST_F(VehicleTest, DisabledControllerTakesTheWheelsAway) {
  GameObject& car = Car(Vec3(0.0f, 0.6f, 0.0f));
  auto& drive = *car.GetComponent<WheeledVehicleController>();
  Seconds(1.0f);
  // The settled height on the wheels, kept as the reference for both the drop and the return.
  float riding = car.transform().position().y;
  drive.SetEnabled(false);
  Axis("Vertical", 1.0f);
  Seconds(2.0f);
  // Down on its shell, whose bottom is 0.2 above the origin.
  EXPECT_NEAR(car.transform().position().y, -0.2f, 0.05f);
  EXPECT_LT(car.transform().position().y, riding - 0.5f);
  EXPECT_LT(std::abs(car.transform().position().z), 0.1f) << "a disabled vehicle does not drive";
  // The throttle is still at 1, so the car also drives off while it rises; only its height and its
  // wheel contact are checked.
  drive.SetEnabled(true);
  Seconds(2.0f);
  EXPECT_EQ(drive.groundedWheelCount(), 4);
  EXPECT_GT(car.transform().position().y, riding - 0.1f) << "back up on its wheels";
}

// The flying bus folds its wheels away (their holder object goes inactive) and
// brings them back on landing; the chassis may also lose its body.
TEST_F(VehicleTest, WheelsTakenAwayAndBroughtBack) {
  GameObject& car = Car(Vec3(0.0f, 0.6f, 0.0f));
  auto& drive = *car.GetComponent<WheeledVehicleController>();
  Axis("Vertical", 1.0f);
  Seconds(2.0f);
  for (const char* name : {"FrontLeft", "FrontRight", "RearLeft", "RearRight"})
    car.transform().Find(name)->gameObject().SetActive(false);
  // The controller notices the missing wheels while stepping, so the list is read only after a
  // frame.
  Steps(1);
  EXPECT_TRUE(drive.wheels().empty());
  drive.speed = 0.0f;  // the bus stops its drive on take-off
  Steps(2);
  // The throttle is still held here. With no wheel on the ground it cannot drive the car, so the
  // written zero stands.
  EXPECT_NEAR(drive.speed, 0.0f, 0.3f) << "a speed write works without wheels too";
  Seconds(1.0f);
  EXPECT_NEAR(car.transform().position().y, -0.2f, 0.05f) << "down on its shell";
  for (const char* name : {"FrontLeft", "FrontRight", "RearLeft", "RearRight"})
    car.transform().Find(name)->gameObject().SetActive(true);
  // Nothing sets the throttle again: the axis has been at 1 throughout, and the car pulls away
  // once its wheels carry it.
  Seconds(2.0f);
  EXPECT_EQ(drive.wheels().size(), 4u);
  EXPECT_EQ(drive.groundedWheelCount(), 4);
  EXPECT_GT(drive.speed, 5.0f) << "driving again";

  // Only the body goes. The car object and its controller live on, so drive is still a valid
  // reference afterwards.
  Destroy(*car.GetComponent<Rigidbody>());
  Seconds(0.5f);  // the vehicle lets go of the chassis instead of stepping a dead body
  EXPECT_EQ(drive.groundedWheelCount(), 0);
}

TEST_F(VehicleTest, MassChangeKeepsTheRideHeight) {
  GameObject& car = Car(Vec3(0.0f, 0.6f, 0.0f));
  Seconds(1.5f);
  float heavy = car.transform().position().y;
  // A twentieth of the old mass. Springs of fixed stiffness would lift the car visibly, while the
  // check allows a change of 0.02.
  car.GetComponent<Rigidbody>()->SetMass(60.0f);
  Seconds(1.5f);
  EXPECT_NEAR(car.transform().position().y, heavy, 0.02f) << "springs scale with the mass";
  Axis("Vertical", 1.0f);
  Seconds(3.0f);
  // The light car must still drive: tyre and drive forces have to suit the new mass as well.
  EXPECT_GT(car.GetComponent<WheeledVehicleController>()->speed, 10.0f);
}

// A tyre modelled as an upright cylinder turned onto its side keeps lying
// along the axle while it rolls and steers.
TEST_F(VehicleTest, WheelModelsKeepTheirOwnOrientation) {
  GameObject& car = Car(Vec3(0.0f, 0.6f, 0.0f));
  GameObject& front = car.transform().Find("FrontLeft")->gameObject();
  GameObject& tyre = scene_->CreateObject("Tyre", &front.transform());
  tyre.transform().SetLocalPosition(Vec3(0.0f, -0.3f, 0.0f));
  // A quarter turn about Z lays the cylinder's own Y axis along X, the direction of the axle. This
  // resting rotation has to survive underneath steering and rolling.
  tyre.transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
  front.GetComponent<WheelCollider>()->wheelModel = tyre;
  car.GetComponent<WheeledVehicleController>()->SetEnabled(false);
  car.GetComponent<WheeledVehicleController>()->SetEnabled(true);  // a fresh build sees the tyre at rest
  Axis("Vertical", 1.0f);
  Axis("Horizontal", 1.0f);
  Seconds(1.5f);
  auto* wheel = front.GetComponent<WheelCollider>();
  Vec3 axis = tyre.transform().up();  // the cylinder's axis
  // The expected axle is built up from the inside out: the steering angle turns the car's right
  // vector within the car's frame, then the car's rotation takes it into the world.
  Vec3 axle = Euler(0.0f, wheel->steerAngle(), 0.0f) * vec3::right;
  axle = car.transform().rotation() * axle;
  // The absolute value accepts either end of the cylinder, since its axis may point left or right.
  EXPECT_GT(std::abs(Dot(axis, axle)), 0.99f) << "lies along the steered axle";
  // These two make sure that the wheel really steered and rolled; an axle that never moved would
  // pass the check above trivially.
  EXPECT_GT(std::abs(wheel->steerAngle()), 5.0f);
  EXPECT_GT(std::abs(wheel->rollAngle()), 90.0f);
}

// The bus writes speed 0 and switches the controller off in one go on take-off.
TEST_F(VehicleTest, SpeedWrittenJustBeforeDisablingStillStops) {
  GameObject& car = Car(Vec3(0.0f, 0.6f, 0.0f));
  auto& drive = *car.GetComponent<WheeledVehicleController>();
  Axis("Vertical", 1.0f);
  Seconds(3.0f);
  ASSERT_GT(drive.speed, 10.0f);
  drive.canControl = false;
  // Written while the controller is still enabled and switched off before any step has run, so the
  // stop must not depend on a later update of the controller.
  drive.speed = 0.0f;
  drive.SetEnabled(false);
  Steps(1);
  // Read from the body itself, because the question is whether the chassis stopped and not what
  // the disabled controller reports.
  EXPECT_LT(car.GetComponent<Rigidbody>()->velocity().z, 0.5f);
}

TEST_F(VehicleTest, WheelModelsFollowTheHubs) {
  GameObject& car = Car(Vec3(0.0f, 0.6f, 0.0f));
  // Created at the top level and not under the wheel, so it can reach the hub only if the vehicle
  // code moves it there.
  GameObject& model = scene_->CreateObject("TyreModel");
  auto* front = car.transform().Find("FrontLeft")->gameObject().GetComponent<WheelCollider>();
  front->wheelModel = model;
  Axis("Vertical", 1.0f);
  Seconds(2.0f);
  EXPECT_LT(Distance(model.transform().position(), front->hubPosition()), 1e-4f);
  // The ground surface is at y = 0, so the hub belongs at the wheel radius of 0.4. The tolerance
  // covers tyre contact and small spring movement.
  EXPECT_NEAR(front->hubPosition().y, 0.4f, 0.08f) << "the hub sits a radius above the ground";
  EXPECT_GT(front->compression(), 0.05f);
  // The roll angle keeps adding up beyond a full turn, so two seconds of driving must take it past
  // 360.
  EXPECT_GT(std::abs(front->rollAngle()), 360.0f) << "it rolled";
  // A ray meets a box to within its collision margin (0.04 for the ground).
  EXPECT_NEAR(front->contactPoint().y, 0.0f, 0.04f);
}

}  // namespace
}  // namespace rb
