#include "game/ui/PanelAnimator.h"

#include <algorithm>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using Anim = PanelAnimator::AnimState;

// Frames of a quarter second keep every clock reading exact.
constexpr float kQuarter = 0.25f;

class PanelAnimatorTest : public test::GameTest {
 protected:
  /// A centred 800 x 600 panel on a canvas; `animator` holds the PanelAnimator's fields.
  void BuildPanel(const std::string& animator, const std::string& rect = "") {
    Build(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [
        {"type": "RectTransform", "sizeDelta": [800, 600])" +
          rect + R"(},
        {"type": "PanelAnimator", )" +
          animator + R"(}]}]}])");
  }
  PanelAnimator& panel() { return Get<PanelAnimator>("Panel"); }
  engine::RectTransform& rect() { return Get<engine::RectTransform>("Panel"); }
  float Y() { return rect().resolvedAnchoredPosition().y; }
};

// In from 1000 above to 0; the curve ends at 0.8, so a step at t = 1 is told from the landing.
constexpr const char* kShortOfOne = R"(
  "inAnim": [[0, 0, 0, 0], [1, 0.8, 0, 0]], "inAnimDuration": 0.5,
  "outAnimEndPosition": [0, 1000, 0], "AnimateInOnStart": true)";

TEST_F(PanelAnimatorTest, TheFrameAtTheEndTimeStillStepsAlongTheCurveAndTheNextOneLands) {
  BuildPanel(kShortOfOne);
  Step(1, kQuarter);  // clock 0.25: starts, t = 0
  EXPECT_FLOAT_EQ(Y(), 1000.0f);
  Step(1, kQuarter);  // t = 0.5
  EXPECT_FLOAT_EQ(Y(), 600.0f);
  Step(1, kQuarter);  // clock 0.75 equals the end time: t = 1
  EXPECT_FLOAT_EQ(Y(), 200.0f);
  EXPECT_EQ(panel().animationState(), Anim::into);
  Step(1, kQuarter);  // past the end: exactly on the end position
  EXPECT_EQ(Y(), 0.0f);
  EXPECT_EQ(panel().animationState(), Anim::none);
  Step(4, kQuarter);
  EXPECT_EQ(Y(), 0.0f);
}

TEST_F(PanelAnimatorTest, StartPlacementFollowsTheTwoFlags) {
  struct Case {
    bool startOffScreen;
    bool animateIn;
    float firstY;  // after the start frame
    float laterY;  // two seconds on
  };
  // The scene places the panel at y -50; the out end is 1000 and the in end 0.
  const Case cases[] = {
      {false, false, -50.0f, -50.0f},
      {true, false, 1000.0f, 1000.0f},
      {false, true, 1000.0f, 0.0f},
      {true, true, 1000.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "startOffScreen " << c.startOffScreen << ", AnimateInOnStart " << c.animateIn);
    BuildPanel(std::string(R"("inAnim": "linear", "inAnimDuration": 1,
        "outAnimEndPosition": [0, 1000, 0], "startOffScreen": )") +
                   (c.startOffScreen ? "true" : "false") +
                   ", \"AnimateInOnStart\": " + (c.animateIn ? "true" : "false"),
               R"(, "anchoredPosition": [0, -50])");
    Step(1, kQuarter);
    EXPECT_FLOAT_EQ(Y(), c.firstY);
    EXPECT_EQ(panel().animationState(), c.animateIn ? Anim::into : Anim::none);
    Step(8, kQuarter);
    EXPECT_FLOAT_EQ(Y(), c.laterY);
  }
}

TEST_F(PanelAnimatorTest, AnOvershootingCurvePassesTheEndAndThenLandsOnIt) {
  BuildPanel(R"("inAnim": [[0, 0], [0.5, 1.5], [1, 1]], "inAnimDuration": 1,
                "outAnimEndPosition": [0, 1000, 0], "AnimateInOnStart": true)");
  Step(1);
  ASSERT_EQ(panel().animationState(), Anim::into);
  float lowest = 1000.0f;
  for (int i = 0; i < 200 && panel().animationState() != Anim::none; ++i) {
    Step(1);
    lowest = std::min(lowest, Y());
  }
  EXPECT_LT(lowest, -400.0f) << "half the distance again past the end";
  EXPECT_EQ(panel().animationState(), Anim::none);
  EXPECT_EQ(Y(), 0.0f);
}

TEST_F(PanelAnimatorTest, GoingOutHalfWayInStartsFromWhereThePanelIs) {
  BuildPanel(R"("inAnim": "linear", "inAnimDuration": 1, "outAnim": "linear",
                "outAnimDuration": 1, "outAnimEndPosition": [0, 1000, 0],
                "AnimateInOnStart": true)");
  Step(3, kQuarter);  // half way in
  ASSERT_FLOAT_EQ(Y(), 500.0f);
  panel().StartAnimOut();
  EXPECT_EQ(panel().animationState(), Anim::outro);
  Step(1, kQuarter);  // a quarter of the way from 500 to 1000
  EXPECT_FLOAT_EQ(Y(), 625.0f);
  Step(3, kQuarter);
  EXPECT_FLOAT_EQ(Y(), 1000.0f);
  EXPECT_EQ(panel().animationState(), Anim::outro);
  Step(1, kQuarter);
  EXPECT_EQ(Y(), 1000.0f);
  EXPECT_EQ(panel().animationState(), Anim::none);
}

