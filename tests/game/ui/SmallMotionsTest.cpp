/*
 * Builds small scenes from inline JSON, steps them through frames of chosen length and checks
 * where each object ends up, or which calls a click has made. The fixture points the runtime at
 * the rewards fixture folder, and its two helpers read an object's position and angles by name.
 * Motion checks work from total game time, and some then set the time scale to zero to prove that
 * the motion stops with it. The click tests watch objects being shown or hidden and also read the
 * log. The last test loads whole scenes from the folder instead of building one.
 */
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/ui/ButtonScript.h"
#include "game/ui/LoaderFollow.h"
#include "game/ui/Rotate.h"
#include "game/ui/ScrollText.h"
#include "game/ui/SpriteScroll.h"
#include "game/ui/restart.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

constexpr float kQuarter = 0.25f;  // frames of a quarter second keep the sums exact

class SmallMotionsTest : public test::GameTest {
 protected:
  // RewardsConfig has to be static: it runs to make the base's argument, before this object's own
  // part exists.
  SmallMotionsTest() : GameTest(RewardsConfig()) {}
  static engine::RuntimeConfig RewardsConfig() {
    engine::RuntimeConfig config = Config();
    config.contentDir = std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures" / "game" / "rewards";
    return config;
  }
  glm::vec3 Position(const char* name) { return Obj(name).transform().position(); }
  glm::vec3 Euler(const char* name) { return Obj(name).transform().eulerAngles(); }
};

// ScrollText -----------------------------------------------------------------------------------

TEST_F(SmallMotionsTest, ScrollTextMovesItsOwnTextureWithGameTime) {
  // Still is the control: its offset must stay zero while Water scrolls, so the two materials
  // cannot share state. Bare has no renderer to scroll and only has to get through the frames.
  Build(R"([
    {"name": "Water", "components": [{"type": "MeshRenderer"}, {"type": "ScrollText", "speed": 0.5}]},
    {"name": "Still", "components": [{"type": "MeshRenderer"}]},
    {"name": "Bare", "components": [{"type": "ScrollText"}]}])");
  // One second at speed 0.5 gives 0.5 on both axes.
  Step(4, kQuarter);  // 1 s
  const glm::vec2 offset = Get<engine::MeshRenderer>("Water").material().mainTextureOffset;
  EXPECT_FLOAT_EQ(offset.x, 0.5f);
  EXPECT_FLOAT_EQ(offset.y, 0.5f);
  EXPECT_EQ(Get<engine::MeshRenderer>("Still").material().mainTextureOffset, glm::vec2(0.0f));
  // With game time held, four more frames must add nothing to the offset.
  runtime.SetTimeScale(0.0f);
  Step(4, kQuarter);
  EXPECT_FLOAT_EQ(Get<engine::MeshRenderer>("Water").material().mainTextureOffset.x, 0.5f);
}

// SpriteScroll ---------------------------------------------------------------------------------

struct SlideCase {
  // Also becomes the test's name suffix, so it must be unique among the rows and use only
  // characters valid in a GoogleTest name.
  const char* name;
  float speed;
  int quarters;  // game time in quarter seconds
  // Relative to the object's starting x of 2, so a row with 28.75 expects a world x of 30.75.
  float x;       // world x from the start
};

// GoogleTest finds this through the argument's namespace and prints the name in failures instead
// of the struct's raw bytes.
void PrintTo(const SlideCase& c, std::ostream* os) {
  *os << c.name;
}

