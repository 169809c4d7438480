// Building a grid of N of the game's coins and running their first frame, where each
// coin's start step looks for the game controller by tag. The time per coin should stay
// flat as N grows (finds look at the tagged objects, not the scene); the counter
// "visits/coin" is the number of objects tag finds looked at, per coin.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"

namespace {

void BM_CoinGridFirstFrame(benchmark::State& state) {
  const int coins = int(state.range(0));
  const std::string row(50, 'c');
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < coins / 50; ++i) rows.push_back(row);
  const nlohmann::json scene = {{"objects",
                                 {{{"name", "Controller"}, {"tag", "GameController"}},
                                  {{"grid", {{"rows", rows}, {"cells", {{"c", "TrackCoin"}}}}}}}}};
  uint64_t visits = 0;
  for (auto _ : state) {
    engine::Runtime runtime;
    engine::SceneLoader loader(runtime.config().contentDir / "prefabs");
    std::string error;
    auto data = loader.LoadJson("Coins", scene, "coins.json", error);
    if (!data || !runtime.LoadSceneData(data)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const uint64_t before = runtime.tagFindVisits();
    runtime.Frame(1.0f / 60.0f);
    visits = runtime.tagFindVisits() - before;
    state.PauseTiming();  // tearing the scene down is not the point
    runtime.Shutdown();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * coins);
  state.counters["visits/coin"] = double(visits) / coins;
}

BENCHMARK(BM_CoinGridFirstFrame)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
