/*
 * Feeds pointer and touch events to a MobileInput component and checks the tap, swipe direction
 * and drag distance it reports. An input change is queued with input.Next, then a frame is stepped
 * so that the component reads it, and the assertions look at that frame's state. The order of
 * press, move and release matters, because a swipe is measured from where the press began.
 */
#include "game/runner/MobileInput.h"

#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

class MobileInputTest : public test::GameTest {
 protected:
  void SetUp() override {
    Build(R"([{"name": "Input", "components": [{"type": "MobileInput"}]}])");
    Step(1);
  }
  MobileInput& detector() { return Get<MobileInput>("Input"); }

  void PointerDown(glm::vec2 at) {
    input.Next([at](engine::InputState& s) {
      s.SetPointerPosition(at);
      s.PressPointer();
    });
    Step(1);
  }
  void PointerTo(glm::vec2 at) {
    input.Next([at](engine::InputState& s) { s.SetPointerPosition(at); });
    Step(1);
  }
  void PointerUp() {
    input.Next([](engine::InputState& s) { s.ReleasePointer(); });
    Step(1);
  }
  // Compared as a whole, so a wrong extra direction fails a check just as a missing one does.
  struct Flags {
    bool left, right, up, down;
    bool operator==(const Flags&) const = default;
  };
  Flags flags() {
    auto& d = detector();
    return {d.SwipeLeft(), d.SwipeRight(), d.SwipeUp(), d.SwipeDown()};
  }
};

TEST_F(MobileInputTest, IsTheInstanceOnceCreated) {
  EXPECT_EQ(MobileInput::Instance.get(), &detector());
}

// A swipe needs more than 10 pixels: a drag from y = 100 to 110 shows as a delta of 10, and 111
// gives the swipe. Larger y is up.
TEST_F(MobileInputTest, TenPixelsIsNoSwipeElevenIsOneUp) {
  PointerDown({100, 100});
  EXPECT_TRUE(detector().Tap());
  PointerTo({100, 110});
  EXPECT_EQ(flags(), (Flags{false, false, false, false}));
  EXPECT_FALSE(detector().Tap());
  EXPECT_EQ(detector().SwipeDelta(), glm::vec2(0, 10));
  PointerTo({100, 111});
  EXPECT_EQ(flags(), (Flags{false, false, true, false}));
  EXPECT_EQ(detector().SwipeDelta(), glm::vec2(0, 0));  // the press is used up
  // Holding on and dragging further gives nothing until a new press.
  PointerTo({100, 200});
  EXPECT_EQ(flags(), (Flags{false, false, false, false}));
  PointerTo({300, 200});
  EXPECT_EQ(flags(), (Flags{false, false, false, false}));
  PointerUp();
  PointerDown({100, 100});
  PointerTo({100, 130});
  EXPECT_TRUE(detector().SwipeUp());
}

TEST_F(MobileInputTest, DirectionsAndTheDiagonalCountsAsVertical) {
  struct Case {
    glm::vec2 to;
    Flags want;
  };
  // From (100, 100), the point (130, 95) is 30 across and 5 down, so it is a right swipe; (120,
  // 120) is 20 both ways, and the tie goes to up.
  for (const Case& c :
       {Case{{70, 100}, {true, false, false, false}}, Case{{130, 95}, {false, true, false, false}},
        Case{{105, 70}, {false, false, false, true}}, Case{{120, 120}, {false, false, true, false}},
        Case{{80, 80}, {false, false, false, true}}}) {
    PointerDown({100, 100});
    PointerTo(c.to);
    EXPECT_EQ(flags(), c.want) << c.to.x << "," << c.to.y;
    // The swipe has used up this press, so the next case needs a release and a new one.
    PointerUp();
  }
}

// The tap is still reported, but a start of (0, 0) records no drag; from another start, 50 pixels
// up would be a swipe.
TEST_F(MobileInputTest, APressAtTheOriginIsNeverTracked) {
  PointerDown({0, 0});
  EXPECT_TRUE(detector().Tap());
  PointerTo({0, 50});
  EXPECT_EQ(flags(), (Flags{false, false, false, false}));
  EXPECT_EQ(detector().SwipeDelta(), glm::vec2(0, 0));
}

TEST_F(MobileInputTest, ReleasingBeforeTheDeadZoneForgetsThePress) {
  PointerDown({100, 100});
  PointerTo({100, 108});
  PointerUp();
  // This is 40 pixels above the old start, so a press still remembered would show as a swipe up.
  PointerTo({100, 140});  // moved with the button up
  EXPECT_EQ(flags(), (Flags{false, false, false, false}));
}

TEST_F(MobileInputTest, FirstFingerSwipes) {
  input.Next([](engine::InputState& s) { s.TouchDown(1, {200, 300}); });
  Step(1);
  EXPECT_TRUE(detector().Tap());
  input.Next([](engine::InputState& s) {
    s.TouchMove(1, {200, 320});
    s.TouchDown(2, {50, 50});  // a second finger plays no part
  });
  Step(1);
  EXPECT_TRUE(detector().SwipeUp());
  input.Next([](engine::InputState& s) { s.TouchMove(1, {200, 400}); });
  Step(1);
  EXPECT_FALSE(detector().SwipeUp());
}

}  // namespace
}  // namespace game
