/*
 * Runs one attempt at a level: countdown, run, death, a continue paid for with a rewarded ad, and
 * leaving or replaying for energy. OnUpdate picks its step from time, start_the_timer,
 * isGameStarted and IsDead. OnDeath stops the timers and opens the lose screen; RespawnPlayer,
 * called when the rewarded ad completes, starts them again and schedules the restart of runner and
 * song. MainMenu and PlayAgain either load a scene directly or show an interstitial, whose
 * completed handler picks the scene from the flags they set. count and totalEnergy are working
 * copies of stored preferences, read in OnStart.
 */
#include "game/play/GameController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SafeCall.h"
#include "engine/core/TextFormat.h"
#include "engine/input/InputState.h"
#include "engine/prefs/Preferences.h"
#include "engine/services/Advertising.h"
#include "engine/services/Leaderboard.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/music/DontDestroy.h"
#include "game/music/MusicStart.h"
#include "game/play/CountdownStep.h"
#include "game/play/ObjectSwitch.h"
#include "game/play/PauseButtonMenu.h"
#include "game/play/SavedKeys.h"
#include "game/runner/HalfCheckpoint.h"
#include "game/runner/PlayerController.h"

namespace game {

// OnCreate overwrites this, so it refers to the controller created last.
engine::Ref<GameController> GameController::Instance;

namespace {
// Given to time on death and again on respawn; OnUpdate counts down from it.
constexpr float kCountdownSeconds = 3.0f;
// Equal to kCountdownSeconds, so that runner and song set off about when the respawn countdown
// runs out. Change the two together.
constexpr float kRespawnDelaySeconds = 3.0f;
// The song resumes a little after the checkpoint's recorded position.
constexpr float kSongResumeLead = 0.4f;
// World height given to the runner when the checkpoint's situation is 1; the constant below serves
// situation 2.
constexpr float kHalfWayRespawnHeight = 0.81f;
constexpr float kSeventyPercentRespawnHeight = 0.3f;
// The marker of the best distance stands beside the track.
constexpr float kMarkerX = 5.0f;
constexpr float kMarkerY = 2.0f;
// An interstitial is due when count is a multiple of this. MainMenu tests count before raising it,
// PlayAgain after.
constexpr int32_t kInterstitialEvery = 5;
constexpr int32_t kRefilledEnergy = 10;
constexpr const char* kMainMenuScene = "Main Menu";
// The first level is free to leave and to replay.
constexpr const char* kFreeLevel = "Level1";

// A stored counter of any value moves on without overflowing.
int32_t OneMore(int32_t value) {
  // The addition is done unsigned because signed overflow is undefined: 2147483647 wraps to
  // -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(value) + 1u);
}

// The result is empty when no object carries the tag, so callers test it before use.
template <typename T>
engine::Ref<T> LabelTagged(engine::Runtime& runtime, std::string_view tag) {
  engine::Object* object = runtime.FindWithTag(tag);
  return object ? object->GetComponent<T>() : nullptr;
}

void SetAnimatorBool(const engine::Ref<engine::Animator>& animator, const char* name, bool value) {
  if (engine::Animator* a = animator.get()) a->SetBool(name, value);
}
}  // namespace

// Creation, start and the frame ---------------------------------------------------------

void GameController::OnCreate() {
  // The ad service is reached through the runtime and is not owned by this component, so it may
  // already be initialized when a controller is created.
  auto& ads = engine::Advertising::Of(runtime());
  if (!ads.isInitialized()) ads.Initialize();
  ObjectSwitch::Hide(loseSceneParticle);
  ObjectSwitch::Hide(loseSceneCanvas);
  // The tag lookups in this method replace whatever the scene assigned to these fields, even with
  // an empty reference when the tag is not found.
  textMesher = LabelTagged<engine::RichText>(runtime(), "Countdown");
  coinScoreText = LabelTagged<engine::RichText>(runtime(), "CoinScore");
  Instance = this;
  if (coinScoreText) coinScoreText->SetText(engine::TextFormat::Whole(coinScore));
  playerController = LabelTagged<PlayerController>(runtime(), "Player");
}

// The handlers capture this, so their subscriptions must not outlive the component. The returned
// tokens are kept so that OnDisable can remove exactly these three.
void GameController::OnEnable() {
  auto& ads = engine::Advertising::Of(runtime());
  interstitialHandler_ = ads.interstitialAdCompleted().Subscribe(
      [this](const std::string& n, const std::string& p) { InterstitialAdCompletedHandler(n, p); });
  rewardedCompletedHandler_ = ads.rewardedAdCompleted().Subscribe(
      [this](const std::string& n, const std::string& p) { RewardedAdCompletedHandler(n, p); });
  rewardedSkippedHandler_ = ads.rewardedAdSkipped().Subscribe(
      [this](const std::string& n, const std::string& p) { RewardedAdSkippedHandler(n, p); });
}

void GameController::OnDisable() {
  auto& ads = engine::Advertising::Of(runtime());
  // exchange sets the token to 0 as it is handed over, so a used token is not passed to
  // Unsubscribe a second time.
  ads.rewardedAdCompleted().Unsubscribe(std::exchange(rewardedCompletedHandler_, 0));
  ads.rewardedAdSkipped().Unsubscribe(std::exchange(rewardedSkippedHandler_, 0));
  ads.interstitialAdCompleted().Unsubscribe(std::exchange(interstitialHandler_, 0));
}

// Loads the stored counters into the fields that MainMenu and PlayAgain later work from, places
// the marker of the best distance and arms the first countdown.
void GameController::OnStart() {
  engine::Preferences& prefs = runtime().prefs();
  checkpointSituation = 0;
  count = SavedKeys::count.Read(prefs);
  totalEnergy = SavedKeys::totalEnergy.Read(prefs);
  previousHighest_Score = SavedKeys::HighestScore.Read(prefs);
  // A negative best leaves the marker as the scene has it.
  if (previousHighest_Score == 0.0f)
    ObjectSwitch::Hide(HighScoreTextObj);
  else if (previousHighest_Score > 0.0f)
    ObjectSwitch::Show(HighScoreTextObj);
  // The marker is placed whether or not it is visible; a best distance of 120 puts it at (5, 2,
  // 120).
  if (HighScoreTextObj)
    HighScoreTextObj->transform().SetPosition({kMarkerX, kMarkerY, previousHighest_Score});
  start_the_timer = true;
  // The time scale belongs to the runtime, not to this component, so the level sets it rather than
  // rely on the value it finds.
  runtime().SetTimeScale(1.0f);
  ObjectSwitch::Hide(pauseButton);
  if (audioSource) audioSource->SetClip(musicClip);
}

// After the pause key, at most one branch of the chain runs per frame, so the end of a countdown
// is spread over several frames. With 0.01 left and a frame of 0.02, time becomes -0.01; the next
// frame shows "GO" and sets time to 0; the frame after that starts the runner.
void GameController::OnUpdate() {
  if (runtime().input().GetKeyDown(engine::Key::Space) && pauseButtonMenu) {
    if (!pauseButtonMenu->GameIsPaused)
      pauseButtonMenu->Paused();
    else
      pauseButtonMenu->Resumed();
  }

  if (start_the_timer && time > 0.0f) {
    // Lower never returns exactly 0, because a time of 0 means that "GO" has been shown. A plain
    // subtraction landing on 0 would skip the branch below, with its "GO" and the hiding of the
    // tap hints.
    time = CountdownStep::Lower(time, runtime().time().deltaTime);
    if (textMesher) textMesher->SetText(engine::TextFormat::Whole(time));
  } else if (time < 0.0f) {
    time = 0.0f;
    if (textMesher) {
      textMesher->SetText("GO");
      // The label's object is destroyed, not hidden. Once it has gone textMesher is empty, and a
      // later countdown runs without writing to it.
      StartRoutine(RemoveAfter(&textMesher->object(), 1.0f));
    }
    SetAnimatorBool(rightFinger, "Right", false);
    SetAnimatorBool(leftFinger, "Left", false);
    ObjectSwitch::Hide(tap1);
    ObjectSwitch::Hide(tap2);
  } else if (time == 0.0f && !isGameStarted) {
    isGameStarted = true;
    if (playerController) playerController->StartRunning();
    ObjectSwitch::Show(pauseButton);
  } else if (IsDead) {
    // OnDeath leaves time at 3 with the timer off, so the branches above are passed over and this
    // one repeats in each frame while IsDead stays set.
    if (playerController) playerController->isRunning = false;
    ObjectSwitch::Hide(pauseButton);
  }
}

// The parameters are taken by value because the routine goes on after its caller has returned. The
// target is looked up after the wait, since it may have gone by then.
engine::Routine GameController::RemoveAfter(engine::ObjectRef target, float seconds) {
  co_await engine::WaitSeconds(seconds);
  if (engine::Object* object = target.get()) runtime().Destroy(*object);
}

// Death and respawn ---------------------------------------------------------------------

void GameController::OnDeath() {
  engine::Preferences& prefs = runtime().prefs();
  // The distance of a run is the runner's world z; without a runner it counts as 0.
  highest_Score = playerController ? playerController->transform().position().z : 0.0f;
  HighestScoreVector.z = highest_Score;

  engine::Leaderboard::Of(runtime()).SubmitScore(SavedKeys::CoinTallySum(prefs));

  if (previousHighest_Score <= highest_Score) {
    if (HighScoreTextObj) {
      HighScoreTextObj->transform().SetPosition({kMarkerX, kMarkerY, highest_Score});
      HighScoreTextObj->SetActive(false);
    }
    SavedKeys::HighestScore.Write(prefs, highest_Score);
  }

  // With the timer off, OnUpdate leaves the 3 seconds set further down untouched until
  // RespawnPlayer turns it on again.
  start_the_timer = false;
  if (pauseButtonMenu) pauseButtonMenu->startTimer = false;
  if (playerController) playerController->desiredLane = 1;
  continueTimer = false;
  if (audioSource) audioSource->Pause();
  if (playerController) {
    playerController->isRunning = false;
    if (playerController->anim) playerController->anim->ResetTrigger("StartRunning");
  }
  if (pauseButtonMenu) {
    ObjectSwitch::Hide(pauseButtonMenu->leftButtonUI);
    ObjectSwitch::Hide(pauseButtonMenu->rightButtonUI);
  }

  if (coinScoreGameOver) coinScoreGameOver->SetText(engine::TextFormat::Whole(coinScore));

  isGameStarted = false;
  time = kCountdownSeconds;
  ObjectSwitch::Show(loseSceneCanvas);
  ObjectSwitch::Show(loseSceneParticle);
  // The continue button is offered when currentCheckpoint is set; otherwise it is hidden.
  ObjectSwitch::Set(continueButton, static_cast<bool>(currentCheckpoint));
}

// Closes the lose screen and, if the checkpoint's stored situation is 1 or 2, puts the runner back
// there and begins a new countdown. With another value it returns before any run state is changed.
void GameController::RespawnPlayer() {
  // The situation read is the one of the checkpoint the runner is placed at.
  if (currentCheckpoint) {
    halfCheckpointRef = currentCheckpoint;
  } else {
    // With no current checkpoint, one found in the scene supplies both the stored situation and
    // the place to respawn.
    HalfCheckpoint* checkpoint = runtime().FindComponent<HalfCheckpoint>();
    halfCheckpointRef = checkpoint ? &checkpoint->object() : nullptr;
  }
  if (playerController) ObjectSwitch::Hide(playerController->stun);
  // Without a checkpoint in the scene there is no saved situation to continue from.
  checkpointSituation =
      halfCheckpointRef ? SavedKeys::Checkpoint(halfCheckpointRef->name()).Read(runtime().prefs())
                        : 0;
  engine::Log::Message(std::to_string(checkpointSituation));
  ObjectSwitch::Hide(loseSceneCanvas);
  ObjectSwitch::Hide(loseSceneParticle);
  if (checkpointSituation != 1 && checkpointSituation != 2) return;

  // From here on the state that OnDeath shut down is set up again: timers, animation, buttons and
  // flags.
  start_the_timer = true;
  if (checkpointSituation == 1)
    fiftypercent = true;
  else
    seventypercent = true;
  if (pauseButtonMenu) pauseButtonMenu->startTimer = true;
  if (playerController && playerController->anim) {
    playerController->anim->ResetTrigger("Death");
    playerController->anim->SetBool("Idle", true);
  }
  // Left set, this would make OnUpdate switch isRunning off again in each frame once the countdown
  // is over.
  IsDead = false;
  if (pauseButtonMenu) pauseButtonMenu->GameIsPaused = false;
  time = kCountdownSeconds;
  // Set before the countdown has ended, so that OnUpdate's start branch is passed over when time
  // reaches 0. After a respawn it is RunningReference that starts the runner.
  isGameStarted = true;
  if (pauseButtonMenu) {
    ObjectSwitch::Show(pauseButtonMenu->leftButtonUI);
    ObjectSwitch::Show(pauseButtonMenu->rightButtonUI);
    ObjectSwitch::Show(pauseButtonMenu->countdownTextobj);
  }

  if (checkpointSituation == 1) {
    SetAnimatorBool(rightFinger, "Right", false);
    SetAnimatorBool(leftFinger, "Left", false);
    ObjectSwitch::Hide(tap1);
    ObjectSwitch::Hide(tap2);
  }

  // The checkpoint passed in this scene, else the one whose situation was read.
  engine::Object* from = currentCheckpoint ? currentCheckpoint.get() : halfCheckpointRef.get();
  if (playerController && from) {
    const glm::vec3 at = from->transform().position();
    // In situation 1 a checkpoint at z 50 puts the runner at height 0.81 and z 52. The
    // checkpoint's own y is not used.
    const float y = checkpointSituation == 1 ? kHalfWayRespawnHeight : kSeventyPercentRespawnHeight;
    playerController->transform().SetPosition({at.x, y, at.z + 2.0f});
  }

  // Both calls are scheduled by method name with the same delay, which keeps runner and song
  // together.
  Invoke("RunningReference", kRespawnDelaySeconds);
  Invoke("MusicReference", kRespawnDelaySeconds);
}

// The two calls are cancelled as a pair; dropping one alone would let the song start without the
// runner, or the runner without the song.
void GameController::CancelRespawnCalls() {
  CancelInvoke("RunningReference");
  CancelInvoke("MusicReference");
}

bool GameController::RespawnCallsPending() const {
  // RespawnPlayer schedules both calls with one delay and CancelRespawnCalls cancels both, so
  // asking about one of them answers for the pair.
  return IsInvoking("RunningReference");
}

// Does for a respawn what OnUpdate does at the end of the first countdown, without touching
// isGameStarted, which is already true.
void GameController::RunningReference() {
  if (playerController) playerController->StartRunning();
  ObjectSwitch::Show(pauseButton);
}

void GameController::MusicReference() {
  if (!audioSource) return;
  audioSource->Play();
  // The runner set off in the same step moves from the next frame on; so does the song.
  audioSource->FromNextFrame();
  // A respawnTime of 40 resumes the song at 40.4 seconds. The value is shared by the whole
  // HalfCheckpoint class, not read from halfCheckpointRef.
  audioSource->SetTime(HalfCheckpoint::respawnTime + kSongResumeLead);
  engine::Log::Message("Song Time" + engine::TextFormat::Float(audioSource->time()));
}

// Advertisements ------------------------------------------------------------------------

void GameController::ShowRewardedAd() {
  ShowRewarded(true);
}
// Shows the same kind of ad as ShowRewardedAd; the false makes its completion refill the energy
// and reload the level instead of respawning the runner.
void GameController::ShowRewardedRefillEnergy() {
  ShowRewarded(false);
}

// The completed event does not say which reward was asked for, so watchedRewarded carries that
// choice over to the handler. When no ad is ready the flag keeps its value.
void GameController::ShowRewarded(bool forRespawn) {
  auto& ads = engine::Advertising::Of(runtime());
  if (!ads.IsRewardedAdReady()) {
    engine::Log::Message("Rewarded ad is not ready yet");
    return;
  }
  ads.ShowRewardedAd();
  watchedRewarded = forRespawn;
}

void GameController::RewardedAdCompletedHandler(const std::string&, const std::string&) {
  // Events arrive outside any component step: a fault is logged here, not thrown on.
  engine::SafeCall(*this, "RewardedAdCompletedHandler", [this] {
    engine::Log::Message("Rewarded ad has completed. The user should be rewarded now.");
    if (watchedRewarded) {
      rewardedRespawn = true;
      // MainMenu and PlayAgain test this same counter for interstitials, so a continue by ad moves
      // their cycle on by one.
      count = OneMore(count);
      SavedKeys::count.Write(runtime().prefs(), count);
      // The pause menu is looked up on the object named "Canvas", not through pauseButtonMenu; a
      // scene without that object or component skips the step.
      if (engine::Object* canvas = runtime().Find("Canvas"))
        if (auto* pause = canvas->GetComponent<PauseButtonMenu>()) pause->timey = 3.0f;
      RespawnPlayer();
      watchedRewarded = false;
    } else {
      // This replaces the stored energy rather than adding to it. The totalEnergy field is left
      // alone, as the reloaded level reads the stored value in OnStart.
      SavedKeys::totalEnergy.Write(runtime().prefs(), kRefilledEnergy);
      ReloadLevel();
    }
  });
}

void GameController::RewardedAdSkippedHandler(const std::string&, const std::string&) {
  engine::Log::Message("Rewarded ad was skipped. The user should NOT be rewarded.");
}

// By the time an interstitial is shown, MainMenu or PlayAgain has already taken the energy and
// left the scene change to this handler. mainMenu is tested first and wins if both flags are set;
// with neither set nothing is loaded.
void GameController::InterstitialAdCompletedHandler(const std::string&, const std::string&) {
  engine::SafeCall(*this, "InterstitialAdCompletedHandler", [this] {
    engine::Log::Message("Interstitial ad has been closed.");
    if (mainMenu)
      runtime().LoadScene(kMainMenuScene);
    else if (playAgain)
      ReloadLevel();
  });
}

// The lose and energy panels --------------------------------------------------------------

void GameController::ReloadLevel() {
  runtime().LoadScene(runtime().activeScene().name());
}

// Leaves for the menu at the price of one energy, except on the free level. count is tested before
// it is raised: with energy left, a count of 4 loads the menu directly, while 5 takes the
// interstitial path.
void GameController::MainMenu() {
  if (pauseButtonMenu) pauseButtonMenu->pausedtheGame = false;
  // Read by InterstitialAdCompletedHandler to choose the menu over a reload.
  mainMenu = true;
  engine::Preferences& prefs = runtime().prefs();
  const int32_t c = count;
  const int32_t energy = totalEnergy;

  if (runtime().activeScene().name() == kFreeLevel) {
    runtime().LoadScene(kMainMenuScene);
    ObjectSwitch::Hide(energyPanel);
    return;
  }
  if (c % kInterstitialEvery != 0) {
    // This test comes before the writes, so without energy the panel opens and this branch leaves
    // both stored values as they were.
    if (energy <= 0) {
      ObjectSwitch::Show(energyPanel);
      return;
    }
    ObjectSwitch::Hide(energyPanel);
    engine::Log::Message("energy decreased");
    // energy is at least 1 here, so the stored value does not fall below 0.
    SavedKeys::totalEnergy.Write(prefs, energy - 1);
    count = OneMore(c);
    SavedKeys::count.Write(prefs, count);
    runtime().LoadScene(kMainMenuScene);
    return;
  }
  count = OneMore(c);
  if (energy <= 0) {
    ObjectSwitch::Show(energyPanel);
    return;
  }
  SavedKeys::totalEnergy.Write(prefs, energy - 1);
  ObjectSwitch::Hide(energyPanel);
  auto& ads = engine::Advertising::Of(runtime());
  if (ads.IsInterstitialReady()) ads.ShowInterstitial();
}

// Replays the level at the price of one energy, except on the free level. Unlike in MainMenu,
// count is raised and stored before it is tested: with energy left, 4 becomes 5 and takes the
// interstitial path, while 5 becomes 6 and reloads directly.
void GameController::PlayAgain() {
  if (pauseButtonMenu) pauseButtonMenu->pausedtheGame = false;
  playAgain = true;
  engine::Preferences& prefs = runtime().prefs();
  const int32_t energy = totalEnergy;

  if (runtime().activeScene().name() == kFreeLevel) {
    ReloadLevel();
    ObjectSwitch::Hide(energyPanel);
    return;
  }
  count = OneMore(count);
  SavedKeys::count.Write(prefs, count);
  if (energy <= 0) {
    ObjectSwitch::Show(energyPanel);
    return;
  }
  if (count % kInterstitialEvery != 0) {
    ObjectSwitch::Hide(energyPanel);
    SavedKeys::totalEnergy.Write(prefs, energy - 1);
    ReloadLevel();
    return;
  }
  engine::Log::Message("energy decreased");
  SavedKeys::totalEnergy.Write(prefs, energy - 1);
  ObjectSwitch::Hide(energyPanel);
  auto& ads = engine::Advertising::Of(runtime());
  // When the ad is shown, the reload waits for InterstitialAdCompletedHandler, which reads the
  // playAgain flag set above.
  if (ads.IsInterstitialReady()) ads.ShowInterstitial();
}

void GameController::Describe(engine::TypeBuilder<GameController>& t) {
  t.Field("halfCheckpointRef", &GameController::halfCheckpointRef)
      .Field("leftfingerObj", &GameController::leftfingerObj)
      .Field("rightfingerObj", &GameController::rightfingerObj)
      .Field("loseSceneParticle", &GameController::loseSceneParticle)
      .Field("loseSceneCanvas", &GameController::loseSceneCanvas)
      .Field("count", &GameController::count)
      .Field("totalEnergy", &GameController::totalEnergy)
      .Field("checkpointSituation", &GameController::checkpointSituation)
      .Field("seventypercent", &GameController::seventypercent)
      .Field("fiftypercent", &GameController::fiftypercent)
      .Field("previousHighest_Score", &GameController::previousHighest_Score)
      .Field("highest_Score", &GameController::highest_Score)
      .Field("rewardedRespawn", &GameController::rewardedRespawn)
      .Field("HighestScoreVector", &GameController::HighestScoreVector)
      .Field("dontDestroy", &GameController::dontDestroy)
      .Field("musicStart", &GameController::musicStart)
      .Field("playerController", &GameController::playerController)
      .Field("pauseButtonMenu", &GameController::pauseButtonMenu)
      .Field("textMesher", &GameController::textMesher)
      .Field("coinScoreText", &GameController::coinScoreText)
      .Field("coinScoreGameOver", &GameController::coinScoreGameOver)
      .Field("IsDead", &GameController::IsDead)
      .Field("levelFinished", &GameController::levelFinished)
      .Field("start_the_timer", &GameController::start_the_timer)
      .Field("continueTimer", &GameController::continueTimer)
      .Field("mainMenu", &GameController::mainMenu)
      .Field("playAgain", &GameController::playAgain)
      .Field("isGameStarted", &GameController::isGameStarted)
      .Field("time", &GameController::time)
      .Field("pauseButton", &GameController::pauseButton)
      .Field("currentCheckpoint", &GameController::currentCheckpoint)
      .Field("HighScoreTextObj", &GameController::HighScoreTextObj)
      .Field("energyPanel", &GameController::energyPanel)
      .Field("continueButton", &GameController::continueButton)
      .Field("tap1", &GameController::tap1)
      .Field("tap2", &GameController::tap2)
      .Field("musicClip", &GameController::musicClip)
      .Field("audioSource", &GameController::audioSource)
      .Field("coinScore", &GameController::coinScore)
      .Field("leftFinger", &GameController::leftFinger)
      .Field("rightFinger", &GameController::rightFinger)
      .Field("watchedRewarded", &GameController::watchedRewarded);
  // RunningReference and MusicReference are listed beside the other methods because Invoke and
  // CancelInvoke refer to them by these strings; a rename has to change both places.
  t.Method("OnDeath", &GameController::OnDeath)
      .Method("ShowRewardedAd", &GameController::ShowRewardedAd)
      .Method("ShowRewardedRefillEnergy", &GameController::ShowRewardedRefillEnergy)
      .Method("PlayAgain", &GameController::PlayAgain)
      .Method("MainMenu", &GameController::MainMenu)
      .Method("RespawnPlayer", &GameController::RespawnPlayer)
      .Method("RunningReference", &GameController::RunningReference)
      .Method("MusicReference", &GameController::MusicReference);
}

}  // namespace game
