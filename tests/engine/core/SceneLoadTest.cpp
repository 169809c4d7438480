// Scene loads: at the end of the frame, by name or index, in the background, and what stays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/LoadOperation.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives scene changes through a runtime and compares the steps that probes record, the scene that
// is active and the errors logged. A requested load waits for the end of a frame: the running
// frame finishes with the old scene, then its objects go and the new ones are created. Background
// loads hand back an operation whose progress the tests poll. The fixture starts each test in
// "First" with an empty step record. Tests that watch a change from within use hooks on probes,
// some of them on an object that outlives the scene.
class SceneLoadTest : public CoreTest {
 protected:
  // The flag is handed to the runtime's configuration, so a derived fixture can choose the other
  // loading mode. The frame after the load gets the start steps out of the way before the record
  // is emptied.
  explicit SceneLoadTest(bool deterministicLoads = true)
      : runtime(FixtureConfig(deterministicLoads)) {
    EXPECT_TRUE(runtime.LoadSceneImmediately("First")) << runtime.lastLoadError();
    runtime.Frame(kDt);
    TakeSteps();
  }
  /// A scene-surviving object with a probe, for watching across loads.
  Probe& Keeper() {
    // The object is made at run time and then marked to survive. Its create and enable steps are
    // dropped below, but its start step is still to come and shows up in the next frame a test
    // records.
    Object& keeper = runtime.CreateObject("Keeper");
    Probe& probe = *keeper.AddComponent<Probe>();
    runtime.DontDestroyOnLoad(keeper);
    TakeSteps();
    return probe;
  }
  std::vector<std::string> ErrorTexts() const {
    std::vector<std::string> errors;
    for (const auto& e : log.entries())
      if (e.level == LogLevel::Error) errors.push_back(e.text);
    return errors;
  }
  Runtime runtime;
};

TEST_F(SceneLoadTest, TheSceneListGivesNamesIndicesAndSettings) {
  EXPECT_EQ(runtime.activeScene().name(), "First");
  EXPECT_EQ(runtime.activeScene().buildIndex(), 0);
  EXPECT_EQ(runtime.activeScene().settings()["fog"]["start"], 5);
  EXPECT_EQ(runtime.sceneList().IndexOf("Second"), 1);
  EXPECT_EQ(*runtime.sceneList().NameAt(1), "Second");
  // The list holds 10 scenes, indices 0 to 9, so 10 is the first index past the end. NameAt
  // returns a pointer so that it can answer with null.
  EXPECT_EQ(runtime.sceneList().NameAt(10), nullptr);
}

TEST_F(SceneLoadTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrame) {
  std::string sceneDuringFrame;
  ProbeOn(runtime, "Alpha").atUpdate = [&](Probe& p) {
    p.atUpdate = nullptr;
    runtime.LoadScene("Second");
  };
  // Late steps run after every update, so this hook looks at the active scene after the load was
  // requested in the same frame.
  ProbeOn(runtime, "Beta").atLate = [&](Probe&) {
    sceneDuringFrame = runtime.activeScene().name();
  };
  runtime.Frame(kDt);
  EXPECT_EQ(sceneDuringFrame, "First");
  // The first four steps are the old scene's full frame. Then all its objects are disabled before
  // any is destroyed, and only after that is each new object created and enabled in turn. Start
  // steps are missing because they wait for the next frame.
  EXPECT_THAT(TakeSteps(),
              ElementsAre("alpha:update", "beta:update", "alpha:late", "beta:late", "alpha:disable",
                          "beta:disable", "alpha:destroy", "beta:destroy", "gamma:create",
                          "gamma:enable", "delta:create", "delta:enable"));
  EXPECT_EQ(runtime.activeScene().name(), "Second");
  EXPECT_EQ(runtime.activeScene().buildIndex(), 1);
  EXPECT_EQ(runtime.Find("Alpha"), nullptr);
  EXPECT_TRUE(runtime.activeScene().settings().empty());
  runtime.Frame(kDt);
  // Every start runs before the first update, so an update may rely on all objects having started.
  EXPECT_THAT(TakeSteps(), ElementsAre("gamma:start", "delta:start", "gamma:update", "delta:update",
                                       "gamma:late", "delta:late"));
}

TEST_F(SceneLoadTest, ScenesLoadByTheirIndex) {
  runtime.LoadScene(1);
  runtime.Frame(kDt);
  EXPECT_EQ(runtime.activeScene().name(), "Second");
  runtime.LoadScene(0);
  runtime.Frame(kDt);
  EXPECT_EQ(runtime.activeScene().name(), "First");
  EXPECT_NE(runtime.Find("Alpha"), nullptr);
}

