/*
 * Plays the fixture levels through the controller's life: start countdown, death, the choice
 * between menu and replay, and advertisements. Tests write the saved values first, then load a
 * scene, because the controller reads them as the scene starts. They then step frames and compare
 * the controller's fields, the visible objects, the log and the store. Scene changes and
 * advertisement answers take effect with a later frame, so many checks come in two halves around a
 * step.
 */
#include "game/play/GameController.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/services/Leaderboard.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/play/SavedKeys.h"
#include "game/runner/HalfCheckpoint.h"
#include "tests/game/play/LevelTestBase.h"

namespace game {
namespace {

using test::LevelTest;

class GameControllerTest : public LevelTest {};

// No frame is stepped after the load, so everything checked here must already be done when the
// scene has been created.
TEST_F(GameControllerTest, CreationFindsLabelsAndRunnerAndHidesTheLosePanel) {
  Load("Level1");
  EXPECT_EQ(GameController::Instance.get(), &gc());
  EXPECT_EQ(gc().playerController.get(), &runner());
  EXPECT_EQ(gc().textMesher.get(), &Get<engine::RichText>("Countdown"));
  EXPECT_EQ(Get<engine::RichText>("CoinScore").text, "0");
  EXPECT_FALSE(Shown("LosePanel"));
  EXPECT_FALSE(Shown("LoseParticle"));
  EXPECT_TRUE(ads().isInitialized());
}

TEST_F(GameControllerTest, CountsDownThreeTwoOneZeroThenGoAndStartsTheRunnerOneFrameLater) {
  Load("Level1");
  std::vector<std::string> shown;
  int goFrame = -1, startFrame = -1;
  for (int frame = 1; frame <= 240 && startFrame < 0; ++frame) {
    Step(1);
    const std::string& text = Get<engine::RichText>("Countdown").text;
    // Keeps a text only when it differs from the one before, which turns some 200 frames of label
    // into the short list compared below.
    if (shown.empty() || shown.back() != text) shown.push_back(text);
    if (text == "GO" && goFrame < 0) goFrame = frame;
    if (runner().isRunning) startFrame = frame;
    if (goFrame < 0) {
      EXPECT_FALSE(Shown("PauseButton"));
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0", "GO"}));
  EXPECT_EQ(startFrame, goFrame + 1);
  EXPECT_TRUE(gc().isGameStarted);
  EXPECT_TRUE(Shown("PauseButton"));
  // The hints of the countdown go at "GO"; the label itself a second later.
  EXPECT_FALSE(Shown("Tap1"));
  EXPECT_FALSE(Shown("Tap2"));
  // The runner started one frame after "GO", so this stands 56 frames after it and the next step
  // 66: the two checks enclose the 60 frames of one second.
  Step(55);
  EXPECT_NE(runtime.FindIncludingHidden("Countdown"), nullptr);
  Step(10);
  EXPECT_EQ(runtime.FindIncludingHidden("Countdown"), nullptr);
  EXPECT_EQ(gc().time, 0.0f);
}

TEST_F(GameControllerTest, SpacePausesTheCountdownAndAgainResumes) {
  Load("Level1");
  Step(30);
  Press({engine::Key::Space});
  EXPECT_TRUE(pause().GameIsPaused);
  EXPECT_EQ(runtime.timeScale(), 0.0f);
  const float left = gc().time;
  // Two seconds' worth of frames would use up what is left of the countdown if a time scale of
  // zero did not hold it.
  Step(120);
  EXPECT_EQ(gc().time, left);
  EXPECT_FALSE(runner().isRunning);
  Press({engine::Key::Space});
  EXPECT_FALSE(pause().GameIsPaused);
  EXPECT_EQ(runtime.timeScale(), 1.0f);
}

// A best of 0 hides the marker and a positive one shows it, whatever it was before. A negative
// best leaves the visibility alone, which is why -3 is tried from both states. The marker moves to
// the best distance in all four cases.
TEST_F(GameControllerTest, BestDistanceMarkerAtSceneStart) {
  struct Case {
    float best;
    bool shownBefore;
    bool shownAfter;
  };
  for (const Case& c : {Case{0.0f, true, false}, Case{42.5f, false, true}, Case{-3.0f, true, true},
                        Case{-3.0f, false, false}}) {
    SavedKeys::HighestScore.Write(prefs(), c.best);
    Load("Level1");
    // Set between the load and the first frame, so that the start code finds this state and not
    // the one from the scene.
    Obj("BestMarker").SetActive(c.shownBefore);
    Step(1);
    EXPECT_EQ(Shown("BestMarker"), c.shownAfter) << c.best;
    EXPECT_EQ(Obj("BestMarker").transform().position(), glm::vec3(5, 2, c.best));
    EXPECT_EQ(gc().previousHighest_Score, c.best);
  }
}

TEST_F(GameControllerTest, StartReadsCounterEnergyAndGivesTheSongItsClip) {
  SavedKeys::count.Write(prefs(), 7);
  Load("Level1");
  Step(1);
  EXPECT_EQ(gc().count, 7);
  EXPECT_EQ(gc().totalEnergy, 10);  // the default on a fresh store
  ASSERT_TRUE(Get<engine::AudioSource>("SongPlayer").clip());
  EXPECT_EQ(Get<engine::AudioSource>("SongPlayer").clip()->name(), "Song1");
}

class DeathTest : public LevelTest {
 protected:
  // Puts the runner at distance `z`, which becomes the distance of this death, and gives the crash
  // one frame before the checks. Call it after RunUntilStarted.
  void DieAt(float z) {
    runner().transform().SetPosition({0, 0, z});
    runner().Crash();
    Step(1);
  }
};

TEST_F(DeathTest, StoresANewBestDistanceAndATieButNotALowerOne) {
  struct Case {
    float best, died;
    float stored;
    bool markerShown;
  };
  // With a best of 50, a death at 80 is stored and one at 20 is not. For the tie at 50 the stored
  // number is the same either way; the hidden marker tells that it was handled as a new best.
  for (const Case& c : {Case{50, 80, 80, false}, Case{50, 50, 50, false}, Case{50, 20, 50, true}}) {
    SavedKeys::HighestScore.Write(prefs(), c.best);
    Load("Level1");
    RunUntilStarted();
    DieAt(c.died);
    EXPECT_EQ(SavedKeys::HighestScore.Read(prefs()), c.stored) << c.died;
    EXPECT_EQ(Shown("BestMarker"), c.markerShown) << c.died;
    // These two hold the distance of this death even when it is no best: 20 in the last case,
    // while the store keeps 50.
    EXPECT_EQ(gc().highest_Score, c.died);
    EXPECT_EQ(gc().HighestScoreVector.z, c.died);
  }
}

TEST_F(DeathTest, ASecondDeathComparesWithTheBestReadAtSceneStart) {
  SavedKeys::HighestScore.Write(prefs(), 50);
  Load("Level1");
  RunUntilStarted();
  DieAt(90);
  DieAt(60);  // below the new 90, above the old 50
  EXPECT_EQ(SavedKeys::HighestScore.Read(prefs()), 60);
}

TEST_F(DeathTest, SubmitsTheSumOfTheNineTalliesEachDeath) {
  // The tallies are 2, 4, up to 18, so their sum is 2 * 45 = 90.
  for (int level = 1; level <= 9; ++level) SavedKeys::Coin(level).Write(prefs(), level * 2);
  Load("Level1");
  RunUntilStarted();
  DieAt(10);
  auto& board = engine::Leaderboard::Of(runtime);
  EXPECT_EQ(board.LastScore(), 90);
  EXPECT_EQ(board.submissionCount(), 1);
}

TEST_F(DeathTest, ShowsTheLosePanelAndStopsEverything) {
  Load("Level1");
  RunUntilStarted();
  // The coin score, the lane and the playing song are set away from what a fresh run has, so that
  // the checks below can see the death show or reset them.
  gc().coinScore = 6;
  runner().desiredLane = 2;
  Get<engine::AudioSource>("SongPlayer").Play();
  DieAt(30);
  EXPECT_TRUE(Shown("LosePanel"));
  EXPECT_TRUE(Shown("LoseParticle"));
  EXPECT_EQ(Get<engine::Text>("LoseCoins").text, "6");
  EXPECT_FALSE(runner().isRunning);
  EXPECT_TRUE(gc().IsDead);
  EXPECT_EQ(runner().desiredLane, 1);
  EXPECT_FALSE(gc().start_the_timer);
  EXPECT_FALSE(gc().isGameStarted);
  // The countdown had run to 0 before the start; the death sets it back to 3 for the next one.
  EXPECT_EQ(gc().time, 3.0f);
  EXPECT_FALSE(Get<engine::AudioSource>("SongPlayer").isPlaying());
  EXPECT_FALSE(Shown("LeftButton"));
  EXPECT_FALSE(Shown("RightButton"));
  EXPECT_FALSE(Shown("PauseButton"));  // the dead step of the next frame
  Step(30);
  EXPECT_EQ(gc().time, 3.0f);  // no countdown while dead
}

TEST_F(DeathTest, ContinueIsOfferedOnlyAfterACheckpointInThisScene) {
  Load("Level1");
  RunUntilStarted();
  DieAt(10);
  EXPECT_FALSE(Shown("Continue"));
  Load("Level1");
  RunUntilStarted();
  // A bare object is enough here: the offer depends on a checkpoint being set, not on what it
  // carries. It has to be set before the death. The reload above gives a controller without one.
  gc().currentCheckpoint = &runtime.CreateObject("HalfWay");
  DieAt(10);
  EXPECT_TRUE(Shown("Continue"));
}

// The lose and energy panels -------------------------------------------------------------

struct PanelCase {
  const char* name;
  const char* scene;
  int storedCount;
  int energy;
  engine::AdFill fill;
  // What follows
  const char* sceneAfter;  // after one frame; nullptr: the same scene, not reloaded
  bool panelShown;
  // Kept apart from the stored count because the two can differ: a fifth menu press raises the
  // count in memory and leaves the store as it was.
  int countAfter;  // in memory
  int storedCountAfter;
  int storedEnergyAfter;
  bool interstitial;
  bool loggedDecrease;
};

// GoogleTest finds this by its name and prints the row's name in messages; without it a failing
// row would show as raw bytes.
void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << c.name;
}

// Common frame of both tables. A test calls Prepare, makes its choice on the controller, then
// calls Check, with no step in between.
class PanelTest : public LevelTest, public ::testing::WithParamInterface<PanelCase> {
 protected:
  void Prepare(const PanelCase& c) {
    // Both values are written before the load because the controller takes them over in the first
    // frame.
    SavedKeys::count.Write(prefs(), c.storedCount);
    SavedKeys::totalEnergy.Write(prefs(), c.energy);
    Load(c.scene, c.fill);
    Step(1);
    MarkScene();
    // Starts the panel in the opposite state, so that a choice which leaves it untouched fails the
    // row.
    Obj("EnergyPanel").SetActive(!c.panelShown);
    runtime.SetTimeScale(0.0f);  // neither choice touches the time scale
  }
  void Check(const PanelCase& c, bool mainMenuChosen) {
    EXPECT_EQ(Shown("EnergyPanel"), c.panelShown);
    // The controller's fields, the pending advertisement and the log are read before the step
    // below; that step may load a scene, and gc() would then find the new scene's controller.
    EXPECT_EQ(gc().count, c.countAfter);
    EXPECT_EQ(mainMenuChosen ? gc().mainMenu : gc().playAgain, true);
    EXPECT_EQ(ads().HasPending(), c.interstitial);
    EXPECT_EQ(log.Contains("energy decreased"), c.loggedDecrease);
    EXPECT_EQ(runtime.timeScale(), 0.0f);
    // The requested scene load happens in this frame. The store outlives it, so the saved values
    // can be read afterwards.
    Step(1);
    EXPECT_EQ(SavedKeys::count.Read(prefs()), c.storedCountAfter);
    EXPECT_EQ(SavedKeys::totalEnergy.Read(prefs()), c.storedEnergyAfter);
    if (c.sceneAfter) {
      EXPECT_EQ(runtime.activeScene().name(), c.sceneAfter);
      EXPECT_TRUE(SceneReloaded());
    } else {
      EXPECT_FALSE(SceneReloaded());
    }
  }
};

using engine::AdFill;

class MainMenuTest : public PanelTest {};

TEST_P(MainMenuTest, TakesItsRow) {
  const PanelCase& c = GetParam();
  Prepare(c);
  // Set by hand so that the choice has something to clear.
  pause().pausedtheGame = true;
  gc().MainMenu();
  EXPECT_FALSE(pause().pausedtheGame);
  Check(c, true);
}

// The menu judges the fifth by the count before raising it: 5, 10 and also 0 qualify. A stored 3
// with energy 4 becomes 4 and 3, and the menu loads. A stored 5 with energy 4 becomes 6 in memory
// only, energy drops to 3, and the scene stays, with or without an interstitial. Without energy
// the panel opens instead, and Level1 changes neither value.
INSTANTIATE_TEST_SUITE_P(
    Rows, MainMenuTest,
    ::testing::Values(PanelCase{"Level1IsFree", "Level1", 3, 0, AdFill::AlwaysReady, "Main Menu",
                                false, 3, 3, 0, false, false},
                      PanelCase{"Level1IsFreeAtAFifth", "Level1", 5, 4, AdFill::AlwaysReady,
                                "Main Menu", false, 5, 5, 4, false, false},
                      PanelCase{"NoEnergy", "Level2", 3, 0, AdFill::AlwaysReady, nullptr, true, 3,
                                3, 0, false, false},
                      PanelCase{"PaysAndLeaves", "Level2", 3, 4, AdFill::AlwaysReady, "Main Menu",
                                false, 4, 4, 3, false, true},
                      PanelCase{"FifthWithoutEnergy", "Level2", 5, 0, AdFill::AlwaysReady, nullptr,
                                true, 6, 5, 0, false, false},
                      PanelCase{"FifthShowsAnInterstitial", "Level2", 5, 4, AdFill::AlwaysReady,
                                nullptr, false, 6, 5, 3, true, false},
                      PanelCase{"FirstEverIsAFifth", "Level2", 0, 4, AdFill::AlwaysReady, nullptr,
                                false, 1, 0, 3, true, false},
                      PanelCase{"FifthWithNoInterstitialReady", "Level2", 10, 4, AdFill::NeverReady,
                                nullptr, false, 11, 10, 3, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

class PlayAgainTest : public PanelTest {};

TEST_P(PlayAgainTest, TakesItsRow) {
  const PanelCase& c = GetParam();
  Prepare(c);
  pause().pausedtheGame = true;
  gc().PlayAgain();
  EXPECT_FALSE(pause().pausedtheGame);
  Check(c, false);
}

// Replay raises and stores the count first, even without energy, and judges the fifth by the new
// value: a stored 4 becomes 5 and brings the interstitial, while 0 becomes 1 and simply pays and
// reloads. The "energy decreased" line belongs to the fifth here, but to the ordinary payment in
// the menu table.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlayAgainTest,
    ::testing::Values(PanelCase{"Level1IsFreeWithoutEnergy", "Level1", 4, 0, AdFill::AlwaysReady,
                                "Level1", false, 4, 4, 0, false, false},
                      PanelCase{"Level1IsFree", "Level1", 9, 3, AdFill::AlwaysReady, "Level1",
                                false, 9, 9, 3, false, false},
                      PanelCase{"NoEnergyStillCounts", "Level2", 0, 0, AdFill::AlwaysReady, nullptr,
                                true, 1, 1, 0, false, false},
                      PanelCase{"PaysAndReloads", "Level2", 0, 3, AdFill::AlwaysReady, "Level2",
                                false, 1, 1, 2, false, false},
                      PanelCase{"FifthWithoutEnergy", "Level2", 4, 0, AdFill::AlwaysReady, nullptr,
                                true, 5, 5, 0, false, false},
                      PanelCase{"FifthShowsAnInterstitial", "Level2", 4, 3, AdFill::AlwaysReady,
                                nullptr, false, 5, 5, 2, true, true},
                      PanelCase{"FifthWithNoInterstitialReady", "Level2", 9, 3, AdFill::NeverReady,
                                nullptr, false, 10, 10, 2, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

class PanelFlowTest : public LevelTest {};

TEST_F(PanelFlowTest, ClosingTheInterstitialLeavesForTheChosenScene) {
  struct Case {
    bool mainMenu;
    const char* sceneAfter;
  };
  for (const Case& c : {Case{true, "Main Menu"}, Case{false, "Level2"}}) {
    // The menu looks at the count before raising it and replay after, so 5 and 4 both land on a
    // fifth.
    SavedKeys::count.Write(prefs(), c.mainMenu ? 5 : 4);
    SavedKeys::totalEnergy.Write(prefs(), 3);
    Load("Level2");
    Step(1);
    MarkScene();
    if (c.mainMenu)
      gc().MainMenu();
    else
      gc().PlayAgain();
    ASSERT_TRUE(ads().HasPending());
    // While the interstitial is open the chosen scene must wait; only closing it triggers the
    // load.
    Step(3);
    EXPECT_FALSE(SceneReloaded());
    log.Clear();
    AnswerAd(false);  // closed
    EXPECT_EQ(log.GameLines(), std::vector<std::string>{"Interstitial ad has been closed."});
    Step(1);
    EXPECT_EQ(runtime.activeScene().name(), c.sceneAfter);
    EXPECT_TRUE(SceneReloaded());
  }
}

TEST_F(PanelFlowTest, AnInterstitialClosedWithoutAChoiceLeavesTheScene) {
  Load("Level2");
  Step(1);
  MarkScene();
  // Shown directly and not through a panel, so neither mainMenu nor playAgain is set when it
  // closes.
  ads().ShowInterstitial();
  AnswerAd(true);
  Step(1);
  EXPECT_TRUE(log.Contains("Interstitial ad has been closed."));
  EXPECT_FALSE(SceneReloaded());
}

TEST_F(PanelFlowTest, AfterAMissedInterstitialASecondMenuPressLeaves) {
  SavedKeys::count.Write(prefs(), 5);
  SavedKeys::totalEnergy.Write(prefs(), 3);
  Load("Level2", AdFill::NeverReady);
  Step(1);
  gc().MainMenu();  // fifth: energy spent, no interstitial, stays
  gc().MainMenu();  // count 6 now: pays the same unit again and leaves
  Step(1);
  EXPECT_EQ(runtime.activeScene().name(), "Main Menu");
  EXPECT_EQ(SavedKeys::totalEnergy.Read(prefs()), 2);
  // The first press raised 5 to 6 in memory only; the second raised that to 7 and stored it.
  EXPECT_EQ(SavedKeys::count.Read(prefs()), 7);
}

// Rewarded advertisements -----------------------------------------------------------------

class RewardedTest : public LevelTest {
 protected:
  /// Dies after a half-way checkpoint whose situation is stored.
  void DieAfterCheckpoint(const std::string& name, int situation) {
    Load("Level1");
    RunUntilStarted();
    engine::Object& checkpoint = runtime.CreateObject(name);
    checkpoint.AddComponent<HalfCheckpoint>();
    checkpoint.transform().SetPosition({0.5f, 0.0f, 40.0f});
    // A situation of 0 writes nothing, so the controller meets a checkpoint whose key is absent.
    if (situation) SavedKeys::Checkpoint(name).Write(prefs(), situation);
    // Must be set before the crash, as a real run would have passed the checkpoint before dying.
    // The runner dies at 55, beyond the checkpoint at 40.
    gc().currentCheckpoint = &checkpoint;
    runner().transform().SetPosition({0, 0, 55});
    runner().Crash();
    Step(1);
  }
};

TEST_F(RewardedTest, NotReadyLogsAndChangesNothing) {
  Load("Level1", AdFill::NeverReady);
  Step(1);
  gc().ShowRewardedAd();
  // The refill goes through the same readiness check, hence the second, equal log line.
  gc().ShowRewardedRefillEnergy();
  EXPECT_EQ(log.GameLines(), (std::vector<std::string>{"Rewarded ad is not ready yet",
                                                       "Rewarded ad is not ready yet"}));
  EXPECT_FALSE(gc().watchedRewarded);
  EXPECT_FALSE(ads().HasPending());
}

TEST_F(RewardedTest, CompletedForARespawnPutsTheRunnerBackAtTheCheckpoint) {
  DieAfterCheckpoint("HalfWay", 1);
  // This start time comes back in the last check: the song resumes 0.4 seconds later, at 5.4.
  HalfCheckpoint::respawnTime = 5.0f;
  SavedKeys::count.Write(prefs(), 2);
  // The scene has already read its count, so the field is set along with the store; the completed
  // advertisement then makes it 3.
  gc().count = 2;
  pause().timey = 1.0f;
  gc().ShowRewardedAd();
  EXPECT_TRUE(gc().watchedRewarded);
  log.Clear();
  AnswerAd(true);
  EXPECT_EQ(log.GameLines(),
            (std::vector<std::string>{"Rewarded ad has completed. The user should be rewarded now.",
                                      "1"}));
  EXPECT_TRUE(gc().rewardedRespawn);
  EXPECT_FALSE(gc().watchedRewarded);
  EXPECT_EQ(SavedKeys::count.Read(prefs()), 3);
  // Set back to 3; the pause component's countdown has counted this frame already.
  EXPECT_NEAR(pause().timey, 3.0f, 1.0f / 60.0f);
  EXPECT_FALSE(gc().IsDead);
  EXPECT_TRUE(gc().fiftypercent);
  EXPECT_TRUE(gc().isGameStarted);
  EXPECT_TRUE(pause().startTimer);
  EXPECT_FALSE(Shown("LosePanel"));
  EXPECT_FALSE(Shown("Stun"));
  EXPECT_TRUE(Shown("ResumeCountdown"));
  EXPECT_TRUE(Shown("LeftButton"));
  const glm::vec3 at = runner().transform().position();
  EXPECT_FLOAT_EQ(at.x, 0.5f);
  // Two units past the checkpoint at 40; x is taken from the checkpoint too.
  EXPECT_FLOAT_EQ(at.z, 42.0f);
  EXPECT_NEAR(at.y, 0.81f, 0.2f);  // dropped toward the ground since
  // Running and the song come back three seconds of game time after the completion.
  Step(170);
  EXPECT_FALSE(runner().isRunning);
  // The first 170 frames fall short of the 180 that make three seconds; 12 more bring it to 182,
  // just past them.
  Step(12);
  EXPECT_TRUE(runner().isRunning);
  EXPECT_TRUE(Shown("PauseButton"));
  EXPECT_TRUE(Get<engine::AudioSource>("SongPlayer").isPlaying());
  EXPECT_TRUE(log.Contains("Song Time5.4"));
}

TEST_F(RewardedTest, SeventyPercentRespawnsLower) {
  DieAfterCheckpoint("Gate70Percent", 2);
  gc().ShowRewardedAd();
  AnswerAd(true);
  EXPECT_TRUE(gc().seventypercent);
  EXPECT_FALSE(gc().fiftypercent);
  // Situation 2 places the runner at a height of 0.3, not 0.81. Only an upper bound is checked
  // because the runner may already have dropped in that frame.
  EXPECT_LE(runner().transform().position().y, 0.31f);
}

TEST_F(RewardedTest, ACheckpointNeverStoredOnlyHidesTheLosePanel) {
  DieAfterCheckpoint("HalfWay", 0);
  gc().ShowRewardedAd();
  AnswerAd(true);
  EXPECT_EQ(gc().checkpointSituation, 0);
  EXPECT_FALSE(Shown("LosePanel"));
  EXPECT_TRUE(gc().IsDead);
  // Longer than the 180 frames of a respawn delay, so a start scheduled by mistake would show.
  Step(200);
  EXPECT_FALSE(runner().isRunning);
}

TEST_F(RewardedTest, CompletedForEnergyRefillsAndReloads) {
  SavedKeys::totalEnergy.Write(prefs(), 0);
  Load("Level1");
  Step(1);
  MarkScene();
  gc().ShowRewardedRefillEnergy();
  // This flag separates the two rewarded advertisements: ShowRewardedAd sets it for a respawn,
  // while the refill leaves it false and its completion restores energy.
  EXPECT_FALSE(gc().watchedRewarded);
  AnswerAd(true);
  // Read before the next step, so the refill is already stored when the scene reloads.
  EXPECT_EQ(SavedKeys::totalEnergy.Read(prefs()), 10);
  EXPECT_EQ(SavedKeys::count.Read(prefs()), 0);
  Step(1);
  EXPECT_TRUE(SceneReloaded());
  EXPECT_EQ(runtime.activeScene().name(), "Level1");
}

TEST_F(RewardedTest, SkippedOnlyLogs) {
  DieAfterCheckpoint("HalfWay", 1);
  gc().ShowRewardedAd();
  MarkScene();
  log.Clear();
  AnswerAd(false);
  Step(1);
  EXPECT_EQ(log.GameLines(),
            std::vector<std::string>{"Rewarded ad was skipped. The user should NOT be rewarded."});
  // A skip leaves the request flag set; only the completed respawn clears it.
  EXPECT_TRUE(gc().watchedRewarded);
  EXPECT_TRUE(gc().IsDead);
  EXPECT_TRUE(Shown("LosePanel"));
  EXPECT_FALSE(SceneReloaded());
}

TEST_F(RewardedTest, HandlersListenOnlyWhileEnabled) {
  Load("Level1");
  Step(1);
  Obj("GameController").SetActive(false);
  // Goes straight to the service, since the inactive controller is the thing under test. The
  // advertisement is answered both times, but only the second answer may reach the log.
  ads().ShowRewardedAd();
  AnswerAd(false);
  EXPECT_FALSE(log.Contains("Rewarded ad was skipped."));
  Obj("GameController").SetActive(true);
  ads().ShowRewardedAd();
  AnswerAd(false);
  EXPECT_TRUE(log.Contains("Rewarded ad was skipped."));
}

}  // namespace
}  // namespace game
