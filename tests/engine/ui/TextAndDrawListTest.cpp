/*
 * Lays out text with the installed font and checks line counts, pen positions and fitting, then
 * builds the draw list of a whole canvas and counts its quads. FontTest adds a font library to the
 * scene fixture and skips its tests where no font is installed. Text passes from a run through
 * TextLayout to glyphs; the draw list takes a finished interface layout and the same fonts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::uitest {
namespace {

class FontTest : public UiTest {
 protected:
  void SetUp() override {
    // A skip raised in SetUp also keeps the test body from running.
    if (!std::filesystem::exists(FontLibrary::DefaultRegularPath()))
      GTEST_SKIP() << "no font at " << FontLibrary::DefaultRegularPath();
  }
  // The settings are a copy, so writing the box here leaves the caller's settings unchanged for
  // the next call.
  TextLayoutResult Arrange(std::string_view text, glm::vec4 box, TextLayoutSettings s = {}) {
    s.box = box;
    TextRun run;
    run.text = std::string(text);
    return TextLayout::Arrange(fonts, {run}, s);
  }
  FontLibrary fonts;
};

TEST_F(FontTest, WrapsBetweenWordsToFitTheWidth) {
  const auto one = Arrange("Tap to play", {0, 0, 2000, 200});
  EXPECT_EQ(one.lines, 1);
  // Taking 0.7 of the measured one-line width keeps the case valid for whatever font is installed:
  // too narrow for the phrase, wide enough for two lines.
  const auto wrapped = Arrange("Tap to play", {0, 0, one.extent.x * 0.7f, 400});
  EXPECT_EQ(wrapped.lines, 2);
  EXPECT_LE(wrapped.extent.x, one.extent.x * 0.7f);
  // Written line breaks count even in a wide box, and so does the empty line between two of them:
  // one, two, empty, four.
  EXPECT_EQ(Arrange("one\ntwo\n\nfour", {0, 0, 2000, 2000}).lines, 4);
  TextLayoutSettings noWrap;
  noWrap.wrap = false;
  EXPECT_EQ(Arrange("Tap to play", {0, 0, 10, 400}, noWrap).lines, 1);
}

TEST_F(FontTest, AlignsLinesInsideTheBox) {
  TextLayoutSettings s;
  s.alignment = TextAlignment::MiddleCenter;
  const auto centred = Arrange("GO", {-500, -100, 1000, 200}, s);
  ASSERT_EQ(centred.glyphs.size(), 2u);
  const float left = centred.glyphs.front().pen.x;
  // The box is x, y, width, height, so it runs from -500 to 500 across. Its middle is 0, and a
  // centred line starts half its own width to the left.
  EXPECT_NEAR(left, -centred.extent.x * 0.5f, 1e-3f);
  s.alignment = TextAlignment::UpperLeft;
  const auto corner = Arrange("GO", {-500, -100, 1000, 200}, s);
  EXPECT_FLOAT_EQ(corner.glyphs.front().pen.x, -500.0f);
  // y grows upward, so the line at the top has the larger pen y.
  EXPECT_GT(corner.glyphs.front().pen.y, centred.glyphs.front().pen.y);
}

TEST_F(FontTest, BestFitShrinksUntilTheTextFits) {
  TextLayoutSettings s;
  s.fontSize = 200.0f;
  s.bestFit = true;
  s.wrap = false;
  const auto fitted = Arrange("1234567", {0, 0, 300, 200}, s);
  EXPECT_LT(fitted.fit, 1.0f);
  EXPECT_LE(fitted.extent.x, 300.0f);
}

TEST_F(FontTest, BrokenUtf8StillLaysOut) {
  // Neither stray byte is dropped or ends the text: 2 letters, 2 bad bytes and the exclamation
  // mark give 5 glyphs.
  EXPECT_EQ(Arrange("ok\xff\xfe!", {0, 0, 1000, 100}).glyphs.size(), 5u);
}

// Built on UiTest, not FontTest, so that it also runs on machines with no font installed.
TEST_F(UiTest, MissingFontIsReportedAndTextIsNotPlaced) {
  FontLibrary fonts("/nonexistent/font.ttf", "/nonexistent/bold.ttf");
  EXPECT_FALSE(fonts.available());
  EXPECT_TRUE(log.Contains("interface text is not drawn"));
  TextRun run;
  run.text = "hidden";
  EXPECT_TRUE(TextLayout::Arrange(fonts, {run}, TextLayoutSettings{}).glyphs.empty());
}

TEST_F(FontTest, WholeInterfaceIsOneBufferOfQuadsInDrawingOrder) {
  Build(runtime, R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [800, 800]},
        {"type": "Image", "cornerRadius": 40, "shadowSize": 20}]},
      {"name": "Title", "components": [{"type": "RectTransform", "sizeDelta": [800, 200]},
        {"type": "Text", "text": "Hi", "outlineWidth": 4}]},
      {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [600, 60]},
        {"type": "Slider", "value": 0.5}]},
      {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"},
        {"type": "Image"}]}]}]})");
  // The layout must be brought up to date before the list is built, because Build reads its
  // result.
  auto& ui = runtime.GetSystem<UiSystem>();
  ui.Layout();
  UiDrawList list;
  list.Build(ui.layout(), &fonts, glm::vec4(0.0f), runtime.screenSize());
  // Panel: shadow + face; title: 2 letters outlined + filled; bar: track + fill.
  EXPECT_EQ(list.quadCount(), 2u + 4u + 2u);
  // Two triangles of three indices for each quad: 8 quads give 48.
  EXPECT_EQ(list.indices().size(), list.quadCount() * 6);
  EXPECT_EQ(list.vertices().front().shape.w, static_cast<float>(UiQuadKind::RoundedRect));

  // Building again starts the list over, so the count goes from 8 to 9 and not to 17. The clear
  // fade of the first build added no quad.
  list.Build(ui.layout(), &fonts, glm::vec4(0, 0, 0, 0.5f), runtime.screenSize());
  EXPECT_EQ(list.quadCount(), 9u) << "the fade is one more quad, on top";
  EXPECT_FLOAT_EQ(list.vertices().back().color.a, 0.5f);
}

}  // namespace
}  // namespace engine::uitest
