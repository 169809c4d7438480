// Which interfaces hide the whole 3D view: only an opaque plain rectangle over all of the
// screen, or a fade at its darkest.
#include "engine/ui/UiCover.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::uitest {
namespace {

// Used both as the runtime's screen size and as the area to be covered, so the two agree.
constexpr glm::ivec2 kScreen{540, 960};

/// A canvas holding one image, placed and painted as the case says.
std::string OneImage(const std::string& rect, const std::string& image) {
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", )" +
         rect + R"(}, {"type": "Image", )" + image + R"(}]}]}]})";
}

// Anchors at opposite corners with no size difference make the panel exactly as large as its
// parent, the canvas.
constexpr const char* kStretched =
    R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])";

class UiCoverTest : public UiTest {
 protected:
  // Builds the scene, lays it out at the test's screen size and asks whether that layout hides the
  // view. The size has to be set before Layout, which places the panel by it. The default fade is
  // fully clear, so the answer then rests on the interface alone.
  bool Covers(const std::string& scene, glm::vec4 fade = glm::vec4(0.0f)) {
    Build(runtime, scene);
    runtime.SetScreenSize(kScreen);
    UiSystem& ui = runtime.GetSystem<UiSystem>();
    ui.Layout();
    return UiCover::CoversScreen(ui.layout(), fade, kScreen);
  }
};

TEST_F(UiCoverTest, OnlyAnOpaquePlainRectangleOverTheWholeScreenCovers) {
  struct Case {
    const char* what;
    std::string rect, image;
    bool covers;
  };
  // Most refused cases keep the stretched panel and spoil one property, so a wrong answer points
  // at the rule that broke. A gradient still covers because it leaves the colour opaque. A
  // sizeDelta of [0, -40] leaves the panel 40 units shorter than the canvas, enough to let the
  // view show.
  const Case cases[] = {
      {"the advertisement's screen", kStretched, R"("color": [0.04, 0.05, 0.08, 1])", true},
      {"shaded top to bottom", kStretched, R"("color": [0.2, 0.4, 0.8, 1], "gradient": 0.35)",
       true},
      {"larger than the screen", R"("sizeDelta": [4000, 4000])", R"("color": [1, 1, 1, 1])", true},
      {"see-through", kStretched, R"("color": [0, 0, 0, 0.9])", false},
      {"rounded corners", kStretched, R"("color": [0, 0, 0, 1], "cornerRadius": 24)", false},
      {"a circle", kStretched, R"("color": [0, 0, 0, 1], "texture": "circle")", false},
      {"partly filled", kStretched, R"("color": [0, 0, 0, 1], "fillAmount": 0.5)", false},
      {"a see-through border", kStretched,
       R"("color": [0, 0, 0, 1], "borderWidth": 8, "borderColor": [1, 1, 1, 0.5])", false},
      {"short of one edge", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, -40])",
       R"("color": [0, 0, 0, 1])", false},
      {"a popup card", R"("sizeDelta": [600, 400])", R"("color": [1, 1, 1, 1])", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Covers(OneImage(c.rect, c.image)), c.covers);
  }
}

TEST_F(UiCoverTest, AHiddenOrSwitchedOffImageCoversNothing) {
  const std::string scene = OneImage(kStretched, R"("color": [0, 0, 0, 1])");
  // Shows that the scene covers at first, so the refusals below can only come from switching
  // things off.
  ASSERT_TRUE(Covers(scene));
  Object& panel = *runtime.Find("Panel");
  panel.GetComponent<Image>()->SetEnabled(false);
  UiSystem& ui = runtime.GetSystem<UiSystem>();
  // CoversScreen judges the last layout, so each change needs a new Layout before asking again.
  ui.Layout();
  EXPECT_FALSE(UiCover::CoversScreen(ui.layout(), glm::vec4(0.0f), kScreen));
  // The image is enabled again so that the inactive object alone accounts for the next answer.
  panel.GetComponent<Image>()->SetEnabled(true);
  panel.SetActive(false);
  ui.Layout();
  EXPECT_FALSE(UiCover::CoversScreen(ui.layout(), glm::vec4(0.0f), kScreen));
}

// With no objects in the scene only the fade can cover, and an alpha of 0.99 is not rounded up to
// 1.
TEST_F(UiCoverTest, AFadeCoversOnlyAtItsDarkest) {
  const std::string none = R"({"objects": []})";
  EXPECT_TRUE(Covers(none, glm::vec4(0, 0, 0, 1)));
  EXPECT_FALSE(Covers(none, glm::vec4(0, 0, 0, 0.99f)));
}

}  // namespace
}  // namespace engine::uitest
