/*
 * Builds a window full of confetti emitters, each of which makes one piece when the scene is
 * built, and follows the pieces until they fall out at the bottom. The scene comes from a JSON
 * generator that some tests use as it is and one edits before building; the last test writes its
 * own to leave parts out. Checks compare a piece's own record with the scene object it drives,
 * since the two must agree. Tests that examine many random pieces seed the shared generator before
 * building, because the draws happen during the build.
 */
#include "game/ui/Window_Confetti.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using json = nlohmann::json;
using Piece = Window_Confetti::Confetti;

/// A 400 x 200 window filled by `count` emitters "E0", "E1"...; the hidden 20 x 10 template
/// comes after them in the scene.
std::string Shower(int count, const json& palette) {
  // Anchors from 0 to 1 with no extra size stretch each emitter over the whole window. That gives
  // the limits used below: x from -200 to 200, y from -100 to 100.
  json emitters = json::array();
  for (int i = 0; i < count; ++i)
    emitters.push_back({{"name", "E" + std::to_string(i)},
                        {"components",
                         {{{"type", "RectTransform"},
                           {"anchorMin", {0, 0}},
                           {"anchorMax", {1, 1}},
                           {"sizeDelta", {0, 0}}},
                          {{"type", "Window_Confetti"},
                           {"pfConfetti", {{"ref", "template"}}},
                           {"colorArray", palette}}}}});
  // Kept outside the emitters, so that an emitter's children are its copies alone and can be
  // counted.
  const json tmpl = {{"id", "template"},
                     {"name", "Template"},
                     {"active", false},
                     {"components",
                      {{{"type", "RectTransform"}, {"sizeDelta", {20, 10}}},
                       {{"type", "Image"}, {"color", {0.5, 0.5, 0.5, 1}}}}}};
  const json window = {{"name", "Window"},
                       {"components", {{{"type", "RectTransform"}, {"sizeDelta", {400, 200}}}}},
                       {"children", emitters}};
  // The order of the children matters: the stretched-piece test reaches the template as the
  // canvas's second child, and its rectangle as that child's first component.
  const json canvas = {
      {"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {window, tmpl}}};
  return json::array({canvas}).dump();
}

// Spelled out with json::array because a brace list holding a single element is ambiguous in
// nlohmann::json and may lose its outer list.
const json kRed = json::array({json::array({1, 0, 0, 1})});

class Window_ConfettiTest : public test::GameTest {
 protected:
  Window_Confetti& emitter(int i = 0) { return Get<Window_Confetti>("E" + std::to_string(i)); }
  // Throws once the piece has fallen out, so check pieces() first when it may be gone. A reference
  // kept from here must not be used after the piece's removal.
  Piece& piece(int i = 0) { return *emitter(i).pieces().at(0); }
};

TEST_F(Window_ConfettiTest, AnEmitterHoldsOnePieceFromItsCreationUntilItFallsOut) {
  Build(Shower(1, kRed));
  ASSERT_EQ(emitter().pieces().size(), 1u) << "made at creation, before any frame";
  ASSERT_EQ(Obj("E0").children().size(), 1u);
  engine::Object& copy = *Obj("E0").children()[0];
  EXPECT_TRUE(copy.activeSelf()) << "shown though its template is hidden";
  EXPECT_EQ(piece().anchoredPosition.y, 100.0f) << "on the top edge";
  EXPECT_EQ(piece().minimumY, -100.0f) << "the bottom edge";

  // The slowest piece needs 200 / 50 = 4 seconds to reach the bottom line, and these 300 frames
  // run past that.
  Step(60 * 5);  // 200 units at 50 units a second at the slowest
  EXPECT_TRUE(emitter().pieces().empty());
  EXPECT_TRUE(Obj("E0").children().empty()) << "its copy removed";
  Step(60);
  EXPECT_TRUE(emitter().pieces().empty()) << "no further pieces";
}

TEST_F(Window_ConfettiTest, APieceExactlyOnTheBottomLineStaysOneMoreFrame) {
  Build(Shower(1, kRed));
  // Overrides the random speed so that the piece lands on the line itself: 100 - 8 * 25 = -100,
  // with no rounding in any step.
  piece().moveAmount = {0.0f, -100.0f};  // 25 units a quarter-second frame
  Step(8, 0.25f);
  ASSERT_EQ(piece().anchoredPosition.y, -100.0f);
  EXPECT_EQ(piece().rectTransform->anchoredPosition.y, -100.0f);
  EXPECT_EQ(Obj("E0").children().size(), 1u);
  // The ninth frame takes it to -125, below the line, and only then are the piece and its copy
  // removed.
  Step(1, 0.25f);
  EXPECT_TRUE(emitter().pieces().empty());
  EXPECT_TRUE(Obj("E0").children().empty());
}

TEST_F(Window_ConfettiTest, EveryPieceTakesAColourOfThePalette) {
  const json three = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5}};
  for (const json& palette : {kRed, three}) {
    SCOPED_TRACE(palette.dump());
    engine::Random::Shared().Seed(11);
    // With three equally likely colours, 60 pieces miss one about once in ten billion runs, and
    // the fixed seed makes the outcome repeatable.
    Build(Shower(60, palette));
    // Tuples because a set needs an ordering, which glm::vec4 does not provide.
    std::set<std::tuple<float, float, float, float>> seen;
    for (int i = 0; i < 60; ++i) {
      const glm::vec4 c = piece(i).transform->GetComponent<engine::Image>()->color;
      seen.insert({c.r, c.g, c.b, c.a});
    }
    std::set<std::tuple<float, float, float, float>> expected;
    for (const json& c : palette)
      expected.insert({c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()});
    EXPECT_EQ(seen, expected) << "each colour, the last one too, and no other";
  }
}

