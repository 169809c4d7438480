#pragma once
// The level's game controller: the start countdown, starting the runner, the death step
// (best distance, leaderboard, lose panel), the continue after a rewarded advertisement,
// and the lose and energy panels' choices: play again, main menu, refill energy.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class RichText;
class Text;
}  // namespace engine

namespace game {

class DontDestroy;
class MusicStart;
class PauseButtonMenu;
class PlayerController;

class GameController : public engine::Component {
  KESTREL_COMPONENT(GameController)
 public:
  /// The checkpoint found at a respawn; its name is the checkpoint's saved key.
  engine::ObjectRef halfCheckpointRef;
  engine::ObjectRef leftfingerObj;
  engine::ObjectRef rightfingerObj;
  /// Shown with the lose panel.
  engine::ObjectRef loseSceneParticle;
  /// The lose panel.
  engine::ObjectRef loseSceneCanvas;
  /// Play counter behind the every-fifth interstitial.
  int32_t count = 0;
  /// Energy as read when the scene started; never lowered in memory.
  int32_t totalEnergy = 0;
  /// At a respawn: 1 half way, 2 seventy percent.
  int32_t checkpointSituation = 0;
  bool seventypercent = false;
  bool fiftypercent = false;
  /// Best distance as read when the scene started.
  float previousHighest_Score = 0.0f;
  /// Distance of the run that just ended.
  float highest_Score = 0.0f;
  /// A rewarded advertisement for a respawn completed; the pause component clears it.
  bool rewardedRespawn = false;
  glm::vec3 HighestScoreVector{0.0f};
  /// The song keeper and the song trigger of the level; no step reads them.
  engine::Ref<DontDestroy> dontDestroy;
  engine::Ref<MusicStart> musicStart;
  engine::Ref<PlayerController> playerController;
  engine::Ref<PauseButtonMenu> pauseButtonMenu;
  /// The start countdown label (tag "Countdown").
  engine::Ref<engine::RichText> textMesher;
  /// The in-run coin count (tag "CoinScore").
  engine::Ref<engine::RichText> coinScoreText;
  /// The coin count on the lose panel.
  engine::Ref<engine::Text> coinScoreGameOver;
  /// From the runner's crash until a respawn.
  bool IsDead = false;
  /// The runner has crossed a finish: the run is over for good in this scene.
  bool levelFinished = false;
  bool start_the_timer = false;
  bool continueTimer = false;
  /// What the player chose on the lose panel; read when an interstitial closes.
  bool mainMenu = false;
  bool playAgain = false;
  /// The runner has been started for the current countdown.
  bool isGameStarted = false;
  /// Seconds left in the countdown.
  float time = 3.0f;
  engine::ObjectRef pauseButton;
  /// The last checkpoint passed in this scene; empty until the first.
  engine::ObjectRef currentCheckpoint;
  /// The best-distance marker.
  engine::ObjectRef HighScoreTextObj;
  /// Shown when no energy is left.
  engine::ObjectRef energyPanel;
  /// The lose panel's continue control.
  engine::ObjectRef continueButton;
  /// Tap hints of the start countdown.
  engine::ObjectRef tap1;
  engine::ObjectRef tap2;
  /// The level's song and its player.
  std::shared_ptr<engine::AudioClip> musicClip;
  engine::Ref<engine::AudioSource> audioSource;
  /// Coins picked up in this run.
  int32_t coinScore = 0;
  /// Finger hints of the start countdown (bools "Left" and "Right").
  engine::Ref<engine::Animator> leftFinger;
  engine::Ref<engine::Animator> rightFinger;
  /// What the pending rewarded advertisement is for: respawn (true) or energy (false).
  bool watchedRewarded = false;

  /// The controller of the loaded level; empty once its scene has gone.
  static engine::Ref<GameController> Instance;

  /// The runner's crash step has run; ends the run.
  void OnDeath();
  /// Continue: a rewarded advertisement, then a respawn at the checkpoint.
  void ShowRewardedAd();
  /// A rewarded advertisement that refills the energy.
  void ShowRewardedRefillEnergy();
  void PlayAgain();
  void MainMenu();
  void RespawnPlayer();
  void RunningReference();
  void MusicReference();
  /// Cancels the respawn's deferred RunningReference and MusicReference still to come, and
  /// no other deferred call.
  void CancelRespawnCalls();
  /// A respawn's deferred start is still to come and has not been cancelled.
  bool RespawnCallsPending() const;

  void InterstitialAdCompletedHandler(const std::string& network, const std::string& placement);
  void RewardedAdCompletedHandler(const std::string& network, const std::string& placement);
  void RewardedAdSkippedHandler(const std::string& network, const std::string& placement);

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

  static void Describe(engine::TypeBuilder<GameController>& t);

 private:
  void ShowRewarded(bool forRespawn);
  void ReloadLevel();
  engine::Routine RemoveAfter(engine::ObjectRef target, float seconds);

  int interstitialHandler_ = 0;
  int rewardedCompletedHandler_ = 0;
  int rewardedSkippedHandler_ = 0;
};

}  // namespace game
