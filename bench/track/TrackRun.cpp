/*
 * Plays one run of the track workload and gathers its figures. `Play` builds the scene, runs one
 * frame that closes the load, resets the frame profile and then times the remaining frames as one
 * block. The runner's counters are read at the end, while the runtime holding the scene is still
 * alive.
 */
#include "bench/track/TrackRun.h"

#include <sched.h>

#include "bench/common/ChildProcess.h"
#include "bench/track/TrackRunner.h"
#include "bench/track/TrackScene.h"
#include "engine/core/Runtime.h"

namespace kestrel::bench {
namespace {

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

TrackRunResult TrackRun::Play(const TrackSetup& setup,
                              std::chrono::steady_clock::time_point started) {
  using Clock = std::chrono::steady_clock;
  TrackRunResult result;
  result.setup = setup;
  result.objects = TrackScene::ObjectCount(setup);

  engine::Runtime runtime;
  const auto buildStart = Clock::now();
  TrackRunner* runner = TrackScene::Build(runtime, setup);
  const auto built = Clock::now();
  result.buildMs = Ms(built - buildStart);

  // The first frame starts everything and makes the first physics step over every
  // collider that joined: the end of loading. The measured frames follow it.
  runtime.Frame(kStep);
  const auto firstFrame = Clock::now();
  // Counted from `started`, so it includes the build and whatever the process did before it.
  result.firstFrameMs = Ms(firstFrame - started);
  // Drops the first frame from the profile, so the phase averages cover the same frames as
  // `usPerFrame`.
  runtime.frameProfile().Reset();
  for (int frame = 0; frame < setup.frames; ++frame) runtime.Frame(kStep);
  const auto played = Clock::now();
  // 600 frames in 30 ms come to 50 µs each.
  result.usPerFrame = Ms(played - firstFrame) * 1000.0 / setup.frames;
  for (size_t i = 0; i < result.phaseUs.size(); ++i)
    result.phaseUs[i] = runtime.frameProfile().MeanMicros(static_cast<engine::FramePhase>(i));

  result.maxRssKb = ChildProcess::SelfMaxRssKb();
  result.cpu = sched_getcpu();
  // Null when the setup has no character; the counts then stay at zero.
  if (runner) {
    result.pickups = runner->pickups;
    result.obstacleHits = runner->obstacleHits;
    result.jumps = runner->jumps;
    result.finalZ = runner->transform().position().z;
  }
  return result;
}

}  // namespace kestrel::bench
