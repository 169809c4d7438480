// Per-frame cost of a runner on a long track: its move, its ground ray and the trigger
// step, with the same runner on a track of 1,000 and of 100,000 colliders. The broad phase
// should keep the two figures close: a frame touches only what lies near the runner.
//
// The track follows the layout of the track workload (ground tiles, obstacles in a layer
// the runner does not collide with, coin triggers), cut to the number of colliders asked.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kLoopLength = 200.0f;  // the runner runs this stretch again and again

/// Steers between lanes, jumps now and then, counts coins; starts over at the loop's end.
class BenchRunner : public engine::Component {
  KESTREL_COMPONENT(BenchRunner)
 public:
  int frame = 0;
  int pickups = 0;
  int grounded = 0;
  float verticalVelocity = 0.0f;

  void OnUpdate() override {
    auto* controller = GetComponent<engine::CharacterController>();
    auto& t = transform();
    ++frame;
    static constexpr float kLanes[] = {0.0f, 1.0f, 0.0f, -1.0f};
    const float target = kLanes[(frame / 90) % 4];
    const glm::vec3 p = t.position();
    const glm::vec3 velocity(std::clamp(10.0f * (target - p.x), -8.0f, 8.0f), verticalVelocity,
                             5.0f);
    controller->Move(velocity * kDt);
    const engine::Bounds box = controller->bounds();
    const glm::vec3 origin(box.center().x, box.min.y + 0.2f, box.center().z);
    const bool onGround = engine::Physics::Raycast(runtime(), origin, glm::vec3(0, -1, 0), 0.3f);
    grounded += onGround ? 1 : 0;
    if (onGround)
      verticalVelocity = frame % 180 == 0 ? 8.0f : 0.0f;
    else
      verticalVelocity -= 20.0f * kDt;
    if (t.position().z > kLoopLength) t.SetPosition(glm::vec3(p.x, p.y, 0.0f));
  }
  void OnTriggerEnter(engine::Collider& other) override {
    if (other.object().CompareTag("Coin")) ++pickups;
  }
};

engine::Object& Hidden(engine::Runtime& runtime, const std::string& name, const glm::vec3& at) {
  engine::Object& o = runtime.CreateObject(name);
  o.SetActive(false);
  o.transform().SetLocalPosition(at);
  return o;
}

/// Lays out about `colliders` colliders along +z; returns the count made.
int BuildTrack(engine::Runtime& runtime, int colliders) {
  const int length = int(std::ceil(colliders / 0.85f));
  int made = 0;
  for (int i = 0; i * 10 < length && made < colliders; ++i, ++made) {
    engine::Object& o = Hidden(runtime, "Ground", glm::vec3(0, -0.5f, 10.0f * i + 5.0f));
    o.AddComponent<engine::BoxCollider>()->size = glm::vec3(3, 1, 10);
    o.SetActive(true);
  }
  for (int k = 0; k < length / 4 && made < colliders; ++k, ++made) {
    engine::Object& o = Hidden(runtime, "Obstacle", glm::vec3(k % 3 - 1, 0.5f, 4.0f * k));
    o.SetTag("Obstacle");
    o.SetLayer("Obstacles");
    o.AddComponent<engine::BoxCollider>()->size = glm::vec3(0.8f, 1, 0.8f);
    o.SetActive(true);
  }
  for (int k = 0; k < length / 2 && made < colliders; ++k, ++made) {
    engine::Object& o = Hidden(runtime, "Coin", glm::vec3((k + 1) % 3 - 1, 0.5f, 2.0f * k));
    o.SetTag("Coin");
    auto* coin = o.AddComponent<engine::SphereCollider>();
    coin->radius = 0.3f;
    coin->isTrigger = true;
    o.SetActive(true);
  }
  return made;
}

void RunnerFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  engine::Runtime runtime;
  const auto buildStart = Clock::now();
  const int made = BuildTrack(runtime, int(state.range(0)));
  engine::Object& hero = Hidden(runtime, "Runner", glm::vec3(0, 0.5f, 0));
  auto* controller = hero.AddComponent<engine::CharacterController>();
  controller->height = 1.0f;
  controller->radius = 0.3f;
  controller->collisionMask &= ~engine::Physics::LayerBit("Obstacles");
  auto* runner = hero.AddComponent<BenchRunner>();
  hero.SetActive(true);
  const auto firstFrame = Clock::now();
  runtime.Frame(kDt);  // every collider's first trigger look happens here
  const auto warmStart = Clock::now();
  for (int i = 0; i < 120; ++i) runtime.Frame(kDt);  // warm up caches
  state.counters["build_ms"] = ms(firstFrame - buildStart);
  state.counters["first_frame_ms"] = ms(warmStart - firstFrame);

  const int pickupsBefore = runner->pickups;
  const int framesBefore = runner->frame;
  for (auto _ : state) runtime.Frame(kDt);
  const int frames = runner->frame - framesBefore;
  state.counters["colliders"] = double(made);
  state.counters["pickups/frame"] = double(runner->pickups - pickupsBefore) / std::max(frames, 1);
  state.counters["grounded"] = double(runner->grounded) / std::max(runner->frame, 1);
}

BENCHMARK(RunnerFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
