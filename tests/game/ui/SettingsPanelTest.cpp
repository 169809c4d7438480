#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/play/SavedKeys.h"
#include "game/ui/SettingsPanel.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

class SettingsPanelTest : public test::GameTest {
 protected:
  /// The panel with its card hidden; `bare` leaves every reference out.
  void BuildPanel(bool bare = false) {
    const std::string refs =
        bare ? "" : R"(, "panel": {"ref": "card"}, "musicSlider": {"ref": "music"},
        "effectsSlider": {"ref": "effects"}, "musicValue": {"ref": "musicText"},
        "effectsValue": {"ref": "effectsText"}, "qualityValue": {"ref": "quality"})";
    Build(R"([
      {"name": "Settings", "components": [{"type": "SettingsPanel")" +
          refs + R"(}]},
      {"id": "card", "name": "Card", "children": [
        {"id": "music", "name": "Music", "components": [{"type": "Slider"}]},
        {"id": "effects", "name": "Effects", "components": [{"type": "Slider"}]},
        {"id": "musicText", "name": "MusicText", "components": [{"type": "Text"}]},
        {"id": "effectsText", "name": "EffectsText", "components": [{"type": "Text"}]},
        {"id": "quality", "name": "Quality", "components": [{"type": "Text"}]}]}])");
    Step(1);
  }
  SettingsPanel& panel() { return Get<SettingsPanel>("Settings"); }
  engine::AudioSystem& audio() { return runtime.GetSystem<engine::AudioSystem>(); }
  std::string Label(const char* label) { return Get<engine::Text>(label).text; }
  engine::Preferences& prefs() { return runtime.prefs(); }
};

TEST_F(SettingsPanelTest, StoredLevelsAreHeardAndShownFromTheStart) {
  struct Case {
    float stored, level;
    const char* text;
  };
  for (const Case& c : {Case{0.7f, 0.7f, "70%"}, Case{1.0f, 1.0f, "100%"}, Case{-2.0f, 0.0f, "0%"},
                        Case{5.0f, 1.0f, "100%"}, Case{std::nanf(""), 0.0f, "0%"},
                        Case{std::numeric_limits<float>::infinity(), 1.0f, "100%"}}) {
    SavedKeys::musicVolume.Write(prefs(), c.stored);
    SavedKeys::effectsVolume.Write(prefs(), 0.25f);
    BuildPanel();
    EXPECT_FLOAT_EQ(audio().GroupVolume(SettingsPanel::kMusicGroup), c.level) << c.stored;
    EXPECT_FLOAT_EQ(audio().GroupVolume(SettingsPanel::kEffectsGroup), 0.25f);
    EXPECT_EQ(Label("MusicText"), c.text) << c.stored;
    EXPECT_EQ(Label("EffectsText"), "25%");
    EXPECT_FLOAT_EQ(Get<engine::Slider>("Music").value, c.level);
    EXPECT_FALSE(Obj("Card").activeSelf());
  }
}

TEST_F(SettingsPanelTest, StepsAndDragsAreStoredAndHeardAtOnce) {
  BuildPanel();
  for (int i = 0; i < 3; ++i) panel().MusicDown();
  EXPECT_FLOAT_EQ(SavedKeys::musicVolume.Read(prefs()), 0.7f);
  EXPECT_FLOAT_EQ(audio().GroupVolume(SettingsPanel::kMusicGroup), 0.7f);
  EXPECT_EQ(Label("MusicText"), "70%");
  for (int i = 0; i < 20; ++i) panel().EffectsDown();  // stops at silence
  EXPECT_FLOAT_EQ(SavedKeys::effectsVolume.Read(prefs()), 0.0f);
  for (int i = 0; i < 10; ++i) panel().EffectsUp();  // and comes back to exactly full
  EXPECT_FLOAT_EQ(SavedKeys::effectsVolume.Read(prefs()), 1.0f);
  Get<engine::Slider>("Music").SetValue(0.333f);  // a drag
  Step(1);
  EXPECT_FLOAT_EQ(SavedKeys::musicVolume.Read(prefs()), 0.33f);
  EXPECT_EQ(Label("MusicText"), "33%");
}

TEST_F(SettingsPanelTest, QualityGoesRoundAndAnUnknownStoredOneReadsAsAuto) {
  SavedKeys::quality.Write(prefs(), "ultra");
  BuildPanel();
  EXPECT_EQ(Label("Quality"), "Auto");
  EXPECT_EQ(SavedKeys::quality.Read(prefs()), "ultra");  // left as it is until changed
  for (const char* next : {"low", "medium", "high", "auto", "low"}) {
    panel().NextQuality();
    EXPECT_EQ(SavedKeys::quality.Read(prefs()), next);
  }
  EXPECT_EQ(Label("Quality"), "Low");
  panel().Open();
  EXPECT_TRUE(Obj("Card").activeSelf());
  panel().Close();
  EXPECT_FALSE(Obj("Card").activeSelf());
}

TEST_F(SettingsPanelTest, WhatThePanelShowsIsWhatTheRendererDraws) {
  // Every text the panel may store or find, against the renderer's reading of the same key:
  // a named level is drawn as named, anything else as the renderer's own default.
  const auto software = engine::RenderQuality::DefaultFor("llvmpipe (LLVM 15.0.6, 256 bits)");
  struct Case {
    const char* stored;  // nullptr: nothing stored yet
    const char* shown;
    engine::RenderQuality::Level drawn;
  };
  for (const Case& c :
       {Case{nullptr, "Auto", software}, Case{"auto", "Auto", software},
        Case{"ultra", "Auto", software}, Case{"low", "Low", engine::RenderQuality::Level::Low},
        Case{"medium", "Medium", engine::RenderQuality::Level::Medium},
        Case{"high", "High", engine::RenderQuality::Level::High}}) {
    SCOPED_TRACE(c.stored ? c.stored : "(nothing)");
    prefs().DeleteKey(SavedKeys::quality.name);
    if (c.stored) SavedKeys::quality.Write(prefs(), c.stored);
    BuildPanel();
    EXPECT_EQ(Label("Quality"), c.shown);
    EXPECT_EQ(engine::RenderQuality::Stored(prefs(), software), c.drawn);
  }
  EXPECT_EQ(software, engine::RenderQuality::Level::Low);
}

TEST_F(SettingsPanelTest, APanelWithoutItsReferencesStillStoresAndApplies) {
  BuildPanel(true);
  panel().Open();
  panel().MusicDown();
  panel().NextQuality();
  Step(1);
  EXPECT_FLOAT_EQ(SavedKeys::musicVolume.Read(prefs()), 0.9f);
  EXPECT_FLOAT_EQ(audio().GroupVolume(SettingsPanel::kMusicGroup), 0.9f);
  EXPECT_EQ(SavedKeys::quality.Read(prefs()), "low");
}

}  // namespace
}  // namespace game
