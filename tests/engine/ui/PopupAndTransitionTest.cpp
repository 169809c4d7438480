/*
 * Covers two things that take over the screen for a while: the fade between scenes and popups that
 * open over a canvas. The transition tests start a fade, count frames at 60 a second and check the
 * covering colour against the active scene, which must change only once the cover is complete. The
 * popup tests open and close both kinds, one made from a prefab and one already in the scene, and
 * check the growing scale and what can still be pressed underneath. Failures are expected in the
 * log, with the screen left usable.
 */
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/PopupOpener.h"
#include "engine/ui/SceneTransition.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::uitest {
namespace {

constexpr glm::vec2 kCentre{270.0f, 480.0f};

// Scene transitions ---------------------------------------------------------------------------

TEST_F(UiTest, TransitionFadesOutThenLoadsItsSceneThenFadesIn) {
  ASSERT_TRUE(runtime.LoadSceneImmediately("Start"));
  std::string error;
  ASSERT_TRUE(UiSystem::Click(runtime, "Leave", error)) << error;
  // This reference is taken before the scene changes and read after it, so the UiSystem has to
  // live on across the load.
  auto& ui = runtime.GetSystem<UiSystem>();
  EXPECT_TRUE(ui.fading());

  Frame(15);  // a quarter second of the half-second fade
  EXPECT_EQ(runtime.activeScene().name(), "Start");
  const float halfway = ui.fadeColor().a;
  EXPECT_GT(halfway, 0.2f);
  EXPECT_LT(halfway, 0.8f);
  EXPECT_EQ(ui.fadeColor().r, 1.0f) << "the colour set on the transition";

  // The screen is going away: presses are taken, even on nothing.
  Down({20, 20});
  EXPECT_TRUE(runtime.input().pointerConsumed());
  Up({20, 20});

  // The 15 frames above plus one each for the press and the release. The limit of 40 below ends
  // the loop if the scene never changes.
  int frames = 17;
  while (runtime.activeScene().name() == "Start" && frames < 40) {
    Frame();
    ++frames;
  }
  EXPECT_NEAR(frames, 30, 1) << "half a second at 60 frames a second";
  EXPECT_EQ(runtime.activeScene().name(), "Next");
  EXPECT_NE(runtime.Find("Arrived"), nullptr);
  EXPECT_FLOAT_EQ(ui.fadeColor().a, 1.0f) << "the new scene's first frame is still covered";
  // Fading in takes another half second, about 30 frames; the rest is margin.
  Frame(35);
  EXPECT_FALSE(ui.fading());
  EXPECT_FLOAT_EQ(ui.fadeColor().a, 0.0f);
}

TEST_F(UiTest, TransitionToAnUnknownSceneStaysAndUncoversTheScreen) {
  ASSERT_TRUE(runtime.LoadSceneImmediately("Start"));
  On<SceneTransition>(runtime, "Broken").PerformTransition();
  // By the end of this half second the failed load must have been logged and the fade dropped, or
  // the screen would stay covered.
  Frame(30);
  EXPECT_EQ(runtime.activeScene().name(), "Start");
  EXPECT_TRUE(log.Contains("Nowhere"));
  EXPECT_FALSE(runtime.GetSystem<UiSystem>().fading());
}

TEST_F(UiTest, TransitionWithoutASceneSaysSo) {
  Build(runtime, R"({"objects": [{"name": "Exit", "components": [{"type": "SceneTransition"}]}]})");
  // No frame follows: the message is logged, and the fade not started, within this call.
  On<SceneTransition>(runtime, "Exit").PerformTransition();
  EXPECT_TRUE(log.Contains("SceneTransition on 'Exit': no scene set"));
  EXPECT_FALSE(runtime.GetSystem<UiSystem>().fading());
}

// Popups -------------------------------------------------------------------------------------

constexpr const char* kMenu = R"({"objects": [
  {"id": "log", "name": "Log", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Behind", "components": [
      {"type": "RectTransform", "sizeDelta": [600, 600]}, {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": {"ref": "log"}, "component": "UiProbe", "method": "Ping"}]}]},
    {"name": "Opener", "components": [
      {"type": "PopupOpener", "popupPrefab": "WinPopup"}]},
    {"name": "Locked", "components": [
      {"type": "PopupOpener", "popup": {"ref": "unlock"}, "duration": 0.2}]},
    {"id": "unlock", "name": "UnlockPopup", "active": false, "components": [
      {"type": "RectTransform", "sizeDelta": [700, 500]}, {"type": "Image"}]},
    {"name": "Empty", "components": [{"type": "PopupOpener"}]}]}]})";

