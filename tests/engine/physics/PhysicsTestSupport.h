#pragma once
// Shared pieces of the physics tests: a runtime with helpers that place colliders, a
// component that notes contacts and trigger reports, and a runner driven like the game's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineContent.h"

namespace engine::phystest {

constexpr float kDt = 1.0f / 60.0f;

/// Trigger reports of every recorder, in order: "<object> enter <other>", "... exit ...".
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

/// Notes what physics tells its object.
class PhysicsRecorder : public Component {
  KESTREL_COMPONENT(PhysicsRecorder)
 public:
  std::vector<ControllerHit> hits;
  void OnControllerHit(const ControllerHit& hit) override { hits.push_back(hit); }
  void OnTriggerEnter(Collider& other) override {
    Journal().push_back(name() + " enter " + other.object().name());
  }
  void OnTriggerExit(Collider& other) override {
    Journal().push_back(name() + " exit " + other.object().name());
  }
  /// Contacts with the named object since the last call.
  int TakeHitsWith(const std::string& object) {
    int n = 0;
    for (const auto& h : hits) n += h.object->name() == object ? 1 : 0;
    hits.clear();
    return n;
  }
};

/// Runs along +z like the game's runner: move, then the ground ray, then gravity.
class RayRunner : public Component {
  KESTREL_COMPONENT(RayRunner)
 public:
  float speed = 5.0f;
  float verticalVelocity = 0.0f;
  bool rayGrounded = false;
  bool jumpRequested = false;

  void OnUpdate() override {
    auto* controller = GetComponent<CharacterController>();
    const float dt = runtime().time().deltaTime;
    controller->Move(glm::vec3(0.0f, verticalVelocity, speed) * dt);
    const Bounds box = controller->bounds();
    const glm::vec3 origin(box.center().x, box.min.y + 0.2f, box.center().z);
    rayGrounded = Physics::Raycast(runtime(), origin, glm::vec3(0, -1, 0), 0.3f);
    if (rayGrounded && jumpRequested) {
      jumpRequested = false;
      verticalVelocity = 6.3f;
    } else if (!rayGrounded) {
      verticalVelocity -= 15.0f * dt;
    }
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    Journal().clear();
    runtime.Frame(kDt);  // later direct Move calls see this frame time
  }
  ~PhysicsTest() override { Journal().clear(); }

  /// An object made hidden, given its component, set up, then shown (so it joins set up).
  template <typename T>
  T& Place(const std::string& name, const glm::vec3& position,
           const std::function<void(T&)>& setup = {}, Object* parent = nullptr) {
    Object& object = runtime.CreateObject(name, parent);
    object.SetActive(false);
    object.transform().SetLocalPosition(position);
    T* component = object.AddComponent<T>();
    if (setup) setup(*component);
    object.AddComponent<PhysicsRecorder>();
    object.SetActive(true);
    return *component;
  }

  BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                   const std::string& tag = "") {
    return Place<BoxCollider>(name, position, [&](BoxCollider& b) {
      b.size = size;
      b.object().SetTag(tag);
    });
  }

  SphereCollider& Trigger(const std::string& name, const glm::vec3& position, float radius) {
    return Place<SphereCollider>(name, position, [&](SphereCollider& s) {
      s.radius = radius;
      s.isTrigger = true;
    });
  }

  /// Flush tiles 3 wide and `length` long, tops at y = 0, from z = -length.
  void Ground(int tiles, float length = 2.0f) {
    for (int i = 0; i < tiles; ++i)
      Box("Ground" + std::to_string(i), glm::vec3(0, -0.5f, (i - 0.5f) * length),
          glm::vec3(3, 1, length));
  }

  /// A controller standing with its bottom at y = 0 (height 1, radius 0.3 by default).
  CharacterController& Controller(const std::string& name, const glm::vec3& position,
                                  float height = 1.0f, float radius = 0.3f) {
    return Place<CharacterController>(name, position, [&](CharacterController& c) {
      c.height = height;
      c.radius = radius;
    });
  }

  /// A runner's body: a controller and a trigger capsule on one object.
  CharacterController& ControllerWithFeeler(const std::string& name, const glm::vec3& position) {
    CharacterController& runner = Controller(name, position);
    runner.object().SetActive(false);
    auto* feeler = runner.object().AddComponent<CapsuleCollider>();
    feeler->radius = 0.3f;
    feeler->height = 1.0f;
    feeler->isTrigger = true;
    runner.object().SetActive(true);
    return runner;
  }

  PhysicsRecorder& RecorderOf(Component& c) { return *c.GetComponent<PhysicsRecorder>(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(kDt);
  }

  LogCapture log;
  Runtime runtime{kestrel::test::EngineContentConfig()};
};

}  // namespace engine::phystest
