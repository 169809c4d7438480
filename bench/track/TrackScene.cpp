/*
 * Fills a runtime with a scene that follows from the setup alone: ground, obstacles and coins by
 * length, an optional character, a camera and a fixed number of spinners. `Build` makes every
 * object through `Placed`, which leaves it inactive until its components are set up. `ObjectCount`
 * uses the same counting functions as the building loops, so the reported number keeps in step
 * with them.
 */
#include "bench/track/TrackScene.h"

#include <string>

#include "bench/track/TrackCamera.h"
#include "bench/track/TrackCoin.h"
#include "bench/track/TrackRunner.h"
#include "bench/track/TrackSpinner.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace kestrel::bench {
namespace {

constexpr float kLanes[] = {-1.0f, 0.0f, 1.0f};
constexpr float kRunnerRadius = 0.3f;
constexpr float kRunnerHeight = 1.0f;

int GroundTiles(int length) {
  // Rounds up so that the floor covers the whole length: 95 needs 10 tiles, while 90 needs 9.
  return (length + 9) / 10;
}
int Obstacles(int length) {
  return length / 4;
}
int Coins(int length) {
  return length / 2;
}

/// A hidden object placed before its components join, so colliders register once, in place.
engine::Object& Placed(engine::Runtime& runtime, std::string name, const glm::vec3& at) {
  engine::Object& o = runtime.CreateObject(std::move(name));
  o.SetActive(false);
  o.transform().SetLocalPosition(at);
  return o;
}

void BuildTrack(engine::Runtime& runtime, int length) {
  for (int i = 0; i < GroundTiles(length); ++i) {
    // Tile i spans z from 10i to 10i + 10, so the tiles meet without gaps; a centre at -0.5 with
    // height 1 puts the top at y 0.
    engine::Object& o = Placed(runtime, "Ground", glm::vec3(0.0f, -0.5f, 10.0f * i + 5.0f));
    o.SetTag("Ground");
    o.AddComponent<engine::BoxCollider>()->size = glm::vec3(3.0f, 1.0f, 10.0f);
    o.SetActive(true);
  }
  for (int k = 0; k < Obstacles(length); ++k) {
    // Obstacles stand 4 units apart and go through the lanes in turn: the first three are at x -1,
    // 0 and 1 with z 0, 4 and 8.
    engine::Object& o = Placed(runtime, "Obstacle", glm::vec3(kLanes[k % 3], 0.5f, 4.0f * k));
    o.SetTag("Obstacle");
    o.SetLayer(TrackScene::kObstacleLayer);
    o.AddComponent<engine::BoxCollider>()->size = glm::vec3(0.8f, 1.0f, 0.8f);
    o.SetActive(true);
  }
  for (int k = 0; k < Coins(length); ++k) {
    // Coins lie 2 units apart and start one lane further on, so the first is at x 0.
    engine::Object& o = Placed(runtime, "Coin", glm::vec3(kLanes[(k + 1) % 3], 0.5f, 2.0f * k));
    o.SetTag("Coin");
    auto* sphere = o.AddComponent<engine::SphereCollider>();
    sphere->radius = 0.3f;
    sphere->isTrigger = true;
    o.AddComponent<TrackCoin>();
    o.SetActive(true);
  }
}

TrackRunner* BuildCharacter(engine::Runtime& runtime) {
  // Half the runner's height, so the capsule starts with its lower end on the floor at y 0.
  engine::Object& o = Placed(runtime, "Character", glm::vec3(0.0f, 0.5f, 0.0f));
  o.SetTag("Player");
  auto* controller = o.AddComponent<engine::CharacterController>();
  controller->radius = kRunnerRadius;
  controller->height = kRunnerHeight;
  // Clears this one bit and leaves the other layers in the mask as they were.
  controller->collisionMask &= ~engine::Physics::LayerBit(TrackScene::kObstacleLayer);
  auto* feeler = o.AddComponent<engine::CapsuleCollider>();
  // Same size as the controller, so the trigger meets an obstacle where the body would have
  // touched it.
  feeler->radius = kRunnerRadius;
  feeler->height = kRunnerHeight;
  feeler->isTrigger = true;
  auto* runner = o.AddComponent<TrackRunner>();
  o.SetActive(true);
  return runner;
}

}  // namespace

// The returned runner belongs to an object of the runtime, so use it only while that object
// exists; it is null when the setup has no character.
TrackRunner* TrackScene::Build(engine::Runtime& runtime, const TrackSetup& setup) {
  BuildTrack(runtime, setup.length);
  TrackRunner* runner = setup.character ? BuildCharacter(runtime) : nullptr;

  engine::Object& camera = Placed(runtime, "Camera", glm::vec3(0.0f, 3.5f, -6.0f));
  camera.SetTag("MainCamera");
  auto* follow = camera.AddComponent<TrackCamera>();
  // Without a character the target stays unset and the camera keeps its starting place.
  if (runner) follow->target = &runner->object();
  camera.SetActive(true);

  for (int i = 0; i < kSpinners; ++i) {
    engine::Object& o = Placed(runtime, "Spinner", glm::vec3(3.0f, 1.0f, 2.0f * i));
    o.AddComponent<TrackSpinner>();
    o.SetActive(true);
  }
  return runner;
}

size_t TrackScene::ObjectCount(const TrackSetup& setup) {
  const int track = GroundTiles(setup.length) + Obstacles(setup.length) + Coins(setup.length);
  // Length 100 with a character gives 10 + 25 + 50 = 85 track objects, then one character, one
  // camera and the spinners. An object added to `Build` has to be counted here too.
  return size_t(track) + (setup.character ? 1 : 0) + 1 + kSpinners;
}

}  // namespace kestrel::bench
