// Loading the game's own scenes: every scene file of the content folder, each loaded several
// times into a fresh runtime (objects, creation steps, and the first making of its sounds;
// the file's reading is kept by the process after its first load), median kept; then again
// and again into one runtime, as a level is loaded once more after the first time (sounds
// already made). The first load of each scene in the process, read, parsed and checked in
// full, is one figure of its own.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/ResultsFile.h"
#include "bench/common/SampleStats.h"
#include "engine/core/Runtime.h"

namespace {

namespace fs = std::filesystem;

/// The scene names to load: the scene list, then scene files the list does not name.
std::vector<std::pair<std::string, fs::path>> SceneFiles(const fs::path& contentDir) {
  std::vector<std::pair<std::string, fs::path>> scenes;
  engine::RuntimeConfig config;
  config.contentDir = contentDir;
  engine::Runtime runtime(config);
  auto& list = runtime.sceneList();
  for (int i = 0; i < list.size(); ++i)
    if (const std::string* name = list.NameAt(i))
      if (auto file = list.FileOf(*name)) scenes.emplace_back(*name, *file);
  std::error_code error;
  std::vector<fs::path> extra;
  for (const auto& entry : fs::directory_iterator(contentDir / "scenes", error))
    if (entry.path().extension() == ".json" && entry.path().filename() != "index.json" &&
        !list.IndexOf(entry.path().stem().string()))
      extra.push_back(entry.path());
  std::sort(extra.begin(), extra.end());
  for (const auto& file : extra) scenes.emplace_back(file.stem().string(), file);
  return scenes;
}

/// One load, in milliseconds; negative when it fails.
double Load(engine::Runtime& runtime, const std::string& name, const fs::path& file) {
  if (!runtime.sceneList().IndexOf(name)) runtime.sceneList().Add(name, file);
  const auto start = std::chrono::steady_clock::now();
  const bool loaded = runtime.LoadSceneImmediately(name);
  const auto end = std::chrono::steady_clock::now();
  return loaded ? std::chrono::duration<double, std::milli>(end - start).count() : -1.0;
}

engine::RuntimeConfig Config(const fs::path& contentDir) {
  engine::RuntimeConfig config;
  config.contentDir = contentDir;
  return config;
}

std::string Spread(const kestrel::bench::SampleStats& s) {
  using kestrel::bench::ResultsFile;
  return ResultsFile::Number(s.median, 2, "ms") + " (min " + ResultsFile::Number(s.min, 2, "") +
         ", max " + ResultsFile::Number(s.max, 2, "") + ")";
}

}  // namespace

int main(int argc, char** argv) {
  std::string contentDir = KESTREL_CONTENT_DIR;
  int loads = 9;
  std::string resultsPath;
  CLI::App cli{"Scene loads: every scene file of the content folder.", "scene_load_bench"};
  cli.add_option("--content", contentDir, "Content folder (default: the source tree's)");
  cli.add_option("-n,--loads", loads, "Timed loads per scene (default 9)")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--results", resultsPath, "Add the figures to this file (figure<TAB>value)");
  CLI11_PARSE(cli, argc, argv);
  const kestrel::bench::ResultsFile results(resultsPath);

  const auto scenes = SceneFiles(contentDir);
  if (scenes.empty()) {
    results.Add("scene loads", "none: no scene files in " + contentDir + "/scenes");
    return 0;
  }
  std::vector<double> firsts;
  std::string slowest;
  for (const auto& [name, file] : scenes) {
    {
      // First use: the file read and checked in full, lazily made tables.
      engine::Runtime first(Config(contentDir));
      firsts.push_back(Load(first, name, file));
      if (firsts.back() >= *std::max_element(firsts.begin(), firsts.end())) slowest = name;
    }
    std::vector<double> fresh;
    std::vector<double> again;
    engine::Runtime kept(Config(contentDir));
    for (int i = 0; i < loads; ++i) {
      engine::Runtime runtime(Config(contentDir));
      fresh.push_back(Load(runtime, name, file));
      again.push_back(Load(kept, name, file));
    }
    again.erase(again.begin());  // the kept runtime's first load made its sounds
    const bool failed = std::any_of(fresh.begin(), fresh.end(), [](double ms) { return ms < 0; });
    if (failed) {
      std::fprintf(stderr, "scene_load_bench: scene %s does not load\n", name.c_str());
      return 1;
    }
    const std::string n = std::to_string(loads);
    results.Add("scene load " + name + ", fresh runtime, median of " + n,
                Spread(kestrel::bench::SampleStats::Of(fresh)));
    if (!again.empty())
      results.Add(
          "scene load " + name + ", loaded again, median of " + std::to_string(again.size()),
          Spread(kestrel::bench::SampleStats::Of(again)));
  }
  results.Add("scene loads, the first of each scene in the process, one load of each of " +
                  std::to_string(firsts.size()) + " scenes",
              Spread(kestrel::bench::SampleStats::Of(firsts)) + ", slowest " + slowest);
  return 0;
}
