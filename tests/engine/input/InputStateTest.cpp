// A frame's input: presses and releases last one frame, held keys and the pointer stay, the
// axes ease toward what is held and come to rest, whichever frames had no input at all.
#include <gtest/gtest.h>

#include "engine/input/InputState.h"

namespace engine {
namespace {

constexpr float kDt = 0.1f;

/// One frame as the input system runs it: cleared, then the events, then the axes.
template <typename Events>
void Frame(InputState& input, Events&& events) {
  input.BeginFrame();
  events();
  input.UpdateAxes(kDt);
}
void Frame(InputState& input) {
  Frame(input, [] {});
}

TEST(InputStateTest, PressesAndReleasesLastOneFrameThroughQuietFrames) {
  InputState input;
  Frame(input, [&] {
    input.PressKey(Key::Space);
    input.PressPointer();
    input.SetPointerConsumed(true);
  });
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.pointerConsumed());
  Frame(input);
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.pointerConsumed());
  Frame(input, [&] {
    input.ReleaseKey(Key::Space);
    input.ReleasePointer();
  });
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  Frame(input);
  EXPECT_FALSE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.anyKeyDown());
}

TEST(InputStateTest, AxesEaseWhileHeldAndComeBackToRestAfterRelease) {
  InputState input;
  Frame(input, [&] { input.PressKey(Key::Right); });
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.3f);
  for (int i = 0; i < 5; ++i) Frame(input);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);  // held through quiet frames
  Frame(input, [&] {
    input.ReleaseKey(Key::Right);
    input.PressKey(Key::Left);  // reversing snaps through zero
  });
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.3f);
  Frame(input, [&] { input.ReleaseKey(Key::Left); });
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
  for (int i = 0; i < 3; ++i) Frame(input);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
  // Two keys of one side: letting go of one keeps the other's pull.
  Frame(input, [&] {
    input.PressKey(Key::Up);
    input.PressKey(Key::W);
  });
  Frame(input, [&] { input.ReleaseKey(Key::W); });
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.6f);
}

TEST(InputStateTest, AnEndedTouchIsReportedOneFrameThenDropped) {
  InputState input;
  Frame(input, [&] { input.TouchDown(1, {10.0f, 20.0f}); });
  Frame(input, [&] { input.TouchUp(1, {12.0f, 20.0f}, false); });
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  Frame(input);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetMouseButtonUp(0));
}

}  // namespace
}  // namespace engine
