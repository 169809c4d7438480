#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::uitest {
namespace {

/// A panel of three rows (60, 100 and 40 high) and a stretched background that keeps its
/// place; 10 between rows, 20 above and below.
constexpr const char* kColumn = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 999]},
      {"type": "VerticalLayout", "spacing": 10, "padding": 20}], "children": [
      {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
      {"name": "Title", "components": [{"type": "RectTransform", "anchoredPosition": [30, 0],
        "sizeDelta": [300, 60]}]},
      {"name": "Middle", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]}]},
      {"name": "Last", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1],
        "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [300, 40]}]}]}]}]})";

class VerticalLayoutTest : public UiTest {
 protected:
  void SetUp() override { Build(runtime, kColumn); }
  RectTransform& Rect(const char* name) { return On<RectTransform>(runtime, name); }
};

TEST_F(VerticalLayoutTest, HiddenChildrenLeaveNoGapAndThePanelFitsWhatIsShown) {
  struct Case {
    const char* hidden;
    float height, titleY, lastY;  // Last is anchored at the top with its pivot on top
  };
  // All shown: 20 + 60 + 10 + 100 + 10 + 40 + 20 = 260, the top edge at +130.
  for (const Case& c : {Case{"", 260, 80, -200}, Case{"Middle", 150, 25, -90}}) {
    for (const char* name : {"Title", "Middle", "Last"})
      runtime.FindIncludingHidden(name)->SetActive(std::string(name) != c.hidden);
    Frame();
    runtime.GetSystem<UiSystem>().Layout();
    EXPECT_FLOAT_EQ(Rect("Panel").sizeDelta.y, c.height) << c.hidden;
    EXPECT_FLOAT_EQ(Rect("Title").anchoredPosition.y, c.titleY) << c.hidden;
    EXPECT_FLOAT_EQ(Rect("Last").anchoredPosition.y, c.lastY) << c.hidden;
  }
  EXPECT_FLOAT_EQ(Rect("Title").anchoredPosition.x, 30.0f);  // x is the child's own
  EXPECT_FLOAT_EQ(Rect("Back").anchoredPosition.y, 0.0f);
}

}  // namespace
}  // namespace engine::uitest
