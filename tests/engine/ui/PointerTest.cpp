/*
 * Checks how pointer and touch input reaches buttons, sliders and scroll views, from hit testing
 * to the callbacks that run. Each test builds a small scene or a bare component, feeds it presses,
 * moves and releases, and then compares component state, the log written by UiProbe and the flag
 * that tells game code the pointer is taken. A press belongs to the target it began on, and later
 * frames decide whether it becomes a click, a slider change or a drag. Positions are screen pixels
 * while scene sizes are canvas units, so the expected numbers halve the sizes in the JSON.
 */
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::uitest {
namespace {

// On the 540 x 960 screen a canvas unit is half a pixel; the screen centre is (270, 480).
constexpr glm::vec2 kCentre{270.0f, 480.0f};
constexpr glm::vec2 kOutside{20.0f, 20.0f};

/// Two overlapping buttons (Front drawn after Back), a plain panel over a corner of both,
/// and a canvas of higher sorting order that comes first in the file.
constexpr const char* kOverlap = R"({"objects": [
  {"id": "log", "name": "Log", "components": [{"type": "UiProbe"}]},
  {"name": "Overlay", "components": [{"type": "Canvas", "sortingOrder": 5}],
   "children": [{"name": "Badge", "components": [
     {"type": "RectTransform", "anchoredPosition": [300, 300], "sizeDelta": [100, 100]},
     {"type": "Image"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": {"ref": "log"}, "component": "UiProbe", "method": "Say", "argument": "back"}]}]},
    {"name": "Front", "components": [
      {"type": "RectTransform", "anchoredPosition": [110, 110], "sizeDelta": [200, 200]},
      {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": {"ref": "log"}, "component": "UiProbe", "method": "Say", "argument": "front"},
        {"target": {"ref": "log"}, "component": "UiProbe", "method": "Ping"}]}]},
    {"name": "Label", "components": [
      {"type": "RectTransform", "sizeDelta": [1000, 1000]}, {"type": "Text", "text": "hi"}]},
    {"name": "Glass", "components": [
      {"type": "RectTransform", "anchoredPosition": [-150, -150], "sizeDelta": [100, 100]},
      {"type": "Image", "color": [1, 1, 1, 0.2]}]}]}]})";

class PointerTest : public UiTest {
 protected:
  // No frame is run here. Tests that point at something run one first to get a layout, while a
  // test that only calls Click() on a button can do without.
  void SetUp() override { Build(runtime, kOverlap); }
  UiSystem& ui() { return runtime.GetSystem<UiSystem>(); }
  std::string TopAt(glm::vec2 p) {
    Object* o = ui().ObjectAt(p);
    return o ? o->name() : "";
  }
};

TEST_F(PointerTest, HitTestingTakesTheTopmostTarget) {
  Frame();
  // In pixels from the centre, on both axes, Back spans -100 to 100, Front 5 to 105, Glass -100 to
  // -50 and Badge 125 to 175. Label reaches 250 either way and is drawn after Front, so getting
  // Front here also shows that text is no target.
  EXPECT_EQ(TopAt(kCentre + glm::vec2(50, 50)), "Front");  // later sibling on top
  EXPECT_EQ(TopAt(kCentre + glm::vec2(-50, 50)), "Back");
  EXPECT_EQ(TopAt(kCentre + glm::vec2(-75, -75)), "Glass");  // a plain image blocks too
  EXPECT_EQ(TopAt(kCentre + glm::vec2(150, 150)), "Badge");  // higher sorting order
  EXPECT_EQ(TopAt(kOutside), "");                            // the label lets it through
}

TEST_F(PointerTest, ButtonClicksOnReleaseInsideAndConsumesThePress) {
  Frame();
  Down(kCentre + glm::vec2(50, 50));
  EXPECT_TRUE(runtime.input().pointerConsumed());
  EXPECT_TRUE(On<Button>(runtime, "Canvas/Front").pressed());
  EXPECT_TRUE(Calls().empty()) << "no click on press";
  // This move stays inside Front, so the release below still counts as a click.
  MoveTo(kCentre + glm::vec2(60, 50));
  EXPECT_TRUE(runtime.input().pointerConsumed()) << "every frame of the press";
  Up(kCentre + glm::vec2(60, 50));
  EXPECT_TRUE(runtime.input().pointerConsumed());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Log:front", "Log:Ping"}));
  EXPECT_FALSE(On<Button>(runtime, "Canvas/Front").pressed());
  Frame();
  EXPECT_FALSE(runtime.input().pointerConsumed());
}

TEST_F(PointerTest, ReleaseOutsideOrOnAnotherButtonDoesNotClick) {
  Frame();
  Down(kCentre + glm::vec2(50, 50));
  MoveTo(kOutside);
  EXPECT_FALSE(On<Button>(runtime, "Canvas/Front").pressed()) << "looks released off it";
  Up(kOutside);
  Down(kCentre + glm::vec2(50, 50));
  Up(kCentre + glm::vec2(-50, 50));  // over Back: it was not pressed there
  EXPECT_TRUE(Calls().empty());
}

TEST_F(PointerTest, PressOnEmptyScreenIsLeftToTheGame) {
  Frame();
  Down(kOutside);
  EXPECT_FALSE(runtime.input().pointerConsumed());
  Up(kOutside);
  EXPECT_FALSE(runtime.input().pointerConsumed());
}

TEST_F(PointerTest, ButtonThatIsNotInteractableBlocksButDoesNotClick) {
  On<Button>(runtime, "Canvas/Front").interactable = false;
  Frame();
  // Back lies under this point too, so an empty log shows that the press is neither answered by
  // Front nor passed down to Back.
  Tap(kCentre + glm::vec2(50, 50));
  EXPECT_TRUE(Calls().empty());
  Down(kCentre + glm::vec2(50, 50));
  EXPECT_TRUE(runtime.input().pointerConsumed());
  Up(kCentre + glm::vec2(50, 50));
  On<Button>(runtime, "Canvas/Front").Click();
  EXPECT_TRUE(Calls().empty()) << "code clicks obey interactable too";
}

TEST_F(PointerTest, FingersPressButtonsToo) {
  Frame();
  const glm::vec2 at = kCentre + glm::vec2(-50, 50);
  pointer.Next([at](InputState& s) { s.TouchDown(3, at); });
  Frame();
  EXPECT_TRUE(runtime.input().pointerConsumed());
  pointer.Next([at](InputState& s) { s.TouchUp(3, at); });
  Frame();
  EXPECT_EQ(Calls(), std::vector<std::string>{"Log:back"}) << "one click, not one per mirror";
}

TEST_F(PointerTest, CancelledTouchDoesNotClick) {
  Frame();
  const glm::vec2 at = kCentre + glm::vec2(-50, 50);
  pointer.Next([at](InputState& s) { s.TouchDown(1, at); });
  pointer.Next([at](InputState& s) { s.TouchUp(1, at, /*cancelled=*/true); });
  // The two queued steps, press and cancel, are played out over two frames.
  Frame(2);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(PointerTest, CodeListenersRunAfterTheSceneList) {
  auto& front = On<Button>(runtime, "Canvas/Front");
  // The id is kept because removal goes by it. Once the listener is gone, the two entries of the
  // scene list are what remains.
  const int id = front.AddClickListener([] { Calls().push_back("listener"); });
  front.Click();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Log:front", "Log:Ping", "listener"}));
  Calls().clear();
  front.RemoveClickListener(id);
  front.Click();
  EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(PointerTest, ScriptClickFindsTheButtonOrSaysWhyNot) {
  Frame();
  std::string error;
  EXPECT_TRUE(UiSystem::Click(runtime, "Canvas/Back", error)) << error;
  EXPECT_EQ(Calls(), std::vector<std::string>{"Log:back"});

  struct Case {
    const char* name;
    const char* says;
  };
  On<Button>(runtime, "Front").interactable = false;
  // Glass has no Button either, yet the message expected below is that it is hidden, so hiding has
  // to be tested before the kind of object.
  runtime.Find("Glass")->SetActive(false);
  for (const Case& c :
       {Case{"Nowhere", "no object 'Nowhere'"}, Case{"Glass", "'Glass' is hidden"},
        Case{"Label", "'Label' is not a button"}, Case{"Front", "'Front' is not interactable"}}) {
    // Cleared so that a message left by the previous round cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(UiSystem::Click(runtime, c.name, error)) << c.name;
    EXPECT_EQ(error, c.says);
  }
}

// Sliders ----------------------------------------------------------------------------------

TEST_F(UiTest, SliderKeepsItsValueInRange) {
  // The slider stands alone, without an object or a scene. Its default range is 0 to 1: -3 ends at
  // 0, 7 ends at 1, and a value that is not a number falls back to the minimum.
  Slider slider;
  struct Case {
    float set, expected;
  };
  for (const Case& c :
       {Case{0.25f, 0.25f}, Case{-3.0f, 0.0f}, Case{7.0f, 1.0f}, Case{std::nanf(""), 0.0f}}) {
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.value, c.expected) << c.set;
  }
  slider.minValue = 10.0f;
  slider.maxValue = 20.0f;
  slider.value = 25.0f;  // written directly, as a field
  // Writing the field goes past the clamping in SetValue(), so the range has to be applied on
  // reading as well: 25 in a range of 10 to 20 gives 1, not 1.5.
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 1.0f);
  slider.wholeNumbers = true;
  // 0.44 of the way from 10 to 20 is 14.4, which becomes 14 with whole numbers on.
  slider.SetNormalizedValue(0.44f);
  EXPECT_FLOAT_EQ(slider.value, 14.0f);
}

TEST_F(UiTest, DraggingAnInteractableSliderSetsItsValue) {
  Build(runtime, R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Bar", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 40]}, {"type": "Slider"}]}]}]})");
  Frame();
  auto& slider = On<Slider>(runtime, "Canvas/Bar");  // 200 px wide, from x = 170
  Down({220, 480});
  // 220 lies 50 px into a bar of 200 px, hence a quarter.
  EXPECT_FLOAT_EQ(slider.value, 0.25f);
  // This is past the right end at 370. The slider keeps following the pointer that pressed it,
  // even off the bar, and the value stops at the maximum.
  MoveTo({500, 480});
  EXPECT_FLOAT_EQ(slider.value, 1.0f);
  Up({500, 480});
  slider.interactable = false;
  // On an interactable slider this tap would bring the value back to 0.25.
  Tap({220, 480});
  EXPECT_FLOAT_EQ(slider.value, 1.0f);
}

// Scroll views -----------------------------------------------------------------------------

constexpr const char* kStrip = R"({"objects": [
  {"id": "log", "name": "Log", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "View", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 400]},
      {"type": "ScrollView", "content": {"ref": "strip"},
       "onBeginDrag": [{"target": {"ref": "log"}, "component": "UiProbe", "method": "BeginDrag"}],
       "onDrag": [{"target": {"ref": "log"}, "component": "UiProbe", "method": "Dragging"}],
       "onEndDrag": [{"target": {"ref": "log"}, "component": "UiProbe", "method": "EndDrag"}]}],
     "children": [{"id": "strip", "name": "Strip",
       "components": [{"type": "RectTransform", "sizeDelta": [3000, 400]}],
       "children": [{"name": "Level1", "components": [
         {"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image"},
         {"type": "Button", "onClick": [
           {"target": {"ref": "log"}, "component": "UiProbe", "method": "Ping"}]}]}]}]}]}]})";