TEST_F(SceneLoadTest, AnUnknownSceneIsReportedAndTheCurrentOneStays) {
  struct Case {
    const char* what;
    std::function<void(Runtime&)> load;
    const char* error;
  };
  // Index 10 is the closest one out of range. The background calls return null for an unknown
  // scene, so there is no operation to poll and the caller must check for that.
  const Case cases[] = {
      {"name", [](Runtime& r) { r.LoadScene("Nowhere"); },
       "Scene 'Nowhere' couldn't be loaded: it is not in the scene list"},
      {"index", [](Runtime& r) { r.LoadScene(10); },
       "Cannot load scene with build index 10: the scene list has 10 scenes"},
      {"negative index", [](Runtime& r) { r.LoadScene(-1); },
       "Cannot load scene with build index -1: the scene list has 10 scenes"},
      {"name, background", [](Runtime& r) { EXPECT_EQ(r.LoadSceneAsync("Nowhere"), nullptr); },
       "Scene 'Nowhere' couldn't be loaded: it is not in the scene list"},
      {"index, background", [](Runtime& r) { EXPECT_EQ(r.LoadSceneAsync(42), nullptr); },
       "Cannot load scene with build index 42: the scene list has 10 scenes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    c.load(runtime);
    runtime.Frame(kDt);
    // Exactly one error, even though a frame ran after the request.
    EXPECT_THAT(ErrorTexts(), ElementsAre(c.error));
    EXPECT_EQ(runtime.activeScene().name(), "First");
    EXPECT_THAT(TakeSteps(), ElementsAre("alpha:update", "beta:update", "alpha:late", "beta:late"));
  }
  EXPECT_FALSE(runtime.LoadSceneImmediately("Nowhere"));
  EXPECT_EQ(runtime.activeScene().name(), "First");
}

TEST_F(SceneLoadTest, ABackgroundLoadShowsProgressAndIsActivatedAtTheEndOfAFrame) {
  Probe& keeper = Keeper();
  std::shared_ptr<LoadOperation> load;
  std::vector<std::string> seen;  // what a caller polling in its late step reads
  ProbeOn(runtime, "Alpha").atUpdate = [&](Probe& p) {
    p.atUpdate = nullptr;
    load = runtime.LoadSceneAsync("Second");
  };
  // The keeper does the polling because Alpha and Beta are destroyed with their scene. Its late
  // step comes after Alpha's update, so the operation already exists when it is first read.
  keeper.atLate = [&](Probe&) {
    seen.push_back(testing::PrintToString(load->progress()) + (load->isDone() ? " done " : " ") +
                   runtime.activeScene().name());
  };
  runtime.Frame(kDt);  // asked for in this frame's update
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->sceneName(), "Second");
  runtime.Frame(kDt);  // prepared; activated at this frame's end
  EXPECT_EQ(runtime.activeScene().name(), "Second");
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(load->progress(), 1.0f);
  runtime.Frame(kDt);
  // One entry per frame. In the first the load has just been asked for. In the second it is
  // prepared, which reads 0.9, but late steps still see the old scene. The third follows the
  // activation at the end of the second.
  EXPECT_THAT(seen, ElementsAre("0 First", "0.9 First", "1 done Second"));
  EXPECT_EQ(runtime.activeScene().buildIndex(), 1);
}

TEST_F(SceneLoadTest, ABackgroundLoadOfABrokenSceneSaysItFailedAndKeepsTheScene) {
  for (const char* broken : {"UnknownType", "Syntax", "BrokenPrefab"}) {
    SCOPED_TRACE(broken);
    auto load = runtime.LoadSceneAsync(broken);
    ASSERT_NE(load, nullptr);
    runtime.Frame(kDt);
    runtime.Frame(kDt);
    // A failed load never becomes done, so a caller that polls has to look at failed as well.
    EXPECT_TRUE(load->failed());
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(runtime.activeScene().name(), "First");
  }
}

TEST_F(SceneLoadTest, ABackgroundLoadByIndexAsksForTheSceneAtThatIndex) {
  auto load = runtime.LoadSceneAsync(1);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->sceneName(), "Second");
  // Asked for between frames, the load is prepared and activated within a single frame. A request
  // made in an update needs the following frame too.
  runtime.Frame(kDt);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(runtime.activeScene().name(), "Second");
}

