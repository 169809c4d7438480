/*
 * Tests how energy is spent, restored over time, saved and refilled by rewarded advertisements, by
 * comparing the manager's shared values, the labels and the stored keys. A test usually fills the
 * preferences with Store, loads or builds the menu with Start or StartWith, and then moves a
 * virtual clock with Later. The order matters, since the manager reads the store in the scene's
 * first frame. The energy and its two times are static members of EnergyManager, so the fixture
 * resets them before each test.
 */
#include "game/energy/EnergyManager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/VirtualClock.h"
#include "engine/services/Advertising.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/play/SavedKeys.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using engine::DateTime;
using engine::TimeSpan;

// Also the name of a scene in the fixture folder, which Start loads by this name.
constexpr const char* kMenu = "Energy Menu";

TimeSpan Minutes(int m) {
  return TimeSpan::FromMinutes(m);
}
TimeSpan Seconds(int s) {
  return TimeSpan::FromSeconds(s);
}

// The expected date texts and times are written out against this moment, so changing it means
// changing them too.
const DateTime kNoon = DateTime::FromCivil(2026, 3, 14, 12, 0, 0);

/// A menu scene with an energy manager, on a virtual clock that stands at 12:00:00 on
/// 14 March 2026 until a test moves it.
class EnergyTest : public test::GameTest {
 protected:
  // The raw pointer is taken before the clock moves into the runtime, which owns it from then on.
  // Clock and advertisements are set up here, before any scene can start and read them.
  EnergyTest() : GameTest(EnergyConfig()) {
    auto owned = std::make_unique<engine::VirtualClock>(kNoon);
    clock = owned.get();
    runtime.SetClock(std::move(owned));
    engine::AdvertisingConfig config;
    config.fill = engine::AdFill::AlwaysReady;
    ads().Configure(config);
    // The shared values outlive every test; none may lean on another's.
    EnergyManager::totalEnergy = -100;
    // The smallest date serves as a mark that nothing has been loaded yet: a test that sees it
    // afterwards knows the store was never read.
    EnergyManager::nextEnergyTime = DateTime::MinValue();
    EnergyManager::lastAddedTime = DateTime::MinValue();
  }
  // This runs before the base destructor, which calls Shutdown once more, so Shutdown has to bear
  // a second call.
  ~EnergyTest() override { runtime.Shutdown(); }

  // Static, because it runs before the base class exists. It starts from Config and swaps the
  // folder alone, so background loads still finish by the next frame.
  static engine::RuntimeConfig EnergyConfig() {
    engine::RuntimeConfig config = Config();
    config.contentDir = std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures" / "game" / "energy";
    return config;
  }

  static DateTime At(TimeSpan fromStart) { return kNoon + fromStart; }

  /// Stores the three keys as a previous run left them.
  void Store(int energy, DateTime next, DateTime last) {
    // The text form holds whole seconds, as in "3/14/2026 12:03:00 PM". Pass times without
    // fractions if a test compares the loaded value exactly.
    SavedKeys::totalEnergy.Write(prefs(), energy);
    SavedKeys::nextEnergyTime.Write(prefs(), next.ToGeneralText());
    SavedKeys::lastAddedTime.Write(prefs(), last.ToGeneralText());
  }

  /// Loads the menu of the fixture folder and runs its first frame (its scene start).
  void Start() {
    // A failed assertion here leaves this helper but not the calling test, which goes on without
    // the menu.
    ASSERT_TRUE(runtime.LoadSceneImmediately(kMenu)) << runtime.lastLoadError();
    Step(1);
  }
  /// An energy manager with `fields` (JSON members) and labels of `labelType`; tags of the
  /// labels left out when `tagged` is false. Its first frame runs.
  void StartWith(const std::string& fields, const std::string& labelType = "Text",
                 bool tagged = true) {
    // The manager finds its labels by these tags, not by object name. Leaving the tags out gives a
    // scene whose labels exist but are never written.
    const std::string energyTag = tagged ? R"("tag": "textEnergy",)" : "";
    const std::string timerTag = tagged ? R"("tag": "textTimer",)" : "";
    // Built under the fixture menu's name, which the refill test expects to find active again
    // after the reload. Fields that are left out take the component's own defaults, not the values
    // of the fixture scene.
    Build(R"([
      {"name": "EnergyManager", "components": [{"type": "EnergyManager")" +
              (fields.empty() ? "" : ", " + fields) + R"(}]},
      {"name": "EnergyText", )" +
              energyTag + R"( "components": [{"type": ")" + labelType + R"("}]},
      {"name": "TimerText", )" +
              timerTag + R"( "components": [{"type": ")" + labelType + R"("}]}
    ])",
          kMenu);
    Step(1);
  }

