// Components without a start step take the same frames as those with one, and turns built
// from Euler angles match the full z-x-y product whichever axes are zero.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {

/// Per-frame steps only, no start step: notes "<name>:tick".
class Ticker : public Component {
  KESTREL_COMPONENT(Ticker)
 public:
  void OnUpdate() override { Steps().push_back(name() + ":tick"); }
};

namespace {

using ::testing::ElementsAre;

class StartlessStepTest : public CoreTest {
 protected:
  Runtime runtime{FixtureConfig()};
};

TEST_F(StartlessStepTest, UpdatesFromTheFirstFrameInSceneOrder) {
  Build(runtime, R"({"objects": [
    {"name": "A", "components": [{"type": "Probe"}]},
    {"name": "T", "components": [{"type": "Ticker"}]},
    {"name": "C", "components": [{"type": "Probe"}]}]})");
  TakeSteps();
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:start", "C:start", "A:update", "T:tick", "C:update",
                                       "A:late", "C:late"));
}

TEST_F(StartlessStepTest, AddedOrShownDuringAFrameUpdatesFromTheNextFrame) {
  Build(runtime, R"({"objects": [
    {"name": "A", "components": [{"type": "Probe"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Ticker"}]}]})");
  runtime.Frame(kDt);
  bool once = false;
  ProbeOn(runtime, "A").atUpdate = [&](Probe& p) {
    if (std::exchange(once, true)) return;
    p.object().AddComponent<Ticker>();
    runtime.FindIncludingHidden("Hidden")->SetActive(true);
  };
  TakeSteps();
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "A:late"));
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "A:tick", "Hidden:tick", "A:late"));
}

TEST_F(StartlessStepTest, DisabledBeforeItsFirstFrameUpdatesOnlyOnceEnabledAgain) {
  Build(runtime, R"({"objects": [{"name": "T", "components": [{"type": "Ticker"}]}]})");
  auto* ticker = runtime.Find("T")->GetComponent<Ticker>();
  ticker->SetEnabled(false);
  runtime.Frame(kDt);
  EXPECT_TRUE(TakeSteps().empty());
  ticker->SetEnabled(true);
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("T:tick"));
}

TEST(EulerTurnTest, MatchesTheFullProductForEveryMixOfZeroAxes) {
  const glm::vec3 cases[] = {{0, 0, 0},    {0, 90, 0},    {30, 0, 0},  {0, 0, -45},
                             {10, 20, 0},  {0, 20, 30},   {10, 0, 30}, {10, 20, 30},
                             {-170, 5, 0}, {0, -0.0f, 0}, {360, 0, 0}, {0, 720.5f, 0}};
  for (const glm::vec3& degrees : cases) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat full = glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                                          glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
    const glm::quat q = Transform::QuatFromEuler(degrees);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(q[i], full[i], 1e-6f) << degrees.x << "," << degrees.y << "," << degrees.z;
  }
}

TEST(EulerTurnTest, RotateTurnsAboutTheObjectsOwnAxes) {
  Runtime runtime;
  Object& o = runtime.CreateObject("Spinner");
  for (int i = 0; i < 4; ++i) o.transform().Rotate(glm::vec3(0, 22.5f, 0));
  const glm::vec3 f = o.transform().forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
  EXPECT_NEAR(f.z, 0.0f, 1e-5f);
  o.transform().Rotate(glm::vec3(90, 0, 0));  // pitch about its own (turned) x axis
  EXPECT_NEAR(o.transform().forward().y, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::coretest