// Turns deterministic loads off, so the number of frames a background load needs is not fixed and
// tests have to poll for it.
class ThreadedSceneLoadTest : public SceneLoadTest {
 protected:
  ThreadedSceneLoadTest() : SceneLoadTest(/*deterministicLoads=*/false) {}
};

TEST_F(ThreadedSceneLoadTest, ProgressStaysBelowOneUntilTheSceneIsActive) {
  auto load = runtime.LoadSceneAsync("Second");
  ASSERT_NE(load, nullptr);
  std::vector<float> progress;
  // The limit turns a load that never ends into a failed test instead of a hang: 20000 frames with
  // a pause of at least 1 ms make 20 seconds or more.
  for (int frame = 0; frame < 20000 && !load->isDone(); ++frame) {
    EXPECT_EQ(runtime.activeScene().name(), "First");
    // Read before the frame runs, so each value belongs to a moment when the old scene was still
    // active. The first is taken before any frame and must be 0.
    progress.push_back(load->progress());
    runtime.Frame(kDt);
    if (!load->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(load->isDone()) << "the load never finished";
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(runtime.activeScene().name(), "Second");
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), 0.0f);
  for (size_t i = 0; i < progress.size(); ++i) {
    // Progress has just two values before activation, 0 while loading and 0.9 once prepared, and
    // it never goes back.
    EXPECT_TRUE(progress[i] == 0.0f || progress[i] == 0.9f) << progress[i];
    if (i > 0) {
      EXPECT_GE(progress[i], progress[i - 1]);
    }
  }
}

TEST_F(SceneLoadTest, SurvivingObjectsStayAcrossLoadsUntilRemoved) {
  Probe& keeper = Keeper();
  // Held is a child of a surviving object from the start, while Beta brings its own child along
  // when it is moved there. Alpha is marked directly.
  Object& child = runtime.CreateObject("Held", &keeper.object());
  child.AddComponent<Probe>();
  Object& beta = *runtime.Find("Beta");
  Object& betaChild = runtime.CreateObject("BetaChild", &beta);
  beta.SetParent(&keeper.object());  // moved under a surviving object: survives with it
  runtime.DontDestroyOnLoad(*runtime.Find("Alpha"));
  runtime.DontDestroyOnLoad(*runtime.Find("Alpha"));  // once is enough
  TakeSteps();
  runtime.LoadScene("Second");
  runtime.Frame(kDt);
  // Nothing of the surviving objects is disabled; the new scene is built beside them.
  EXPECT_THAT(TakeSteps(), ElementsAre("Keeper:start", "Held:start", "Keeper:update", "Held:update",
                                       "beta:update", "alpha:update", "Keeper:late", "Held:late",
                                       "beta:late", "alpha:late", "gamma:create", "gamma:enable",
                                       "delta:create", "delta:enable"));
  EXPECT_EQ(runtime.Find("Keeper"), &keeper.object());
  EXPECT_EQ(runtime.Find("Keeper/Held"), &child);
  EXPECT_EQ(runtime.Find("Keeper/Beta/BetaChild"), &betaChild);
  EXPECT_EQ(betaChild.scene(), keeper.object().scene());
  EXPECT_NE(runtime.Find("Alpha"), nullptr);
  // Six probes: Keeper, Held, Beta and Alpha survived, Gamma and Delta are new. BetaChild has
  // none.
  EXPECT_EQ(runtime.FindComponents<Probe>().size(), 6u);

  // Only roots survive on their own.
  log.Clear();
  // Delta is a child of Gamma, so the request is only logged and Delta goes with its scene at the
  // next load.
  runtime.DontDestroyOnLoad(*runtime.Find("Gamma/Delta"));
  EXPECT_TRUE(log.Contains("only root objects can survive scene loads: 'Gamma/Delta'"));
  runtime.LoadScene("First");
  runtime.Frame(kDt);
  EXPECT_EQ(runtime.Find("Delta"), nullptr);

  TakeSteps();
  const ObjectRef held = &child;
  runtime.Destroy(keeper.object());
  runtime.Frame(kDt);
  // A superset check, because the frame also records the steps of the scene's own objects.
  // Destroying the keeper takes Held with it, and the reference to Held then tests false.
  EXPECT_THAT(TakeSteps(), ::testing::IsSupersetOf({"Keeper:destroy", "Held:destroy"}));
  EXPECT_EQ(runtime.Find("Keeper"), nullptr);
  EXPECT_FALSE(held);
}

}  // namespace
}  // namespace engine::coretest