TEST_F(UiTest, DragOnAScrollViewReportsBeginDragEndInOrderAndMovesTheStrip) {
  Build(runtime, kStrip);
  auto& view = On<ScrollView>(runtime, "Canvas/View");
  std::vector<std::string> seen;
  view.AddBeginDragListener([&](const PointerEvent&) { seen.push_back("begin"); });
  view.AddDragListener([&](const PointerEvent& e) {
    seen.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
  });
  view.AddEndDragListener([&](const PointerEvent&) { seen.push_back("end"); });
  Frame();

  Down(kCentre);  // on the button inside the strip
  EXPECT_TRUE(On<Button>(runtime, "Level1").pressed());
  MoveTo(kCentre + glm::vec2(3, 0));  // under the drag threshold: still a press
  EXPECT_TRUE(seen.empty());
  MoveTo(kCentre + glm::vec2(-40, 0));
  EXPECT_FALSE(On<Button>(runtime, "Level1").pressed()) << "the drag took the press";
  MoveTo(kCentre + glm::vec2(-60, 0));
  Up(kCentre + glm::vec2(-60, 0));

  // The first drag reports the whole way from the press point, -40, and not the -43 from the
  // previous position at +3. It comes from the same move as "begin". The release does not move the
  // pointer, so it adds only "end".
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "drag -40", "drag -20", "end"}));
  // These entries come from the callback lists in the scene. The button's own entry, "Log:Ping",
  // is missing because the drag ended its press.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"begin", "drag", "drag", "end"}))
      << "no click once dragged";
  // 60 px at half a pixel per unit.
  EXPECT_FLOAT_EQ(On<RectTransform>(runtime, "Strip").anchoredPosition.x, -120.0f);
  EXPECT_FALSE(view.dragging());
}