  EnergyManager& manager() { return Get<EnergyManager>("EnergyManager"); }
  // These two read Text components. A scene built with RichText labels has to be read through Get,
  // as a missing component throws.
  const std::string& energyLabel() { return Get<engine::Text>("EnergyText").text; }
  const std::string& timerLabel() { return Get<engine::Text>("TimerText").text; }
  engine::Advertising& ads() { return engine::Advertising::Of(runtime); }
  engine::Preferences& prefs() { return runtime.prefs(); }

  /// Moves the wall clock on, then runs one frame.
  void Later(TimeSpan span) {
    clock->Advance(span);
    Step(1);
  }

  // The fallback of -1 tells a key that was never written from a stored zero.
  int StoredEnergy() { return SavedKeys::totalEnergy.Read(prefs(), -1); }
  std::string StoredNext() { return SavedKeys::nextEnergyTime.Read(prefs()); }
  std::string StoredLast() { return SavedKeys::lastAddedTime.Read(prefs()); }

  // Narrows the log to the engine's own channel, so lines logged by the game don't count.
  std::vector<std::string> EngineLines(engine::LogLevel level) {
    std::vector<std::string> lines;
    for (const auto& e : log.entries())
      if (e.channel == engine::LogChannel::Engine && e.level == level) lines.push_back(e.text);
    return lines;
  }
  std::vector<std::string> EngineWarnings() { return EngineLines(engine::LogLevel::Warning); }

  // Fails when no advertisement is waiting for an answer. The frame run afterwards lets a scene
  // reload take place before the caller looks.
  void AnswerAd(bool completed) {
    std::string error;
    ASSERT_TRUE(ads().AnswerPending(completed, error)) << error;
    Step(1);
  }
  // The marker is created at run time and isn't part of any scene file, so a reload can't bring it
  // back. Its absence is the proof that the scene was replaced.
  void MarkScene() { runtime.CreateObject("SceneMarker"); }
  bool SceneReloaded() { return runtime.FindIncludingHidden("SceneMarker") == nullptr; }

  // Not owned: it points into the runtime and is valid until the clock is replaced or the runtime
  // is gone.
  engine::VirtualClock* clock = nullptr;
};

// Scene start --------------------------------------------------------------------------------

TEST_F(EnergyTest, AFreshStoreStartsFullAndWritesTheSchedule) {
  Start();
  EXPECT_TRUE(ads().isInitialized());
  EXPECT_EQ(EnergyManager::totalEnergy, 10);
  EXPECT_EQ(energyLabel(), "10");
  EXPECT_EQ(timerLabel(), "Full");
  EXPECT_EQ(StoredEnergy(), 10);
  // An empty stored time reads as now plus the restore duration.
  EXPECT_EQ(StoredNext(), "3/14/2026 12:03:00 PM");
  EXPECT_EQ(StoredLast(), "3/14/2026 12:03:00 PM");
  EXPECT_TRUE(EngineWarnings().empty());
}

// Times are offsets from noon, negative for the past, so a row reads the same whatever date the
// clock stands at.
struct CatchUpCase {
  const char* name;
  int energy;
  TimeSpan next;  // stored, from now
  TimeSpan last;  // stored, from now
  int energyAfter;
  TimeSpan nextAfter;  // from now
  const char* timer;
};

void PrintTo(const CatchUpCase& c, std::ostream* os) {
  *os << c.name;
}

class CatchUpTest : public EnergyTest, public ::testing::WithParamInterface<CatchUpCase> {};

