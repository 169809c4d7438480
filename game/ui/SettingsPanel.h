#pragma once
// The settings: music and effects loudness and the drawing quality. Each change is stored
// at once and heard at once; at start the stored values are applied, so a scene that
// carries the panel plays at the player's levels from its first frame.
//
// Sits on a shown object; `panel` is the card it opens and closes. The sliders take drags,
// the -/+ controls (and the keyboard through them) move by `step`.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class SettingsPanel : public engine::Component {
  KESTREL_COMPONENT(SettingsPanel)
 public:
  /// The settings card; hidden at start.
  engine::ObjectRef panel;
  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Slider> effectsSlider;
  /// "80%" beside each slider.
  engine::Ref<engine::Text> musicValue;
  engine::Ref<engine::Text> effectsValue;
  /// "Auto", "Low", "Medium" or "High".
  engine::Ref<engine::Text> qualityValue;
  /// What one -/+ press moves a level by.
  float step = 0.1f;

  void Open();
  void Close();
  void MusicDown() { SetMusic(music_ - step); }
  void MusicUp() { SetMusic(music_ + step); }
  void EffectsDown() { SetEffects(effects_ - step); }
  void EffectsUp() { SetEffects(effects_ + step); }
  /// Auto, low, medium, high, then auto again.
  void NextQuality();

  void SetMusic(float level);
  void SetEffects(float level);

  void OnStart() override;
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<SettingsPanel>& t);

  /// The mix groups the game's sources belong to.
  static constexpr const char* kMusicGroup = "music";
  static constexpr const char* kEffectsGroup = "effects";

 private:
  /// Steps land on whole hundredths, so ten presses up from 0 read exactly 1.
  static float Level(float value);
  void Show();

  float music_ = 1.0f;
  float effects_ = 1.0f;
  std::string quality_;
};

}  // namespace game
