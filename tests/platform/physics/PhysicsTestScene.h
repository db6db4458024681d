/*
 * Gives each test its own engine holding an empty scene, which the helpers then fill with
 * colliders and bodies. The helpers build on one another: the box builders create an object
 * through Object, add a collider through AddBox, and the dynamic one also gets a Rigidbody.
 * Nothing moves until the test advances the engine in fixed steps. A ContactLog added to an object
 * gathers its contact callbacks during those steps, for the test to read afterwards.
 */
#pragma once
// A live scene with a physics world, and builders for the bodies the physics
// tests drop into it. Each Frame(kFixedStep) runs exactly one physics step.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rb::test {

// Logs every contact callback its object receives, in order.
class ContactLog : public Component {
 public:
  struct Event {
    std::string kind;
    Collider* other;
    Collision collision;
  };
  std::vector<Event> events;
  // Optional hook, run after the event is stored, so a test can act from inside the callback and
  // already find that event in the log. Left empty, it is skipped.
  std::function<void(const std::string& kind, Collider& other)> react;

  void OnTriggerEnter(Collider& o) override { Note("enter", o); }
  void OnTriggerStay(Collider& o) override { Note("stay", o); }
  void OnTriggerExit(Collider& o) override { Note("exit", o); }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back({"collision", c.collider, c});
    if (react) react("collision", *c.collider);
  }

  int Count(const std::string& kind) const {
    int n = 0;
    for (auto& e : events) n += e.kind == kind;
    return n;
  }
  // The kinds in order with repeats folded: "enter stay exit".
  std::string Sequence() const {
    // Only neighbours are folded: enter, stay, stay, exit gives "enter stay exit", while enter,
    // exit, enter keeps all three words.
    std::string s;
    std::string last;
    for (auto& e : events) {
      if (e.kind == last) continue;
      last = e.kind;
      s += (s.empty() ? "" : " ") + e.kind;
    }
    return s;
  }

 private:
  void Note(const char* kind, Collider& o) {
    // Trigger events carry a default Collision, so only "collision" events have contact data to
    // read. The collider is kept as a bare pointer, which the log does not keep alive.
    events.push_back({kind, &o, {}});
    if (react) react(kind, o);
  }
};

class PhysicsScene : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = &engine_.scenes().LoadImmediately("PhysicsTest", [](Scene&) {});
  }

  Scene& scene() { return *scene_; }
  PhysicsWorld& world() { return scene_->System<PhysicsWorld>(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame(kFixedStep);
  }
  // Adding a half rounds to the nearest step, since the cast alone truncates: a quotient of 49.99
  // would otherwise run 49 steps and not 50.
  void Seconds(float s) { Steps(static_cast<int>(s / kFixedStep + 0.5f)); }

  GameObject& Object(const std::string& name, const Vec3& position, Transform* parent = nullptr) {
    GameObject& go = scene_->CreateObject(name, parent);
    // The position is in world space even under a parent, so a child is placed where the test says
    // and not relative to its parent.
    go.transform().SetPosition(position);
    return go;
  }
  BoxCollider& AddBox(GameObject& go, const Vec3& size, bool trigger = false) {
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return box;
  }
  // A static box.
  GameObject& StaticBox(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false) {
    GameObject& go = Object(name, position);
    AddBox(go, size, trigger);
    return go;
  }
  // A dynamic box body.
  GameObject& BoxBody(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.0f), float mass = 1.0f,
                      bool gravity = true) {
    GameObject& go = Object(name, position);
    auto& body = go.AddComponent<Rigidbody>();
    body.SetMass(mass);
    body.SetUseGravity(gravity);
    AddBox(go, size);
    return go;
  }
  // One unit thick and centred at -0.5, so the top face lies at y = 0.
  GameObject& Ground() { return StaticBox("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(200.0f, 1.0f, 200.0f)); }

  Engine engine_;
  // Set in SetUp and null before it, so the helpers work only from then on.
  Scene* scene_ = nullptr;
};

}  // namespace rb::test