TEST_F(PanelAnimatorTest, AHeldGameHoldsTheMove) {
  BuildPanel(R"("inAnim": "linear", "inAnimDuration": 1,
                "outAnimEndPosition": [0, 1000, 0], "AnimateInOnStart": true)");
  Step(3, kQuarter);
  ASSERT_FLOAT_EQ(Y(), 500.0f);
  runtime.SetTimeScale(0.0f);
  Step(120, kQuarter);
  EXPECT_FLOAT_EQ(Y(), 500.0f);
  EXPECT_EQ(panel().animationState(), Anim::into);
  runtime.SetTimeScale(1.0f);
  Step(1, kQuarter);
  EXPECT_FLOAT_EQ(Y(), 250.0f);
  Step(2, kQuarter);
  EXPECT_EQ(Y(), 0.0f);
  EXPECT_EQ(panel().animationState(), Anim::none);
}

TEST_F(PanelAnimatorTest, AMoveWithoutLengthLandsAtOnce) {
  for (float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    const std::string d = std::to_string(duration);
    BuildPanel(R"("inAnim": "linear", "inAnimDuration": )" + d + R"(, "outAnim": "linear",
                  "outAnimDuration": )" +
               d + R"(, "inAnimEndPosition": [0, 20, 0],
                  "outAnimEndPosition": [0, 1000, 0], "AnimateInOnStart": true)");
    Step(1);
    EXPECT_EQ(Y(), 20.0f);
    EXPECT_EQ(panel().animationState(), Anim::none);
    panel().StartAnimOut();
    EXPECT_EQ(Y(), 1000.0f) << "before any further frame";
    EXPECT_EQ(panel().animationState(), Anim::none);
    panel().StartAnimIn();
    EXPECT_EQ(Y(), 20.0f);
    Step(3);
    EXPECT_EQ(Y(), 20.0f);
  }
}

TEST_F(PanelAnimatorTest, ATopAnchoredPanelSlidesDownOntoTheTopEdgeOnAnyScreen) {
  // The anchored position holds its meaning as the screen's shape changes the canvas.
  for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(720, 960)}) {
    SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
    runtime.SetScreenSize(screen);
    BuildPanel(R"("inAnim": "linear", "inAnimDuration": 0.5,
                  "outAnimEndPosition": [0, 600, 0], "AnimateInOnStart": true)",
               R"(, "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1])");
    auto& ui = runtime.GetSystem<engine::UiSystem>();
    auto laidOut = [&] {
      const engine::UiNode* node = ui.layout().NodeOf(Obj("Panel"));
      return node ? node->placement.ScreenBounds() : glm::vec4(-1.0f);
    };
    const float top = static_cast<float>(screen.y);
    Step(2, kQuarter);  // the second frame's layout takes the start position
    EXPECT_NEAR(laidOut().y, top, 0.01f) << "resting just above the screen";
    Step(3, kQuarter);
    EXPECT_EQ(panel().animationState(), Anim::none);
    Step(1, kQuarter);
    const glm::vec4 landed = laidOut();
    EXPECT_NEAR(landed.w, top, 0.01f) << "its top edge on the screen's";
    const float scale = Get<engine::Canvas>("Canvas").ScaleFactor(screen);
    EXPECT_NEAR(landed.w - landed.y, 600.0f * scale, 0.01f);
    EXPECT_EQ(rect().anchoredPosition, glm::vec2(0.0f));
  }
}

TEST_F(PanelAnimatorTest, AnObjectWithoutARectangleSlidesItsLocalPosition) {
  Build(R"([{"name": "Board", "position": [1, 2, 3], "components": [{"type": "PanelAnimator",
      "inAnim": "linear", "inAnimDuration": 1, "inAnimEndPosition": [1, 2, 7]}]}])");
  Step(1, kQuarter);
  Get<PanelAnimator>("Board").StartAnimIn();
  Step(2, kQuarter);
  EXPECT_EQ(Obj("Board").transform().localPosition(), glm::vec3(1, 2, 5));
  Step(3, kQuarter);
  EXPECT_EQ(Obj("Board").transform().localPosition(), glm::vec3(1, 2, 7));
}

TEST_F(PanelAnimatorTest, AButtonOfTheSceneSendsThePanelOut) {
  Build(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "panel", "name": "Panel", "components": [
      {"type": "RectTransform", "sizeDelta": [800, 600]},
      {"type": "PanelAnimator", "outAnim": "linear", "outAnimDuration": 0.5,
       "outAnimEndPosition": [0, 1000, 0]}]},
    {"name": "Close", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -700], "sizeDelta": [200, 100]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": {"ref": "panel"},
        "component": "PanelAnimator", "method": "StartAnimOut"}]}]}]}])");
  Step(1, kQuarter);
  std::string error;
  ASSERT_TRUE(engine::UiSystem::Click(runtime, "Canvas/Close", error)) << error;
  EXPECT_EQ(panel().animationState(), Anim::outro);
  Step(1, kQuarter);
  EXPECT_FLOAT_EQ(Y(), 500.0f);
  Step(2, kQuarter);
  EXPECT_EQ(Y(), 1000.0f);
}

}  // namespace
}  // namespace game