class SpriteScrollTest : public SmallMotionsTest,
                         public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SpriteScrollTest, SlidesThirtyUnitsAndJumpsBack) {
  const SlideCase& c = GetParam();
  // The three coordinates differ so that a mix-up shows: x slides from 2, y keeps 3, and z goes
  // from 7 to 0.
  Build(R"([{"name": "Cloud", "position": [2, 3, 7],
             "components": [{"type": "SpriteScroll", "speed": )" +
        std::to_string(c.speed) + "}]}]");
  Step(c.quarters, kQuarter);
  const glm::vec3 at = Position("Cloud");
  EXPECT_NEAR(at.x, 2.0f + c.x, 1e-4f);
  EXPECT_FLOAT_EQ(at.y, 3.0f);
  EXPECT_FLOAT_EQ(at.z, 0.0f);
}

// The expected offsets are speed times time wrapped into 0 up to, but not including, 30. At -5, 23
// quarters are 5.75 s, so -28.75 wraps to 1.25; 24 quarters give -30, which wraps to 0 and not 30;
// 25 give -31.25, which wraps to 28.75.
INSTANTIATE_TEST_SUITE_P(
    Rows, SpriteScrollTest,
    ::testing::Values(
        // Left at 5 units a second: from 30 right of the start down to it, every 6 seconds.
        SlideCase{"DefaultAfterAQuarter", -5.0f, 1, 28.75f},
        SlideCase{"DefaultAfterTwoSeconds", -5.0f, 8, 20.0f},
        SlideCase{"DefaultJustBeforeTheJump", -5.0f, 23, 1.25f},
        SlideCase{"DefaultAtTheJump", -5.0f, 24, 0.0f},
        SlideCase{"DefaultAfterTheJump", -5.0f, 25, 28.75f},
        // Right from the start up to 30, then back.
        SlideCase{"RightAfterTwoSeconds", 5.0f, 8, 10.0f},
        SlideCase{"RightJustBeforeTheJump", 5.0f, 23, 28.75f},
        SlideCase{"RightAfterTheJump", 5.0f, 25, 1.25f}, SlideCase{"Standing", 0.0f, 8, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmallMotionsTest, SpriteScrollPutsItsObjectOnZeroDepthInItsFirstFrame) {
  Build(R"([{"name": "Cloud", "position": [0, 1, -4], "components": [{"type": "SpriteScroll"}]}])");
  // A frame of zero length shows that the depth is set without any game time passing.
  Step(1, 0.0f);
  EXPECT_FLOAT_EQ(Position("Cloud").z, 0.0f);
}

// Rotate ---------------------------------------------------------------------------------------

TEST_F(SmallMotionsTest, RotateTurnsOnlyAboutTheVerticalAxis) {
  Build(R"([{"name": "Coin", "rotation": [20, 10, 30], "components": [{"type": "Rotate"}]}])");
  // Read back from the transform instead of reusing the JSON numbers, so both sides of the later
  // comparisons come from the same conversion.
  const glm::vec3 start = Euler("Coin");
  Step(2, kQuarter);  // 50 degrees
  const glm::vec3 turned = Euler("Coin");
  EXPECT_NEAR(turned.x, start.x, 1e-3f);
  EXPECT_NEAR(turned.z, start.z, 1e-3f);
  // Angles may come back a whole turn apart. std::remainder folds the difference into -180 to 180,
  // so a reading of 50 or -310 degrees passes alike.
  EXPECT_NEAR(std::remainder(turned.y - start.y - 50.0f, 360.0f), 0.0f, 1e-3f);
  Step(40, kQuarter);  // another 1000 degrees: past whole turns
  const glm::vec3 later = Euler("Coin");
  EXPECT_NEAR(later.x, start.x, 1e-3f);
  EXPECT_NEAR(later.z, start.z, 1e-3f);
  EXPECT_NEAR(std::remainder(later.y - start.y - 1050.0f, 360.0f), 0.0f, 1e-2f);
  runtime.SetTimeScale(0.0f);
  Step(4, kQuarter);
  EXPECT_NEAR(std::remainder(Euler("Coin").y - later.y, 360.0f), 0.0f, 1e-3f);
}

// LoaderFollow ---------------------------------------------------------------------------------

TEST_F(SmallMotionsTest, LoaderFollowTakesOnlyTheLoadersX) {
  Build(R"([
    {"id": "loader", "name": "Loader", "position": [4, 9, 9]},
    {"name": "Marker", "position": [0, 1, 2],
     "components": [{"type": "LoaderFollow", "loaderTransform": {"ref": "loader"}}]},
    {"name": "Loose", "position": [5, 5, 5], "components": [{"type": "LoaderFollow"}]}])");
  Step(1);
  EXPECT_EQ(Position("Marker"), glm::vec3(4, 1, 2));
  // Moving the loader after the first frame shows that its x is read again later, not just once at
  // the start. Loose has no loader and must stay put.
  Obj("Loader").transform().SetPosition({-3, 0, 0});
  Step(1);
  EXPECT_EQ(Position("Marker"), glm::vec3(-3, 1, 2));
  EXPECT_EQ(Position("Loose"), glm::vec3(5, 5, 5));
}

// ButtonScript ---------------------------------------------------------------------------------

TEST_F(SmallMotionsTest, ButtonScriptMakesItsCallsInOrder) {
  // A is hidden first and shown last, so it ends up visible only if the third call really runs
  // after the first.
  Build(R"([
    {"id": "a", "name": "A"}, {"id": "b", "name": "B"},
    {"name": "Relay", "components": [{"type": "ButtonScript", "onInteract": [
      {"target": {"ref": "a"}, "component": "Object", "method": "SetActive", "argument": false},
      {"target": {"ref": "b"}, "component": "Object", "method": "SetActive", "argument": false},
      {"target": {"ref": "a"}, "component": "Object", "method": "SetActive", "argument": true}]}]},
    {"name": "Empty", "components": [{"type": "ButtonScript"}]}])");
  Step(1);
  Get<ButtonScript>("Relay").OnClick();
  EXPECT_TRUE(Shown("A"));
  EXPECT_FALSE(Shown("B"));
  EXPECT_TRUE(Get<ButtonScript>("Empty").onInteract.empty());
  Get<ButtonScript>("Empty").OnClick();
  // Covers both clicks: neither the relay with three calls nor the empty one may log anything.
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(SmallMotionsTest, ButtonScriptIsCalledFromAButton) {
  Build(R"([
    {"id": "a", "name": "A"},
    {"id": "relay", "name": "Relay", "components": [{"type": "ButtonScript", "onInteract": [
      {"target": {"ref": "a"}, "component": "Object", "method": "SetActive", "argument": false}]}]},
    {"name": "Button", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": "relay"}, "component": "ButtonScript", "method": "OnClick"}]}]}])");
  Step(1);
  // The click travels from the button's onClick to the relay's OnClick, found by its method name,
  // and from there to A's SetActive.
  Get<engine::Button>("Button").Click();
  EXPECT_FALSE(Shown("A"));
}

TEST_F(SmallMotionsTest, ButtonScriptWhoseCallsLeadBackToItRelaysOnce) {
  // Directly, and round another relay; the calls after the loop are still made.
  Build(R"([
    {"id": "a", "name": "A"}, {"id": "b", "name": "B"},
    {"id": "self", "name": "Self", "components": [{"type": "ButtonScript", "onInteract": [
      {"target": {"ref": "self"}, "component": "ButtonScript", "method": "OnClick"},
      {"target": {"ref": "a"}, "component": "Object", "method": "SetActive", "argument": false}]}]},
    {"id": "first", "name": "First", "components": [{"type": "ButtonScript", "onInteract": [
      {"target": {"ref": "second"}, "component": "ButtonScript", "method": "OnClick"}]}]},
    {"id": "second", "name": "Second", "components": [{"type": "ButtonScript", "onInteract": [
      {"target": {"ref": "first"}, "component": "ButtonScript", "method": "OnClick"},
      {"target": {"ref": "b"}, "component": "Object", "method": "SetActive", "argument": false}]}]}])");
  Step(1);
  // The outer click calls OnClick on itself; that inner call must return without relaying, and the
  // outer one then goes on to hide A.
  Get<ButtonScript>("Self").OnClick();
  EXPECT_FALSE(Shown("A"));
  // First calls Second, which calls First again. That third call is the one refused, after which
  // Second still hides B.
  Get<ButtonScript>("First").OnClick();
  EXPECT_FALSE(Shown("B"));
  EXPECT_EQ(log.entries().size(), 2u) << "one line for each loop";
  // A is still hidden from the earlier click. Without showing it again, the last check would pass
  // even if the second click did nothing.
  Obj("A").SetActive(true);
  Get<ButtonScript>("Self").OnClick();
  EXPECT_FALSE(Shown("A")) << "a relay that met a loop still relays later clicks";
}

// restart --------------------------------------------------------------------------------------

TEST_F(SmallMotionsTest, SpaceRestartsFromTheFirstSceneOfTheList) {
  // Starts away from the list's first scene, so that a restart is visible as a change of scene.
  ASSERT_TRUE(runtime.LoadSceneImmediately("Rewards Level"));
  Step(2);
  runtime.CreateObject("SceneMarker");
  // Another key first, to show that not just any press restarts.
  Press({engine::Key::Return});
  Step(1);
  EXPECT_EQ(runtime.activeScene().name(), "Rewards Level");
  // No Step follows, so the scene must already have changed when Press returns.
  Press({engine::Key::Space});
  EXPECT_EQ(runtime.activeScene().name(), "Rewards Menu");
  EXPECT_EQ(runtime.activeScene().buildIndex(), 0);
}

}  // namespace
}  // namespace game
