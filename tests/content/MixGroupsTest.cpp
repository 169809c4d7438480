// Every sound the player hears follows one of the two levels of the settings: each sound
// source in the game's scenes, and in the popups they open from prefabs, is in the music or
// the effects mix group.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/PopupOpener.h"
#include "game/ui/SettingsPanel.h"

namespace kestrel::content {
namespace {

// The engine's show scene, started only by `--scene Demo`: no game scene leads to it and it
// carries no settings.
constexpr const char* kShowScene = "Demo";

std::string PathOf(const engine::Object& object) {
  std::string path = object.name();
  for (const engine::Object* up = object.parent(); up; up = up->parent())
    path = up->name() + "/" + path;
  return path;
}

/// "scene: object/path" of every sound source of the active scene outside both groups.
std::vector<std::string> Ungrouped(engine::Runtime& runtime, const std::string& where) {
  std::vector<std::string> found;
  runtime.ForEachObject([&](engine::Object& object) {
    for (const engine::AudioSource* source : object.GetComponents<engine::AudioSource>())
      if (source->mixGroup != game::SettingsPanel::kMusicGroup &&
          source->mixGroup != game::SettingsPanel::kEffectsGroup)
        found.push_back(where + ": " + PathOf(object) + " (\"" + source->mixGroup + "\")");
  });
  return found;
}

TEST(MixGroupsTest, EverySoundSourceIsInTheMusicOrTheEffectsGroup) {
  engine::LogCapture log;
  engine::Runtime runtime;
  std::vector<std::string> ungrouped, popups;
  int scenes = 0;
  for (int index = 0; index < runtime.sceneList().size(); ++index) {
    const std::string name = *runtime.sceneList().NameAt(index);
    if (name == kShowScene) continue;
    ASSERT_TRUE(runtime.LoadSceneImmediately(name)) << runtime.lastLoadError();
    ++scenes;
    for (const auto& line : Ungrouped(runtime, name)) ungrouped.push_back(line);
    runtime.ForEachObject([&](engine::Object& object) {
      if (const auto* opener = object.GetComponent<engine::PopupOpener>())
        if (!opener->popupPrefab.empty()) popups.push_back(opener->popupPrefab);
    });
  }
  EXPECT_GT(scenes, 0);
  for (const std::string& prefab : popups) {
    engine::SceneLoader loader(runtime.config().contentDir / "prefabs");
    std::string error;
    const nlohmann::json root = {{"objects", {{{"prefab", prefab}}}}};
    auto data = loader.LoadJson("Popup " + prefab, root, prefab + ".json", error);
    ASSERT_TRUE(data) << error;
    ASSERT_TRUE(runtime.LoadSceneData(data)) << runtime.lastLoadError();
    for (const auto& line : Ungrouped(runtime, "prefab " + prefab)) ungrouped.push_back(line);
  }
  std::string report;
  for (const auto& line : ungrouped) report += "\n  " + line;
  EXPECT_TRUE(ungrouped.empty()) << "sound sources in no mix group:" << report;
}

}  // namespace
}  // namespace kestrel::content
