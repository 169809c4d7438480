/*
 * Drives the keyboard focus of the interface through whole frames. A scene of buttons under two
 * focus groups is built, keys are pressed and released, and the tests read back the focused button
 * and one shared log. Clicks and cancel callbacks write to that log through UiProbe, while KeySeen
 * adds the keys that still reach game code, so one comparison shows who answered a key and in what
 * order. After changing the scene, the tests run a frame before they read the focus.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::uitest {
namespace {

/// Notes, in its per-frame step, the keys game code still sees pressed.
class KeySeen : public Component {
  KESTREL_COMPONENT(KeySeen)
 public:
  void OnUpdate() override {
    // A key the interface has taken leaves no entry here. Only these four are watched, so Left is
    // the one arrow that can appear in the log.
    for (Key k : {Key::Return, Key::Space, Key::Left, Key::Escape})
      if (runtime().input().GetKeyDown(k)) Calls().push_back("game:" + KeyName(k));
  }
  static void Describe(TypeBuilder<KeySeen>&) {}
};

// Writes one button as scene JSON whose click logs the button's own name. The result must start
// with a brace: Scene() cuts it off B's text with substr(1) and puts a new one with an id in
// front, as firstSelected refers to that id.
std::string ButtonJson(const char* name, int x, int y, bool interactable = true,
                       bool active = true) {
  return std::string(R"({"name": ")") + name + R"(", )" + (active ? "" : R"("active": false, )") +
         R"("components": [{"type": "RectTransform", "anchoredPosition": [)" + std::to_string(x) +
         ", " + std::to_string(y) +
         R"(], "sizeDelta": [200, 100]}, {"type": "Image", "cornerRadius": 20},
         {"type": "Button", "interactable": )" +
         (interactable ? "true" : "false") +
         R"(, "onClick": [{"target": {"ref": "log"}, "component": "UiProbe", "method": "Say",
          "argument": ")" +
         name + R"("}]}]})";
}

/// A heads-up display that only answers Escape, and over it a panel: a column A, B, C with
/// E beside B, a greyed G and a hidden H.
std::string Scene() {
  return R"({"objects": [
    {"id": "log", "name": "Log", "components": [{"type": "UiProbe"}, {"type": "KeySeen"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"},
      {"type": "FocusGroup", "navigation": false, "onCancel": [
        {"target": {"ref": "log"}, "component": "UiProbe", "method": "Say", "argument": "hud"}]}],
     "children": [)" +
         ButtonJson("Hud", -400, -800) + R"(,
      {"id": "panel", "name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [900, 900]},
        {"type": "FocusGroup", "firstSelected": {"ref": "b"}, "onCancel": [
          {"target": {"ref": "log"}, "component": "UiProbe", "method": "Say", "argument": "close"}]}],
       "children": [)" +
         ButtonJson("A", 0, 300) + "," + ButtonJson("G", 0, 150, false) + "," + R"({"id": "b", )" +
         ButtonJson("B", 0, 0).substr(1) + "," + ButtonJson("E", 300, 20) + "," +
         ButtonJson("H", 0, -150, true, false) + "," + ButtonJson("C", 0, -300) + R"(]}]}]})";
}

class KeyboardFocusTest : public UiTest {
 protected:
  void SetUp() override {
    Build(runtime, Scene());
    Frame();
  }
  const KeyboardFocus& keys() { return runtime.GetSystem<UiSystem>().keyboard(); }
  std::string Focused() {
    const Button* b = keys().focused();
    return b ? b->object().name() : "";
  }
  // Plays a whole keystroke over two frames, down and then up, so that the next call counts as a
  // new press. The modifier goes down before the key and comes up after it.
  void Press(Key key, Key with = Key::None) {
    pointer.Next([key, with](InputState& s) {
      if (with != Key::None) s.PressKey(with);
      s.PressKey(key);
    });
    Frame();
    pointer.Next([key, with](InputState& s) {
      s.ReleaseKey(key);
      if (with != Key::None) s.ReleaseKey(with);
    });
    Frame();
  }
};

TEST_F(KeyboardFocusTest, ReturnPressesTheFirstSelectedButtonBeforeAnyOtherKey) {
  EXPECT_EQ(Focused(), "B");
  EXPECT_EQ(keys().highlighted(), nullptr);  // no ring until the keyboard is used
  Press(Key::Return);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Log:B"}));
  EXPECT_NE(keys().highlighted(), nullptr);
}

TEST_F(KeyboardFocusTest, ArrowsMoveToTheNearestButtonThatWay) {
  Press(Key::Down);  // shows the ring where the focus is
  EXPECT_EQ(Focused(), "B");
  struct Case {
    Key key;
    const char* then;
  };
  // G is greyed and H hidden: both are passed over.
  for (const Case& c :
       {Case{Key::Down, "C"}, Case{Key::Down, "C"}, Case{Key::Up, "B"}, Case{Key::Up, "A"},
        Case{Key::Down, "B"}, Case{Key::Right, "E"}, Case{Key::Left, "B"}}) {
    // From B at y 0, Down skips H at -150 and lands on C at -300; the second Down finds nothing
    // lower and stays put instead of wrapping. Up from B skips G at 150 and reaches A at 300.
    // Right finds E at (300, 20) although it is not quite level with B.
    Press(c.key);
    EXPECT_EQ(Focused(), c.then) << KeyName(c.key);
  }
  EXPECT_TRUE(Calls().empty());  // moving presses nothing, and the game saw no arrow
}

TEST_F(KeyboardFocusTest, TabGoesThroughInDrawingOrderAndWraps) {
  // The first Tab only shows the ring on B. Drawing order without G and H is A, B, E, C, so the
  // next four give E, C, A by wrapping, and B. Hud, outside the panel's group, is not visited.
  Press(Key::Tab);
  for (const char* next : {"E", "C", "A", "B"}) {
    Press(Key::Tab);
    EXPECT_EQ(Focused(), next);
  }
  Press(Key::Tab, Key::LeftShift);
  EXPECT_EQ(Focused(), "A");
}

TEST_F(KeyboardFocusTest, EscapeAnswersTheTopmostGroupAndTheKeysItUsesAreTaken) {
  Press(Key::Escape);
  Press(Key::Space);
  // The cancel callback only logs, so the panel stays open and Space can still press B.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Log:close", "Log:B"}));
  Calls().clear();
  runtime.FindIncludingHidden("Panel")->SetActive(false);
  Frame();
  // The display left below moves nothing: Return and the arrows are the game's.
  Press(Key::Escape);
  Press(Key::Return);
  Press(Key::Left);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Log:hud", "game:Return", "game:Left"}));
  EXPECT_EQ(Focused(), "");
}

TEST_F(KeyboardFocusTest, SpaceStaysTheGamesWhenThePanelLeavesItAndAPointerPressHidesTheRing) {
  On<FocusGroup>(runtime, "Panel").spacePresses = false;
  Press(Key::Space);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"game:Space"}));
  Press(Key::Down);
  ASSERT_NE(keys().highlighted(), nullptr);
  Tap({20.0f, 940.0f});
  EXPECT_EQ(keys().highlighted(), nullptr);
  EXPECT_EQ(Focused(), "B");
}

TEST_F(KeyboardFocusTest, TheDefaultIsTakenUpWhenItAppearsUntilAKeyMovesTheFocus) {
  Object* b = runtime.FindIncludingHidden("B");
  b->SetActive(false);
  Frame();
  EXPECT_EQ(Focused(), "A");  // the first in drawing order stands in
  b->SetActive(true);
  Frame();
  EXPECT_EQ(Focused(), "B");
  // The first Down only shows the ring; the second moves from B to C.
  Press(Key::Down);
  Press(Key::Down);
  EXPECT_EQ(Focused(), "C");
  runtime.FindIncludingHidden("A")->SetActive(false);
  Frame();
  EXPECT_EQ(Focused(), "C");  // the player's choice stays
}

TEST_F(KeyboardFocusTest, TheRingIsDrawnUnderTheFocusedButton) {
  UiSystem& ui = runtime.GetSystem<UiSystem>();
  UiDrawList plain, ringed;
  // Both lists come from the same layout and differ only in the last argument, so the one extra
  // quad is the ring. The frame run in SetUp() gives focused() a button to dereference.
  plain.Build(ui.layout(), nullptr, glm::vec4(0.0f), runtime.screenSize());
  ringed.Build(ui.layout(), nullptr, glm::vec4(0.0f), runtime.screenSize(),
               &keys().focused()->object());
  EXPECT_EQ(ringed.quadCount(), plain.quadCount() + 1);
}

}  // namespace
}  // namespace engine::uitest
