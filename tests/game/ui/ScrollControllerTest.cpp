#include "game/ui/ScrollController.h"

#include <string>

#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

// Five buttons 300 units apart on a strip in a full-width scroll view; the marker and
// button 0 sit at the canvas centre. The screen shows half a pixel per unit.
constexpr const char* kMenu = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "View", "components": [
      {"type": "RectTransform", "sizeDelta": [1080, 400]},
      {"type": "ScrollView", "content": {"ref": "strip"},
       "onBeginDrag": [{"target": {"ref": "carousel"}, "component": "ScrollController",
                        "method": "StartDrag"}],
       "onEndDrag": [{"target": {"ref": "carousel"}, "component": "ScrollController",
                      "method": "EndDrag"}]}],
     "children": [{"id": "strip", "name": "Strip",
       "components": [{"type": "RectTransform", "sizeDelta": [3000, 400]}],
       "children": [
         {"id": "b0", "name": "B0", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}]},
         {"id": "b1", "name": "B1", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 200]}, {"type": "Image"}]},
         {"id": "b2", "name": "B2", "components": [{"type": "RectTransform", "anchoredPosition": [600, 0], "sizeDelta": [200, 200]}, {"type": "Image"}]},
         {"id": "b3", "name": "B3", "components": [{"type": "RectTransform", "anchoredPosition": [900, 0], "sizeDelta": [200, 200]}, {"type": "Image"}]},
         {"id": "b4", "name": "B4", "components": [{"type": "RectTransform", "anchoredPosition": [1200, 0], "sizeDelta": [200, 200]}, {"type": "Image"}]}]}]},
    {"id": "centre", "name": "Centre", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}]}]},
  {"id": "carousel", "name": "Carousel", "components": [{"type": "ScrollController",
    "panel": {"ref": "strip"}, "center": {"ref": "centre"},
    "btn": [{"ref": "b0"}, {"ref": "b1"}, {"ref": "b2"}, {"ref": "b3"}, {"ref": "b4"}]}]}
])";

class ScrollControllerTest : public test::GameTest {
 protected:
  void SetUp() override {
    Build(kMenu);
    Step(1);  // the carousel's start
  }
  ScrollController& carousel() { return Get<ScrollController>("Carousel"); }
  float& StripX() { return Get<engine::RectTransform>("Strip").anchoredPosition.x; }
  void Pointer(glm::vec2 at, int press) {  // press: 1 down, 0 held, -1 up
    input.Next([at, press](engine::InputState& s) {
      s.SetPointerPosition(at);
      if (press > 0) s.PressPointer();
      if (press < 0) s.ReleasePointer();
    });
    Step(1);
  }
};

TEST_F(ScrollControllerTest, ReleasedHalfWayBetweenTwoButtonsItSnapsToTheLaterOne) {
  carousel().StartDrag();
  StripX() = -750.0f;  // buttons 2 and 3 are 150 units either side of the marker
  Step(1);
  carousel().EndDrag();
  Step(1, 0.1f);
  EXPECT_EQ(carousel().nearestButton(), 3);
  EXPECT_EQ(StripX(), -900.0f);
}

TEST_F(ScrollControllerTest, AFingerLetGoHalfWayWhileStillMovingSnapsToTheLaterButton) {
  // The release frame carries the last 275 px of the 375 px (750 unit) drag.
  Pointer({400, 480}, 1);
  Pointer({300, 480}, 0);
  Pointer({25, 480}, -1);
  EXPECT_EQ(carousel().nearestButton(), 3) << "measured where the finger left the strip";
  Step(300);
  EXPECT_NEAR(StripX(), -900.0f, 0.01f);
  EXPECT_EQ(carousel().nearestButton(), 3);
}

TEST_F(ScrollControllerTest, AHeldGameDoesNotGlide) {
  StripX() = -700.0f;
  runtime.SetTimeScale(0.0f);
  Step(30);
  EXPECT_EQ(StripX(), -700.0f);
  EXPECT_EQ(carousel().nearestButton(), 2);
  runtime.SetTimeScale(1.0f);
  Step(1);
  EXPECT_NEAR(StripX(), -700.0f + 100.0f / 6.0f, 0.001f) << "a sixth of the gap at 60 fps";
}

TEST_F(ScrollControllerTest, AFrameOfATenthOfASecondOrMoreLandsOnTheTarget) {
  for (float dt : {0.1f, 0.2f, 1.0f / 3.0f, 2.0f}) {
    SCOPED_TRACE(dt);
    StripX() = -280.0f;
    Step(1, dt);
    EXPECT_EQ(StripX(), -300.0f);
  }
}

TEST_F(ScrollControllerTest, AtRestOnAButtonNothingChanges) {
  StripX() = -600.0f;
  Step(2);
  const glm::vec3 mirrored = Obj("Strip").transform().localPosition();
  for (int i = 0; i < 30; ++i) {
    Step(1);
    ASSERT_EQ(StripX(), -600.0f);
    ASSERT_EQ(Obj("Strip").transform().localPosition(), mirrored);
    ASSERT_EQ(carousel().nearestButton(), 2);
  }
}

TEST_F(ScrollControllerTest, WhileDraggedItMeasuresButDoesNotMove) {
  carousel().StartDrag();
  StripX() = -1150.0f;
  Step(10);
  EXPECT_EQ(StripX(), -1150.0f);
  EXPECT_EQ(carousel().nearestButton(), 4);
  StripX() = -320.0f;
  Step(10);
  EXPECT_EQ(StripX(), -320.0f);
  EXPECT_EQ(carousel().nearestButton(), 1);
  carousel().EndDrag();
  Step(1, 0.1f);
  EXPECT_EQ(StripX(), -300.0f);
}

TEST_F(ScrollControllerTest, TheSpacingIsReadOnceAndCutToAWholeNumber) {
  Build(kMenu);  // a fresh menu whose button 1 stands at 250.75 when its start reads it
  Get<engine::RectTransform>("B1").anchoredPosition.x = 250.75f;
  Step(1);
  StripX() = -260.0f;
  Step(1, 0.1f);
  EXPECT_EQ(carousel().nearestButton(), 1);
  EXPECT_EQ(StripX(), -250.0f);
}

TEST_F(ScrollControllerTest, MissingPartsOfTheSceneAreSkipped) {
  carousel().btn[1] = nullptr;  // a button that has gone
  StripX() = -280.0f;
  Step(1, 0.1f);
  EXPECT_EQ(carousel().nearestButton(), 0) << "the nearest button still there";
  EXPECT_EQ(StripX(), 0.0f);

  carousel().center = nullptr;
  StripX() = -280.0f;
  Step(5);
  EXPECT_EQ(StripX(), -280.0f);

  carousel().btn.clear();
  carousel().center = &Get<engine::RectTransform>("Centre");
  Step(5);
  EXPECT_EQ(StripX(), -280.0f);
}

}  // namespace
}  // namespace game
