// Scripts as the runner reads them, then run on a small scene for a bounded number of frames.
#include <cstdint>
#include <memory>
#include <string>

#include "app/HeadlessStepper.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/ServiceSetup.h"
#include "app/VirtualTime.h"
#include "engine/core/DateTime.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/VirtualClock.h"

#ifndef KESTREL_TESTS_DIR
#error "KESTREL_TESTS_DIR names the tests folder (the probe scene)"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::RuntimeConfig config;
  config.deterministicLoads = true;
  engine::Runtime runtime(config);
  // A fixed starting moment keeps a replayed input from depending on the day it is run.
  auto clock =
      std::make_unique<engine::VirtualClock>(engine::DateTime::FromCivil(2026, 12, 24, 8, 0, 0));
  // Taken before the move: moving the pointer leaves the clock where it is, so the reference holds
  // while the runtime keeps that clock.
  engine::VirtualClock& wall = *clock;
  runtime.SetClock(std::move(clock));
  app::VirtualTime time(wall);
  app::ScriptRunner runner(runtime, &time);
  app::SetUpServices(runtime, app::Options{}, runner, false);

  std::string error;
  engine::SceneLoader loader(runtime.config().contentDir / "prefabs");
  auto scene = loader.LoadFile(
      "Lifecycle", std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures/app/Lifecycle.json", error);
  if (!scene || !runtime.LoadSceneData(scene)) return 0;
  // A script that is refused is an ordinary outcome, so the input ends here without a failure.
  if (!runner.LoadText(text, "fuzz.script", error)) return 0;
  // At most a few seconds of frames, however long the script waits.
  app::HeadlessStepper stepper(runtime, &time, 1.0 / 60.0, 240);
  // The runner is also the input source, so that the script's input reaches the frames.
  runtime.SetInputSource(&runner);
  // The result is ignored because a script may rightly fail; only a crash counts.
  runner.Run(stepper, error);
  // Detached before the runner, declared after the runtime, is destroyed ahead of it.
  runtime.SetInputSource(nullptr);
  runtime.Shutdown();
  return 0;
}