// Runs one scene start against a stored state and compares memory, labels and store, which have to
// agree after catching up.
TEST_P(CatchUpTest, SceneStartMakesUpForTimeAway) {
  const CatchUpCase& c = GetParam();
  Store(c.energy, At(c.next), At(c.last));
  Start();
  EXPECT_EQ(EnergyManager::totalEnergy, c.energyAfter);
  EXPECT_EQ(energyLabel(), std::to_string(c.energyAfter));
  EXPECT_EQ(timerLabel(), c.timer);
  EXPECT_EQ(EnergyManager::nextEnergyTime, At(c.nextAfter));
  EXPECT_EQ(StoredEnergy(), c.energyAfter);
  EXPECT_EQ(StoredNext(), At(c.nextAfter).ToGeneralText());
  // Units added while catching up are stamped with the present moment, not with the time each was
  // due. If none was added, the stored stamp has to survive.
  const bool added = c.energyAfter != c.energy;
  EXPECT_EQ(EnergyManager::lastAddedTime, added ? kNoon : At(c.last));
  EXPECT_TRUE(EngineWarnings().empty());
}

// For each unit added the next due time is the later of the previous due time and the last
// addition, plus 3 minutes. Due 5 minutes ago with an addition 2 minutes ago gives one unit and a
// next due time of -2 + 3 = 1 minute from now. A unit is due when now is past its time, so
// equality adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, CatchUpTest,
    ::testing::Values(
        // Units due 10, 7, 4 and 1 minutes ago; the next in 2 minutes.
        CatchUpCase{"SixGetsFour", 6, -Minutes(10), -Minutes(20), 10, Minutes(2), "Full"},
        CatchUpCase{"ThreeGetsFour", 3, -Minutes(10), -Minutes(20), 7, Minutes(2), "0:02:00"},
        // The cap stops the loop: the schedule stays at the unit after the last one added.
        CatchUpCase{"EightStopsAtTen", 8, -Minutes(10), -Minutes(20), 10, -Minutes(4), "Full"},
        // Reached 10 at 12:00, next at 12:03, lowered to 9 by a level, menu at 12:10.
        CatchUpCase{"LoweredByALevel", 9, -Minutes(7), -Minutes(10), 10, -Minutes(4), "Full"},
        // Units after the first count from the last addition when that is later.
        CatchUpCase{"CountsFromTheLastAddition", 5, -Minutes(5), -Minutes(2), 6, Minutes(1),
                    "0:01:00"},
        // The schedule moves on from the due time, not from now.
        CatchUpCase{"NoDrift", 5, -Seconds(7), -Minutes(4), 6, Seconds(173), "0:02:53"},
        CatchUpCase{"DueExactlyNowIsNotYetDue", 5, TimeSpan(), -Minutes(3), 5, TimeSpan(),
                    "0:00:00"},
        CatchUpCase{"DueInTheFuture", 5, Seconds(61), -Minutes(2), 5, Seconds(61), "0:01:01"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnergyTest, StoredLevelReachedOfZeroOrLessFillsToTenAndRestoresNothing) {
  for (int reached : {0, -2}) {
    SCOPED_TRACE(reached);
    SavedKeys::levelReached.Write(prefs(), reached);
    // A unit overdue by 30 minutes would be restored at start if the level check didn't come
    // first.
    Store(3, At(-Minutes(30)), At(-Minutes(40)));
    // A cap above 10 would let a running routine add units.
    StartWith(R"("maxEnergy": 12)");
    EXPECT_EQ(EnergyManager::totalEnergy, 10);
    EXPECT_EQ(energyLabel(), "10");
    EXPECT_EQ(StoredEnergy(), 10);
    // The level key is read but not corrected, so the next start would fill up again.
    EXPECT_EQ(SavedKeys::levelReached.Read(prefs()), reached);
    Later(Minutes(30));
    EXPECT_EQ(EnergyManager::totalEnergy, 10);
    // The loop shares one clock. Without this the second round would start at 12:30 while its
    // stored times still count from noon.
    clock->Set(kNoon);
  }
}

TEST_F(EnergyTest, WithoutACapTheTimerIsAlwaysFullAndNothingIsRestored) {
  Store(3, At(-Minutes(30)), At(-Minutes(40)));
  // Leaving maxEnergy out gives a cap that 3 units already reach, so the overdue unit in the store
  // isn't added.
  StartWith("");
  EXPECT_EQ(timerLabel(), "Full");
  EXPECT_EQ(energyLabel(), "3");
  Later(Minutes(30));
  EXPECT_EQ(EnergyManager::totalEnergy, 3);
  EXPECT_EQ(timerLabel(), "Full");
}

// Spending and restoring while the menu is open -----------------------------------------------

TEST_F(EnergyTest, FromFullAUnitComesBackInTheFirstFrameAfterThreeMinutes) {
  Start();
  // Spending from full starts the wait at this moment: next unit at 12:00 + 3 minutes, not at the
  // 12:03 left in the store from start-up, although the two coincide here.
  manager().UseEnergy();
  EXPECT_EQ(EnergyManager::totalEnergy, 9);
  EXPECT_EQ(energyLabel(), "9");
  EXPECT_EQ(StoredEnergy(), 9);
  EXPECT_EQ(EnergyManager::nextEnergyTime, At(Minutes(3)));
  EXPECT_EQ(timerLabel(), "0:03:00");
  Later(Seconds(1));
  EXPECT_EQ(timerLabel(), "0:02:59");
  Later(Seconds(179));  // exactly the scheduled moment
  EXPECT_EQ(EnergyManager::totalEnergy, 9);
  EXPECT_EQ(timerLabel(), "0:00:00");
  Later(TimeSpan(1));  // one tick past it
  EXPECT_EQ(EnergyManager::totalEnergy, 10);
  EXPECT_EQ(energyLabel(), "10");
  EXPECT_EQ(timerLabel(), "Full");
  EXPECT_EQ(StoredEnergy(), 10);
  EXPECT_EQ(EnergyManager::lastAddedTime, At(Minutes(3) + TimeSpan(1)));
  // Counted from the due time of 12:03, while lastAddedTime keeps the extra tick. Otherwise each
  // late frame would push the schedule back.
  EXPECT_EQ(EnergyManager::nextEnergyTime, At(Minutes(6)));
  // The routine ends only in its next pass: a spend before it keeps the running schedule.
  manager().UseEnergy();
  EXPECT_EQ(EnergyManager::nextEnergyTime, At(Minutes(6)));
  // Now one tick past 12:06, so the kept schedule pays out. A schedule restarted by the spend
  // would have needed one tick longer.
  Later(Minutes(3));
  EXPECT_EQ(EnergyManager::totalEnergy, 10);
  // Once it has ended, a spend from full schedules from now again.
  Later(Minutes(10));
  manager().UseEnergy();
  // The clock stands at 12:16 and one tick, and 3 minutes more make 12:19 and one tick.
  EXPECT_EQ(EnergyManager::nextEnergyTime, At(Minutes(19) + TimeSpan(1)));
}

TEST_F(EnergyTest, TheTimerLabelIsFoundAgainWhileCountingDown) {
  Store(5, At(Minutes(2)), At(-Minutes(1)));
  Start();
  // The tag moves to another object in the middle of a countdown. The old label then keeps its
  // last text, which shows the lookup is repeated and not held from the start.
  Obj("TimerText").SetTag("");
  engine::Object& other = runtime.CreateObject("OtherTimer");
  other.SetTag("textTimer");
  auto* label = other.AddComponent<engine::Text>();
  Later(Seconds(30));
  EXPECT_EQ(label->text, "0:01:30");
  EXPECT_EQ(timerLabel(), "0:02:00");
}

TEST_F(EnergyTest, SpendingWhileRestoringKeepsTheSchedule) {
  Store(5, At(Minutes(1)), At(-Minutes(2)));
  Start();
  manager().UseEnergy();
  EXPECT_EQ(EnergyManager::totalEnergy, 4);
  EXPECT_EQ(energyLabel(), "4");
  EXPECT_EQ(StoredEnergy(), 4);
  EXPECT_EQ(EnergyManager::nextEnergyTime, At(Minutes(1)));
  // One second past the due time. The following unit is due at 12:04 and the clock reads 12:01:01,
  // which leaves 2:59.
  Later(Seconds(61));
  EXPECT_EQ(EnergyManager::totalEnergy, 5);
  EXPECT_EQ(EnergyManager::nextEnergyTime, At(Minutes(4)));
  EXPECT_EQ(timerLabel(), "0:02:59");
}

TEST_F(EnergyTest, SpendingWithNothingLeftChangesNothing) {
  // A negative amount is shown and stored as it is, not raised to zero. The clock doesn't move in
  // this test, so the unit due in 2 minutes can't blur the result.
  for (int energy : {0, -3}) {
    SCOPED_TRACE(energy);
    Store(energy, At(Minutes(2)), At(-Minutes(1)));
    Start();
    manager().UseEnergy();
    EXPECT_EQ(EnergyManager::totalEnergy, energy);
    EXPECT_EQ(energyLabel(), std::to_string(energy));
    EXPECT_EQ(StoredEnergy(), energy);
    EXPECT_EQ(EnergyManager::nextEnergyTime, At(Minutes(2)));
  }
}

TEST_F(EnergyTest, SpendingFromAboveTheCapLeavesTheSchedule) {
  Store(10, At(-Minutes(30)), At(-Minutes(40)));
  StartWith(R"("maxEnergy": 5)");
  manager().UseEnergy();
  EXPECT_EQ(EnergyManager::totalEnergy, 9);
  // 9 is still above the cap of 5, so no wait begins and the long overdue time stays as stored. A
  // new schedule starts when a spend drops below the cap.
  EXPECT_EQ(EnergyManager::nextEnergyTime, At(-Minutes(30)));
  EXPECT_EQ(timerLabel(), "Full");
}

TEST_F(EnergyTest, TheTimerShowsHoursBeyondADay) {
  // The duration is in minutes: 1600 are 26 hours 40 minutes, and the hours run past 24 instead of
  // turning into days.
  StartWith(R"("maxEnergy": 10, "restoreDuration": 1600)");
  manager().UseEnergy();
  EXPECT_EQ(timerLabel(), "26:40:00");
  Later(Seconds(1));
  EXPECT_EQ(timerLabel(), "26:39:59");
}

TEST_F(EnergyTest, LabelsMayBeRichTextOrMissing) {
  Store(4, At(Minutes(1)), At(-Minutes(2)));
  StartWith(R"("maxEnergy": 10)", "RichText");
  EXPECT_EQ(Get<engine::RichText>("EnergyText").text, "4");
  EXPECT_EQ(Get<engine::RichText>("TimerText").text, "0:01:00");

  Store(4, At(Minutes(1)), At(-Minutes(2)));
  // Without tags neither label is found, but the count has to go on: 4 less one spent is 3, and
  // the unit due after 1 minute makes it 4 again.
  StartWith(R"("maxEnergy": 10)", "Text", false);
  manager().UseEnergy();
  Later(Minutes(2));
  EXPECT_EQ(EnergyManager::totalEnergy, 4);
  EXPECT_EQ(StoredEnergy(), 4);
  EXPECT_EQ(energyLabel(), "");
  EXPECT_EQ(timerLabel(), "");
  EXPECT_TRUE(EngineLines(engine::LogLevel::Error).empty());
}

// Stored times that cannot be trusted ---------------------------------------------------------

struct StoredTimeCase {
  // Every row holds one good time and one that can't be used, so exactly one warning is expected.
  // The stored values are plain text here, because Store could not write an invalid date.
  const char* name;
  int energy;
  std::string next;
  std::string last;
  DateTime nextRead;
  DateTime lastRead;
  const char* timer;
};

void PrintTo(const StoredTimeCase& c, std::ostream* os) {
  *os << c.name;
}

class StoredTimeTest : public EnergyTest, public ::testing::WithParamInterface<StoredTimeCase> {};

TEST_P(StoredTimeTest, IsReadAsASafeTimeWithOneWarning) {
  const StoredTimeCase& c = GetParam();
  SavedKeys::totalEnergy.Write(prefs(), c.energy);
  SavedKeys::nextEnergyTime.Write(prefs(), c.next);
  SavedKeys::lastAddedTime.Write(prefs(), c.last);
  ASSERT_TRUE(runtime.LoadSceneImmediately(kMenu));
  // Called before the first frame, so the times can be compared as read, before catching up moves
  // them on.
  manager().Load();
  EXPECT_EQ(EnergyManager::nextEnergyTime, c.nextRead);
  EXPECT_EQ(EnergyManager::lastAddedTime, c.lastRead);
  EXPECT_EQ(EngineWarnings().size(), 1u);
  log.Clear();
  Step(1);
  // The scene start warns again, so the first read replaced the bad value in memory and left the
  // stored text alone.
  EXPECT_EQ(EngineWarnings().size(), 1u);
  EXPECT_EQ(timerLabel(), c.timer);
}

// The replacement for an unusable time is now plus the fixture's restore duration. Both constants
// must stay below kNoon, since they are computed from it when the program starts.
const DateTime kInThreeMinutes = kNoon + Minutes(3);
const DateTime kAMinuteAgo = kNoon - Minutes(1);

// A time that parses but lies too far ahead is replaced as well; otherwise a clock set back would
// block energy for as long as the jump. In the last row the overdue unit is added first, then the
// next is due at 12:03 + 3 minutes, so 6 minutes remain.
INSTANTIATE_TEST_SUITE_P(
    Rows, StoredTimeTest,
    ::testing::Values(
        StoredTimeCase{"NextNotADate", 5, "14/3/2026 12:01:00 PM", "3/14/2026 11:59:00 AM",
                       kInThreeMinutes, kAMinuteAgo, "0:03:00"},
        StoredTimeCase{"LastNotADate", 5, "3/14/2026 12:01:00 PM", "yesterday",
                       DateTime::FromCivil(2026, 3, 14, 12, 1, 0), kInThreeMinutes, "0:01:00"},
        // A clock set back a day.
        StoredTimeCase{"NextADayAhead", 5, "3/15/2026 12:01:00 PM", "3/14/2026 11:59:00 AM",
                       kInThreeMinutes, kAMinuteAgo, "0:03:00"},
        // Written day first for 4 March, read month first as 3 April.
        StoredTimeCase{"NextMonthsAhead", 5, "4/3/2026 12:01:00 PM", "3/14/2026 11:59:00 AM",
                       kInThreeMinutes, kAMinuteAgo, "0:03:00"},
        // The next unit comes at once; the one after counts from the time read.
        StoredTimeCase{"LastAnHourAhead", 5, "3/14/2026 11:59:30 AM", "3/14/2026 1:00:00 PM",
                       DateTime::FromCivil(2026, 3, 14, 11, 59, 30), kInThreeMinutes, "0:06:00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rewarded advertisements -----------------------------------------------------------------

TEST_F(EnergyTest, ARefillIsAskedForOnlyBelowTenWithAnAdvertisementReady) {
  // One row meets both conditions, and each of the others breaks one of them.
  struct Case {
    int energy;
    engine::AdFill fill;
    bool shown;
  };
  for (const Case& c :
       {Case{4, engine::AdFill::AlwaysReady, true}, Case{10, engine::AdFill::AlwaysReady, false},
        Case{4, engine::AdFill::NeverReady, false}}) {
    SCOPED_TRACE(c.energy);
    engine::AdvertisingConfig config;
    config.fill = c.fill;
    ads().Configure(config);
    SavedKeys::totalEnergy.Write(prefs(), c.energy);
    Start();
    manager().AddEnergy();
    EXPECT_EQ(ads().HasPending(), c.shown);
    // Answered as skipped, so no refill happens and the next row doesn't find this advertisement
    // still pending.
    if (c.shown) AnswerAd(false);
  }
}

TEST_F(EnergyTest, AWatchedAdvertisementRefillsToTenAboveTheCapAndReloads) {
  Store(2, At(Minutes(1)), At(-Minutes(2)));
  // A cap of 5 below the refill of 10 shows that the reward ignores the cap.
  StartWith(R"("maxEnergy": 5)");
  MarkScene();
  manager().AddEnergy();
  // Drops the lines logged so far, so the comparison below sees just what the answer logs.
  log.Clear();
  AnswerAd(true);
  EXPECT_EQ(log.GameLines(), std::vector<std::string>{
                                 "Rewarded ad has completed. The user should be rewarded now."});
  EXPECT_EQ(EnergyManager::totalEnergy, 10);
  EXPECT_EQ(StoredEnergy(), 10);
  // The refill leaves the schedule alone; the old due time is still in the store.
  EXPECT_EQ(StoredNext(), At(Minutes(1)).ToGeneralText());
  EXPECT_TRUE(SceneReloaded());
  EXPECT_EQ(runtime.activeScene().name(), kMenu);
  Step(1);  // the reloaded scene's start reads the store again
  EXPECT_EQ(EnergyManager::totalEnergy, 10);
  EXPECT_EQ(energyLabel(), "10");
  EXPECT_EQ(timerLabel(), "Full");
}

TEST_F(EnergyTest, ASkippedAdvertisementOnlyLogs) {
  Store(4, At(Minutes(1)), At(-Minutes(2)));
  Start();
  MarkScene();
  manager().AddEnergy();
  log.Clear();
  AnswerAd(false);
  // One more frame than needed for the answer, so that a reload arriving late would still be
  // caught.
  Step(1);
  EXPECT_EQ(log.GameLines(),
            std::vector<std::string>{"Rewarded ad was skipped. The user should NOT be rewarded."});
  EXPECT_EQ(EnergyManager::totalEnergy, 4);
  EXPECT_FALSE(SceneReloaded());
}

TEST_F(EnergyTest, ListensToAdvertisementsOnlyWhileEnabled) {
  SavedKeys::totalEnergy.Write(prefs(), 4);
  Start();
  MarkScene();
  Obj("EnergyManager").SetActive(false);
  // Asked of the service directly, because the disabled manager is the one being tested. The
  // completed advertisement must neither pay out nor reload.
  ads().ShowRewardedAd();
  AnswerAd(true);
  Step(1);
  EXPECT_FALSE(log.Contains("Rewarded ad has completed."));
  EXPECT_EQ(StoredEnergy(), 4);
  EXPECT_FALSE(SceneReloaded());
  // Enabling the manager again has to restore the listening that disabling it ended.
  Obj("EnergyManager").SetActive(true);
  ads().ShowRewardedAd();
  AnswerAd(true);
  EXPECT_TRUE(log.Contains("Rewarded ad has completed."));
}

// Controls -------------------------------------------------------------------------------------

TEST_F(EnergyTest, ButtonsReachTheDescribedOperations) {
  // The energy and label components are wired up as the scene text describes, so a wrong type or
  // method name in it would show as a click without effect.
  Build(R"([
    {"id": "em", "name": "EnergyManager", "components": [
      {"type": "EnergyManager", "maxEnergy": 10, "restoreDuration": 5}]},
    {"id": "canvas", "name": "EnergyCanvas", "components": [{"type": "EnergyCanvas"}], "children": [
      {"name": "EnergyText", "tag": "textEnergy",
       "components": [{"type": "Text"}, {"type": "textEnergyObject"}]},
      {"name": "TimerText", "tag": "textTimer",
       "components": [{"type": "Text"}, {"type": "textTimerObject"}]}]},
    {"name": "Spend", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": "canvas"}, "component": "EnergyDecreaser", "method": "LevelReached"},
      {"target": {"ref": "em"}, "component": "EnergyManager", "method": "UseEnergy"},
      {"target": {"ref": "em"}, "component": "EnergyManager", "method": "Save"}]},
      {"type": "EnergyDecreaser"}]}
  ])",
        kMenu);
  Step(1);
  Get<engine::Button>("Spend").Click();
  // One click runs the whole list of calls and still costs a single unit, from 10 to 9.
  EXPECT_EQ(EnergyManager::totalEnergy, 9);
  EXPECT_EQ(StoredEnergy(), 9);
  // The 5 minutes come from restoreDuration in this scene's text.
  EXPECT_EQ(timerLabel(), "0:05:00");
}

}  // namespace
}  // namespace game
