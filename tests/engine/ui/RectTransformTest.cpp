/*
 * Checks the arithmetic that turns anchors, pivots, offsets and sizes in canvas units into
 * rectangles in screen pixels. The canvas derives one scale from the screen size, a child is
 * placed within its parent's rectangle, and the parent's scale multiplies what lies below it. A
 * table covers single rectangles on several screens, and separate tests cover nesting and the
 * scale itself. The last test follows the two-way link between a rectangle's anchored position and
 * its transform, where a frame carries a change from one side to the other.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::uitest {
namespace {

// Compares to a thousandth of a pixel, since the scale goes through floating point, and names the
// element that is off.
void ExpectRect(glm::vec4 actual, glm::vec4 expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "element " << i;
}

// One placement and its result, with y growing upward, so y0 is the lower edge. In PointCentre,
// 200 x 100 units at half scale are 100 x 50 px, which about (270, 480) gives 220, 455, 320, 505.
struct PlaceCase {
  const char* name;
  const char* rect;  // the RectTransform's fields, as scene JSON
  glm::ivec2 screen;
  glm::vec4 expected;  // pixels x0, y0, x1, y1
};

class RectPlacement : public UiTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(RectPlacement, LandsOnItsScreenRectangle) {
  const PlaceCase& c = GetParam();
  // Set before the scene is built, as the canvas scale depends on it. The rectangle is then read
  // without running a frame.
  runtime.SetScreenSize(c.screen);
  Build(runtime, std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Box", "components": [{"type": "RectTransform", )") +
                     c.rect + "}]}]}]}");
  ExpectRect(On<RectTransform>(runtime, "Canvas/Box").screenRect(), c.expected);
}

// The reference canvas is 1080 x 1920: half scale on the 540 x 960 phone screen; on a
// square 1080 screen the width ratio 1 and height ratio 0.5625 meet at 0.75.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectPlacement,
    ::testing::Values(
        PlaceCase{"PointCentre", R"("sizeDelta": [200, 100])", {540, 960}, {220, 455, 320, 505}},
        PlaceCase{"Stretch",
                  R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100])",
                  {540, 960},
                  {25, 25, 515, 935}},
        PlaceCase{"BottomLeftPivot",
                  R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                     "anchoredPosition": [10, 20], "sizeDelta": [100, 100])",
                  {540, 960},
                  {5, 10, 55, 60}},
        PlaceCase{"TopRightCorner",
                  R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                     "anchoredPosition": [-20, -20], "sizeDelta": [200, 100])",
                  {540, 960},
                  {430, 900, 530, 950}},
        PlaceCase{"StretchedAcrossPointDown",
                  R"("anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                     "sizeDelta": [0, 200])",
                  {540, 960},
                  {0, 0, 540, 100}},
        PlaceCase{"SquareScreenScalesByBoth",
                  R"("sizeDelta": [200, 100])",
                  {1080, 1080},
                  {465, 502.5f, 615, 577.5f}},
        PlaceCase{"WideScreenStretch",
                  R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
                  {1280, 1024},
                  {0, 0, 1280, 1024}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
  Canvas canvas;
  EXPECT_FLOAT_EQ(canvas.ScaleFactor({540, 960}), 0.5f);
  // The width ratio is 1 and the height ratio 1080 / 1920 = 0.5625. Blended equally as logarithms
  // they give the square root of their product, 0.75, where a plain average would give 0.78125.
  // The settings 0 and 1 below take the width or the height alone.
  EXPECT_FLOAT_EQ(canvas.ScaleFactor({1080, 1080}), 0.75f);
  canvas.matchWidthOrHeight = 0.0f;
  EXPECT_FLOAT_EQ(canvas.ScaleFactor({1080, 1080}), 1.0f);
  canvas.matchWidthOrHeight = 1.0f;
  EXPECT_FLOAT_EQ(canvas.ScaleFactor({1080, 1080}), 0.5625f);
}

TEST_F(UiTest, NestedRectsFollowParentRectangleAndScale) {
  Build(runtime, R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Panel", "scale": [2, 2, 1],
      "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}],
      "children": [
        {"name": "RightHalf", "components": [{"type": "RectTransform",
          "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
        {"name": "Dot", "components": [{"type": "RectTransform",
          "anchoredPosition": [50, 0], "sizeDelta": [20, 20]}]}]}]}]})");
  // The panel is 400 units = 200 px, doubled about its centre (270, 480) to 400 px.
  ExpectRect(On<RectTransform>(runtime, "Canvas/Panel").screenRect(), {70, 280, 470, 680});
  ExpectRect(On<RectTransform>(runtime, "Canvas/Panel/RightHalf").screenRect(),
             {270, 280, 470, 680});
  // The offset of 50 units is halved by the canvas and doubled by the panel, so the dot's centre
  // is 50 px right of 270; its 20 units become 20 px likewise.
  ExpectRect(On<RectTransform>(runtime, "Canvas/Panel/Dot").screenRect(), {310, 470, 330, 490});
  // size() is in the rectangle's own units: half of the panel's 400, without the panel's scale.
  EXPECT_FLOAT_EQ(On<RectTransform>(runtime, "Canvas/Panel/RightHalf").size().x, 200.0f);
}

TEST_F(UiTest, LayoutMirrorsPlacementIntoTransformAndTakesCodeMoves) {
  Build(runtime, R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Strip", "components": [{"type": "RectTransform",
      "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [100, 0],
      "sizeDelta": [100, 100]}]}]}]})");
  Frame();
  auto& strip = On<RectTransform>(runtime, "Canvas/Strip");
  // Anchor at the left edge, -540 units from the canvas centre, plus 100.
  EXPECT_FLOAT_EQ(strip.transform().localPosition().x, -440.0f);
  EXPECT_FLOAT_EQ(strip.transform().position().x, -440.0f);

  strip.transform().SetLocalPosition({-400.0f, 0.0f, 0.0f});  // as a panel slide would
  // The moved transform shows in the resolved offset at once, -400 + 540 = 140. The field itself
  // is checked only after the next frame.
  EXPECT_FLOAT_EQ(strip.resolvedAnchoredPosition().x, 140.0f);
  Frame();
  EXPECT_FLOAT_EQ(strip.anchoredPosition.x, 140.0f);
  strip.anchoredPosition.x = 0.0f;  // as a carousel would
  // Now the field has changed and the transform has not, so the layout goes the other way: offset
  // 0 puts the centre on the left edge, at -540 units, and half of the 50 px box lies off the
  // screen.
  Frame();
  EXPECT_FLOAT_EQ(strip.transform().localPosition().x, -540.0f);
  ExpectRect(strip.screenRect(), {-25, 455, 25, 505});
}

}  // namespace
}  // namespace engine::uitest
