// A canvas marked underPopups (the advertising banner) sits over the canvases below it but
// under their open popups.
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/PopupOpener.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::uitest {
namespace {

// A game canvas with a control and a popup (and a sibling after it), a banner canvas over
// it and a top canvas over both.
std::string Scene(bool underPopups) {
  return R"({"objects": [
    {"name": "Game", "components": [{"type": "Canvas", "sortingOrder": 0}], "children": [
      {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button"}]},
      {"name": "Opener", "components": [{"type": "PopupOpener", "popup": {"ref": "popup"}}]},
      {"id": "popup", "name": "Popup", "active": false, "components": [
        {"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "Image"}], "children": [
        {"name": "PopupText", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "Later", "components": [{"type": "RectTransform"},
        {"type": "Image", "raycastTarget": false}]}]},
    {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 10}], "children": [
      {"name": "TopImage", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Bar", "components": [{"type": "Canvas", "sortingOrder": 5, "underPopups": )" +
         std::string(underPopups ? "true" : "false") + R"(}], "children": [
      {"name": "Banner", "components": [{"type": "RectTransform"},
        {"type": "Image", "raycastTarget": false}]}]}]})";
}

class UnderPopupsTest : public UiTest {
 protected:
  /// Names of the laid-out objects in drawing order; a backdrop shows as "(dim)".
  std::vector<std::string> DrawOrder() {
    UiSystem& ui = runtime.GetSystem<UiSystem>();
    ui.Layout();
    std::vector<std::string> names;
    for (const UiNode& node : ui.layout().nodes())
      names.push_back(node.kind == UiNode::Kind::Backdrop ? "(dim)" : node.object->name());
    return names;
  }
  void OpenPopup() { On<PopupOpener>(runtime, "Opener").OpenPopup(); }
};

TEST_F(UnderPopupsTest, AnOpenPopupIsLiftedOverTheBannerAndUnderHigherCanvases) {
  Build(runtime, Scene(true));
  Frame();
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Game", "Hud", "Opener", "Later", "Bar",
                                                   "Banner", "Top", "TopImage"}));
  OpenPopup();
  EXPECT_EQ(DrawOrder(),
            (std::vector<std::string>{"Game", "Hud", "Opener", "Later", "Bar", "Banner", "(dim)",
                                      "Popup", "PopupText", "Top", "TopImage"}));
  // The popup takes the pointer over the banner; a press beside it meets the backdrop.
  UiSystem& ui = runtime.GetSystem<UiSystem>();
  const glm::vec2 centre(270.0f, 480.0f);
  runtime.FindIncludingHidden("TopImage")->SetActive(false);
  EXPECT_EQ(ui.ObjectAt(centre)->name(), "Popup");
  std::string error;
  EXPECT_FALSE(UiSystem::Click(runtime, "Hud", error));
  EXPECT_NE(error.find("covered by 'Game/Popup'"), std::string::npos) << error;
}

TEST_F(UnderPopupsTest, WithoutTheMarkPopupsStayInTheirCanvas) {
  Build(runtime, Scene(false));
  Frame();
  OpenPopup();
  EXPECT_EQ(DrawOrder(),
            (std::vector<std::string>{"Game", "Hud", "Opener", "(dim)", "Popup", "PopupText",
                                      "Later", "Bar", "Banner", "Top", "TopImage"}));
}

TEST_F(UnderPopupsTest, AHiddenBannerCanvasLiftsNothing) {
  Build(runtime, Scene(true));
  runtime.FindIncludingHidden("Bar")->SetActive(false);
  Frame();
  OpenPopup();
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Game", "Hud", "Opener", "(dim)", "Popup",
                                                   "PopupText", "Later", "Top", "TopImage"}));
}

}  // namespace
}  // namespace engine::uitest