TEST_F(Window_ConfettiTest, AHeldGameHoldsThePieces) {
  Build(Shower(1, kRed));
  // Lets the piece move and turn first, so that it is held in mid-fall and not at its starting
  // values.
  Step(10);
  runtime.SetTimeScale(0.0f);
  // Copies, not references: the piece's fields would otherwise be compared with themselves.
  const glm::vec2 at = piece().anchoredPosition;
  const glm::vec3 turned = piece().euler;
  const glm::quat rotation = piece().transform->transform().localRotation();
  Step(120);
  EXPECT_EQ(piece().anchoredPosition, at);
  EXPECT_EQ(piece().euler, turned);
  EXPECT_EQ(piece().rectTransform->anchoredPosition, at);
  EXPECT_EQ(piece().transform->transform().localRotation(), rotation);
}

TEST_F(Window_ConfettiTest, PlaceSizeSpinAndFallStayInTheirRanges) {
  engine::Random::Shared().Seed(5);
  constexpr int kCount = 100;
  Build(Shower(kCount, kRed));
  int clockwise = 0, anticlockwise = 0;
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    const Piece& p = piece(i);
    EXPECT_GE(p.anchoredPosition.x, -200.0f);
    EXPECT_LE(p.anchoredPosition.x, 200.0f);
    EXPECT_EQ(p.rectTransform->anchoredPosition, p.anchoredPosition);
    const glm::vec2 size = p.rectTransform->sizeDelta;
    // The template is 20 x 10, so widths run from 16 to 24, and heights follow from 8 to 12.
    EXPECT_GE(size.x, 20.0f * 0.8f);
    EXPECT_LE(size.x, 20.0f * 1.2f);
    EXPECT_FLOAT_EQ(size.y / 10.0f, size.x / 20.0f) << "one factor for both sides";
    EXPECT_EQ(p.euler.x, 0.0f);
    EXPECT_EQ(p.euler.y, 0.0f);
    EXPECT_GE(p.euler.z, 0.0f);
    EXPECT_LE(p.euler.z, 360.0f);
    EXPECT_GE(std::abs(p.eulerSpeed), 100.0f);
    EXPECT_LE(std::abs(p.eulerSpeed), 200.0f);
    (p.eulerSpeed < 0.0f ? anticlockwise : clockwise)++;
    EXPECT_EQ(p.moveAmount.x, 0.0f);
    EXPECT_GE(p.moveAmount.y, -150.0f);
    EXPECT_LE(p.moveAmount.y, -50.0f);
  }
  // An even split of 100 would be about 50 each; 20 leaves wide room for chance but still catches
  // a spin that favours one direction.
  EXPECT_GT(clockwise, 20);
  EXPECT_GT(anticlockwise, 20);

  // p refers to the live piece and changes with Step, which is why the old position and angle are
  // copied first.
  const Piece& p = piece(0);
  const glm::vec2 before = p.anchoredPosition;
  const float angle = p.euler.z;
  Step(1);
  EXPECT_FLOAT_EQ(p.anchoredPosition.y, before.y + p.moveAmount.y * test::kDt);
  EXPECT_EQ(p.anchoredPosition.x, before.x);
  EXPECT_FLOAT_EQ(p.euler.z, angle + p.eulerSpeed * test::kDt);
}

