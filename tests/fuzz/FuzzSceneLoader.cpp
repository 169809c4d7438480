// Scene files as the loader reads them from disk, then a few frames of the scene built.
#include <cstdint>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto file = fuzz::ScratchDir("scene") / "Fuzz.json";
  fuzz::WriteFile(file, data, size);
  engine::RuntimeConfig config;
  config.deterministicLoads = true;  // preferences stay in memory: no data folder
  engine::Runtime runtime(config);
  engine::SceneLoader loader(runtime.config().contentDir / "prefabs");
  std::string error;
  auto scene = loader.LoadFile("Fuzz", file, error);
  if (!scene || !runtime.LoadSceneData(scene)) return 0;
  for (int i = 0; i < 3; ++i) runtime.Frame(1.0f / 60.0f);
  runtime.Shutdown();
  return 0;
}