TEST_F(UiTest, PrefabPopupOpensUnderTheCanvasScalesInAndBlocksWhatIsBelow) {
  Build(runtime, kMenu);
  Frame();
  On<PopupOpener>(runtime, "Opener").OpenPopup();
  Object* popup = runtime.Find("Canvas/WinPopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_LT(popup->transform().localScale().x, 1.0f);
  Frame(30);
  EXPECT_FLOAT_EQ(popup->transform().localScale().x, 1.0f);

  // The button behind shows around the popup, but the dimmed backdrop takes the tap.
  const glm::vec2 besideThePopup = kCentre + glm::vec2(0.0f, 140.0f);
  // 140 px above the centre is still on Behind, which is 600 units or 300 px high and so reaches
  // 150 px up.
  Tap(besideThePopup);
  EXPECT_TRUE(Calls().empty());
  std::string error;
  // A click from code respects the cover as well, and the error names what is in the way. Ok is
  // part of the popup, so it can be clicked.
  EXPECT_FALSE(UiSystem::Click(runtime, "Behind", error));
  EXPECT_EQ(error, "'Behind' is covered by 'Canvas/WinPopup'");
  EXPECT_TRUE(UiSystem::Click(runtime, "Canvas/WinPopup/Ok", error)) << error;

  On<PopupOpener>(runtime, "Opener").ClosePopup();
  Frame();
  EXPECT_EQ(runtime.Find("Canvas/WinPopup"), nullptr);
  Tap(besideThePopup);
  // One entry shows that the backdrop went away with the popup and that the earlier tap was lost,
  // not delivered late.
  EXPECT_EQ(Calls(), std::vector<std::string>{"Log:Ping"});
}

TEST_F(UiTest, ReferencedPopupIsShownAndHiddenAgain) {
  Build(runtime, kMenu);
  auto& opener = On<PopupOpener>(runtime, "Locked");
  opener.OpenPopup();
  Object* popup = runtime.Find("UnlockPopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(opener.openPopup(), popup);
  // The duration of 0.2 seconds is 12 frames, so 20 see the growth through.
  Frame(20);
  EXPECT_FLOAT_EQ(popup->transform().localScale().x, 1.0f);
  opener.ClosePopup();
  // This popup belongs to the scene, so closing hides it instead of removing it, and the same
  // pointer serves for the second opening.
  EXPECT_FALSE(popup->activeSelf());
  opener.OpenPopup();  // again: the same size to grow to
  Frame(20);
  EXPECT_FLOAT_EQ(popup->transform().localScale().x, 1.0f);
}

TEST_F(UiTest, PopupOpenerWithNothingToOpenSaysSo) {
  Build(runtime, kMenu);
  On<PopupOpener>(runtime, "Empty").OpenPopup();
  EXPECT_TRUE(log.Contains("PopupOpener on 'Empty': neither popupPrefab nor popup is set"));
  On<PopupOpener>(runtime, "Opener").popupPrefab = "NoSuchPopup";
  On<PopupOpener>(runtime, "Opener").OpenPopup();
  EXPECT_TRUE(log.Contains("NoSuchPopup"));
}

TEST_F(UiTest, OpenPopupAndPerformTransitionAreCallableFromCallbackLists) {
  Build(runtime, R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [
      {"id": "opener", "name": "Opener", "components": [
        {"type": "PopupOpener", "popupPrefab": "WinPopup"}]},
      {"name": "Open", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -700], "sizeDelta": [200, 100]},
        {"type": "Button", "onClick": [
          {"target": {"ref": "opener"}, "component": "PopupOpener", "method": "OpenPopup"}]}]}]}]})");
  Frame();
  std::string error;
  ASSERT_TRUE(UiSystem::Click(runtime, "Open", error)) << error;
  // Found without running a frame: the callback, looked up by component and method name, runs
  // inside Click().
  EXPECT_NE(runtime.Find("Canvas/WinPopup"), nullptr);
}

}  // namespace
}  // namespace engine::uitest
