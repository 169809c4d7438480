/*
 * Keeps two volumes and a quality name in step with the preferences, the audio groups and the
 * widgets. OnStart reads the stored values, applies the volumes and fills the widgets. After that
 * a change goes through SetMusic, SetEffects or NextQuality, which update the field, store it and
 * call Show. The fields are the reference: OnUpdate finds a slider drag by comparing the slider
 * with its field.
 */
#include "game/ui/SettingsPanel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/play/ObjectSwitch.h"
#include "game/play/SavedKeys.h"

namespace game {
namespace {

// "auto" leaves the choice to the renderer, which knows the device.
constexpr std::array<std::string_view, 4> kQualities{"auto", "low", "medium", "high"};

std::string Percent(float level) {
  // Rounded, not cut: a product that falls just below 29 must not show as 28%.
  return std::to_string(static_cast<int>(std::lround(level * 100.0f))) + "%";
}

/// The index of a stored quality; anything else reads as the key's default.
size_t QualityIndex(std::string_view quality) {
  const auto it = std::find(kQualities.begin(), kQualities.end(), quality);
  if (it != kQualities.end()) return static_cast<size_t>(it - kQualities.begin());
  // The default must itself be in kQualities, or this index would be one past the end.
  return static_cast<size_t>(
      std::find(kQualities.begin(), kQualities.end(), SavedKeys::quality.fallback) -
      kQualities.begin());
}

}  // namespace

float SettingsPanel::Level(float value) {
  if (!std::isfinite(value)) return value > 0.0f ? 1.0f : 0.0f;  // NaN and -inf: silence
  // Snaps to whole percents, then limits the range: 0.437 becomes 0.44 and 1.3 becomes 1.
  return std::clamp(std::round(value * 100.0f) / 100.0f, 0.0f, 1.0f);
}

void SettingsPanel::OnStart() {
  engine::Preferences& prefs = runtime().prefs();
  // Stored numbers pass through Level as well, so one out of range is corrected before it reaches
  // the audio groups.
  music_ = Level(SavedKeys::musicVolume.Read(prefs));
  effects_ = Level(SavedKeys::effectsVolume.Read(prefs));
  quality_ = kQualities[QualityIndex(SavedKeys::quality.Read(prefs))];
  auto& audio = runtime().GetSystem<engine::AudioSystem>();
  audio.SetGroupVolume(kMusicGroup, music_);
  audio.SetGroupVolume(kEffectsGroup, effects_);
  ObjectSwitch::Hide(panel);
  Show();
}

void SettingsPanel::OnUpdate() {
  // A drag on a slider is a change like a press of -/+.
  if (engine::Slider* s = musicSlider.get(); s && s->value != music_) SetMusic(s->value);
  // Show writes the snapped level back to the slider, so a drag to 0.437 reads 0.44 in both places
  // and the next frame sees no change.
  if (engine::Slider* s = effectsSlider.get(); s && s->value != effects_) SetEffects(s->value);
}

void SettingsPanel::Open() {
  ObjectSwitch::Show(panel);
  Show();
}

void SettingsPanel::Close() {
  ObjectSwitch::Hide(panel);
}

void SettingsPanel::SetMusic(float level) {
  music_ = Level(level);
  SavedKeys::musicVolume.Write(runtime().prefs(), music_);
  runtime().GetSystem<engine::AudioSystem>().SetGroupVolume(kMusicGroup, music_);
  Show();
}

void SettingsPanel::SetEffects(float level) {
  effects_ = Level(level);
  SavedKeys::effectsVolume.Write(runtime().prefs(), effects_);
  runtime().GetSystem<engine::AudioSystem>().SetGroupVolume(kEffectsGroup, effects_);
  Show();
}

void SettingsPanel::NextQuality() {
  // Wraps round: from "high", index 3, (3 + 1) % 4 gives 0, "auto".
  quality_ = kQualities[(QualityIndex(quality_) + 1) % kQualities.size()];
  SavedKeys::quality.Write(runtime().prefs(), quality_);
  Show();
}

void SettingsPanel::Show() {
  if (engine::Slider* s = musicSlider.get()) s->value = music_;
  if (engine::Slider* s = effectsSlider.get()) s->value = effects_;
  if (engine::Text* t = musicValue.get()) t->SetText(Percent(music_));
  if (engine::Text* t = effectsValue.get()) t->SetText(Percent(effects_));
  if (engine::Text* t = qualityValue.get()) {
    std::string shown = quality_;
    // Relies on the names in kQualities starting with a lower-case ASCII letter: "low" shows as
    // "Low", while the stored name stays as it is.
    if (!shown.empty()) shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
    t->SetText(shown);
  }
}

void SettingsPanel::Describe(engine::TypeBuilder<SettingsPanel>& t) {
  t.Field("panel", &SettingsPanel::panel)
      .Field("musicSlider", &SettingsPanel::musicSlider)
      .Field("effectsSlider", &SettingsPanel::effectsSlider)
      .Field("musicValue", &SettingsPanel::musicValue)
      .Field("effectsValue", &SettingsPanel::effectsValue)
      .Field("qualityValue", &SettingsPanel::qualityValue)
      .Field("step", &SettingsPanel::step);
  t.Method("Open", &SettingsPanel::Open)
      .Method("Close", &SettingsPanel::Close)
      .Method("MusicDown", &SettingsPanel::MusicDown)
      .Method("MusicUp", &SettingsPanel::MusicUp)
      .Method("EffectsDown", &SettingsPanel::EffectsDown)
      .Method("EffectsUp", &SettingsPanel::EffectsUp)
      .Method("NextQuality", &SettingsPanel::NextQuality);
}

}  // namespace game