TEST_F(Window_ConfettiTest, APieceStretchedBetweenItsAnchorsIsResizedAsWhole) {
  // Anchored to a tenth of the window on one axis or both: 40 wide and 20 (or its own 10)
  // high in the 400 x 200 window.
  struct Case {
    const char* what;
    json anchorMin, anchorMax, sizeDelta;
    // The size at factor 1, by which the real size is divided to recover the factor.
    glm::vec2 plain;
  };
  const Case cases[] = {
      {"both sides", {0.45, 0.45}, {0.55, 0.55}, {0, 0}, {40, 20}},
      {"the width only", {0.45, 0.5}, {0.55, 0.5}, {0, 10}, {40, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Random::Shared().Seed(3);
    // Edited before Build, since the pieces are copied from the template during the build.
    json scene = json::parse(Shower(30, kRed));
    json& tmplRect = scene[0]["children"][1]["components"][0];
    tmplRect["anchorMin"] = c.anchorMin;
    tmplRect["anchorMax"] = c.anchorMax;
    tmplRect["sizeDelta"] = c.sizeDelta;
    Build(scene.dump());
    // Both start outside the 0.8 to 1.2 range, so the first piece replaces them.
    float smallest = 2.0f, largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
      // Uses the resulting size, not sizeDelta: on a stretched axis sizeDelta is 0 here, and
      // multiplying it by a factor would leave the piece unchanged.
      const glm::vec2 factor = piece(i).rectTransform->size() / c.plain;
      EXPECT_NEAR(factor.x, factor.y, 1e-5f) << "one factor for both sides";
      smallest = std::min(smallest, factor.x);
      largest = std::max(largest, factor.x);
    }
    EXPECT_GE(smallest, 0.8f - 1e-5f);
    EXPECT_LE(largest, 1.2f + 1e-5f);
    EXPECT_LT(smallest, 0.9f) << "sizes spread over the range";
    EXPECT_GT(largest, 1.1f);
  }
}

TEST_F(Window_ConfettiTest, ScenesMissingPartsMakeNoPieceOrAPlainOne) {
  struct Case {
    const char* what;
    const char* emitter;  // components of E0
    const char* tmpl;     // components of the template
    size_t pieces;
  };
  // In the first three cases no piece may be made, including when an emitter names itself as the
  // template. The last two still make one: without a palette it keeps the template's colour, and a
  // template with no components still gives a piece that falls.
  const Case cases[] = {
      {"no template", R"([{"type": "RectTransform"}, {"type": "Window_Confetti"}])",
       R"([{"type": "RectTransform"}])", 0},
      {"no rectangle of its own",
       R"([{"type": "Window_Confetti", "pfConfetti": {"ref": "template"}}])",
       R"([{"type": "RectTransform"}])", 0},
      {"itself as the template",
       R"([{"type": "RectTransform"}, {"type": "Window_Confetti", "pfConfetti": {"ref": "e0"}}])",
       R"([{"type": "RectTransform"}])", 0},
      {"an empty palette",
       R"([{"type": "RectTransform"}, {"type": "Window_Confetti", "pfConfetti": {"ref": "template"}}])",
       R"([{"type": "RectTransform"}, {"type": "Image", "color": [0.5, 0.5, 0.5, 1]}])", 1},
      {"a template without rectangle or image",
       R"([{"type": "RectTransform"}, {"type": "Window_Confetti", "pfConfetti": {"ref": "template"}, "colorArray": [[1, 0, 0, 1]]}])",
       "[]", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(std::string(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "e0", "name": "E0", "components": )") +
          c.emitter + R"(},
        {"id": "template", "name": "Template", "active": false, "components": )" +
          c.tmpl + "}]}]");
    ASSERT_EQ(emitter().pieces().size(), c.pieces);
    if (c.pieces == 0) continue;
    // Null in the last case, whose template has no image, so the colour is checked for the empty
    // palette alone.
    if (auto* image = piece().transform->GetComponent<engine::Image>()) {
      EXPECT_EQ(image->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)) << "the template's own";
    }
    // Even a piece made from incomplete parts must fall out and take its copy with it.
    Step(60 * 5);
    EXPECT_TRUE(emitter().pieces().empty());
    EXPECT_TRUE(Obj("E0").children().empty());
  }
}

}  // namespace
}  // namespace game