TEST_F(UiTest, ContentScrolledOutOfTheViewCannotBePressed) {
  Build(runtime, kStrip);
  // The view spans 200 px about the centre; the button now sits 200 px right of it.
  On<RectTransform>(runtime, "Strip").anchoredPosition.x = 400.0f;
  // The button is 300 units or 150 px wide, so it now spans x 395 to 545, while the view ends at
  // 370. No part of it is left inside the view.
  const glm::vec2 buttonCentre = kCentre + glm::vec2(200.0f, 0.0f);
  Frame();
  EXPECT_EQ(runtime.GetSystem<UiSystem>().ObjectAt(buttonCentre), nullptr);
  // Nothing moves here: the button is still outside the view, and with clipping off that alone no
  // longer keeps it from being hit.
  On<ScrollView>(runtime, "View").clip = false;
  Frame();
  Object* hit = runtime.GetSystem<UiSystem>().ObjectAt(buttonCentre);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name(), "Level1");
}

/// A canvas shown later, with one button over the screen's centre.
constexpr const char* kLateCanvas = R"({"objects": [
  {"id": "log", "name": "Log", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "active": false, "components": [{"type": "Canvas"}], "children": [
    {"name": "Button", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": {"ref": "log"}, "component": "UiProbe", "method": "Ping"}]}]}]}]})";

TEST_F(UiTest, WithoutACanvasTheInterfaceStillFollowsThePointer) {
  Build(runtime, kLateCanvas);
  Frame(3);  // nothing to lay out yet
  // A press begun before the canvas shows: the button that comes under it is neither
  // hovered nor clicked by it.
  Down(kCentre);
  // The canvas is shown after the press and before the next frame, so the button first comes under
  // the pointer while it is already down.
  runtime.FindIncludingHidden("Canvas")->SetActive(true);
  MoveTo(kCentre);
  Button& button = On<Button>(runtime, "Canvas/Button");
  EXPECT_FALSE(button.hovered());
  Up(kCentre);
  EXPECT_TRUE(Calls().empty());
  // Once let go, the pointer hovers it and a tap clicks it.
  MoveTo(kCentre);
  EXPECT_TRUE(button.hovered());
  Tap(kCentre);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Log:Ping"}));
}

TEST_F(UiTest, ACanvasShownAfterIdleFramesTakesTapsAtOnce) {
  Build(runtime, kLateCanvas);
  Frame(3);
  runtime.FindIncludingHidden("Canvas")->SetActive(true);
  // No frame is run between showing the canvas and this tap, so the press must find the button
  // without a layout frame to prepare for it.
  Tap(kCentre);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Log:Ping"}));
  // Hidden again and shown again: back from idle once more.
  runtime.FindIncludingHidden("Canvas")->SetActive(false);
  Frame(3);
  runtime.FindIncludingHidden("Canvas")->SetActive(true);
  Tap(kCentre);
  // The log was not cleared in between, so two entries mean one click for each time the canvas was
  // shown.
  EXPECT_EQ(Calls().size(), 2u);
}

}  // namespace
}  // namespace engine::uitest
