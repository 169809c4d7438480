// The level map of the shipped menu, dragged with a finger: while the finger is down the strip
// stays where it is put, and once it lets go the card nearest the centre marker comes to rest
// on it, for every card of the strip.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiPlacement.h"
#include "game/ui/ScrollController.h"
#include "tests/game/GameTestHarness.h"

namespace kestrel::content {
namespace {

constexpr int kCards = 10;  // nine levels and the "more levels soon" card

class MenuCarouselTest : public game::test::GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.LoadSceneImmediately("Main Menu")) << runtime.lastLoadError();
    StepSeconds(2.0f);
  }
  float ScreenX(const char* name) {
    return engine::Canvas::PlacementOf(Obj(name)).ToScreen(glm::vec2(0.0f)).x;
  }
  float StripX() { return Get<engine::RectTransform>("LevelStrip").anchoredPosition.x; }
  /// Card k's name in the strip.
  static std::string Card(int k) {
    return k < 9 ? "Level" + std::to_string(k + 1) + "Card" : "ComingSoonCard";
  }
  void Pointer(glm::vec2 at, int press) {  // press: 1 down, 0 held, -1 up
    input.Next([at, press](engine::InputState& s) {
      s.SetPointerPosition(at);
      if (press > 0) s.PressPointer();
      if (press < 0) s.ReleasePointer();
    });
    Step();
  }
  /// A finger drags the strip by `pixels` (negative: to the left) and rests before letting go.
  void Drag(float pixels) {
    const glm::vec4 view = engine::Canvas::PlacementOf(Obj("LevelMap")).ScreenBounds();
    const float y = (view.y + view.w) * 0.5f;
    const float from = ScreenX("MapCenter") - pixels * 0.5f;
    Pointer({from, y}, 1);
    constexpr int kMoves = 12;
    for (int i = 1; i <= kMoves; ++i) Pointer({from + pixels * i / kMoves, y}, 0);
    const float held = StripX();
    for (int i = 0; i < 10; ++i) Pointer({from + pixels, y}, 0);
    EXPECT_EQ(StripX(), held) << "the strip stays under the resting finger";
    Pointer({from + pixels, y}, -1);
    StepSeconds(2.0f);
  }
};

TEST_F(MenuCarouselTest, EveryCardComesToRestOnTheMarkerWhenTheFingerLetsGo) {
  const auto& carousel = Get<game::ScrollController>("LevelMap");
  ASSERT_EQ(carousel.btn.size(), static_cast<size_t>(kCards));
  const float spacing = ScreenX("Level2Card") - ScreenX("Level1Card");
  ASSERT_GT(spacing, 0.0f);
  EXPECT_NEAR(ScreenX("Level1Card"), ScreenX("MapCenter"), 0.5f) << "the first card at rest";

  for (int k = 1; k < kCards; ++k) {
    SCOPED_TRACE(Card(k));
    Drag(-0.7f * spacing);  // past half way to the next card
    EXPECT_EQ(carousel.nearestButton(), k);
    EXPECT_NEAR(ScreenX(Card(k).c_str()), ScreenX("MapCenter"), 0.5f);
  }
  Drag(0.3f * spacing);  // short of half way back: the last card again
  EXPECT_EQ(carousel.nearestButton(), kCards - 1);
  EXPECT_NEAR(ScreenX(Card(kCards - 1).c_str()), ScreenX("MapCenter"), 0.5f);
}

}  // namespace
}  // namespace kestrel::content
