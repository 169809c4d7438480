/*
 * Checks that recorded input can be written as text, read back and applied to a second InputState
 * with the same result. The live state writes its events to a journal while a frame is fed; each
 * one then goes through ToText, FromText and ApplyTo. Both states run BeginFrame, then events,
 * then UpdateAxes, and live on across frames, so a difference in held keys or touches can also
 * show later.
 */
#include "engine/input/InputEvent.h"

#include <gtest/gtest.h>

#include "engine/input/InputState.h"

namespace engine {
namespace {

// Feeds a frame the way a window would: keys, the mouse, two fingers.
void FeedFrame(InputState& state, int frame) {
  if (frame == 0) {
    state.PressKey(Key::Left);
    state.SetPointerPosition({10.5f, 20.25f});
    state.PressPointer();
    state.TouchDown(0, {100.0f, 200.0f});
    // One third has no exact decimal form, so the text must carry enough digits to give back the
    // same float.
    state.TouchDown(1, {1.0f / 3.0f, 959.9f});
  } else if (frame == 1) {
    state.ReleaseKey(Key::Left);
    state.PressKey(Key::F5);
    state.TouchMove(0, {130.0f, 190.0f});
    state.ReleasePointer();
  } else {
    state.TouchUp(0, {131.0f, 188.0f});
    state.TouchUp(1, {2.0f, 3.0f}, true);
  }
}

void ExpectSameState(const InputState& a, const InputState& b) {
  for (Key key : {Key::Left, Key::F5}) {
    EXPECT_EQ(a.GetKey(key), b.GetKey(key));
    EXPECT_EQ(a.GetKeyDown(key), b.GetKeyDown(key));
    EXPECT_EQ(a.GetKeyUp(key), b.GetKeyUp(key));
  }
  EXPECT_EQ(a.GetMouseButtonDown(0), b.GetMouseButtonDown(0));
  EXPECT_EQ(a.GetMouseButton(0), b.GetMouseButton(0));
  EXPECT_EQ(a.GetMouseButtonUp(0), b.GetMouseButtonUp(0));
  EXPECT_EQ(a.mousePosition(), b.mousePosition());
  // Stops this helper on a mismatch, because the loop below uses a's count to index b's touches.
  ASSERT_EQ(a.touchCount(), b.touchCount());
  for (int i = 0; i < a.touchCount(); ++i) {
    EXPECT_EQ(a.GetTouch(i).id, b.GetTouch(i).id);
    EXPECT_EQ(a.GetTouch(i).phase, b.GetTouch(i).phase);
    EXPECT_EQ(a.GetTouch(i).position, b.GetTouch(i).position);
    EXPECT_EQ(a.GetTouch(i).deltaPosition, b.GetTouch(i).deltaPosition);
  }
  EXPECT_EQ(a.GetAxis("Horizontal"), b.GetAxis("Horizontal"));
}

TEST(InputEventTest, AJournalOfFramesWrittenAsTextFeedsTheSameStateAgain) {
  InputState live;
  InputState replayed;
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    std::vector<InputEvent> journal;
    live.BeginFrame();
    live.SetJournal(&journal);
    FeedFrame(live, frame);
    // The journal lives for one pass of the loop but the state outlives it, so it is detached
    // before the vector goes.
    live.SetJournal(nullptr);
    live.UpdateAxes(1.0f / 60.0f);

    replayed.BeginFrame();
    for (const auto& event : journal) {
      std::string error;
      const auto back = InputEvent::FromText(event.ToText(), error);
      ASSERT_TRUE(back) << event.ToText() << ": " << error;
      EXPECT_EQ(*back, event);
      back->ApplyTo(replayed);
    }
    replayed.UpdateAxes(1.0f / 60.0f);
    ExpectSameState(live, replayed);
  }
}

// The first finger also acts as the pointer. Only the touch is recorded, since applying it again
// brings the pointer press with it; a separate pointer event would repeat the press.
TEST(InputEventTest, AFingerDoublingAsThePointerIsOneEventNotTwo) {
  InputState state;
  std::vector<InputEvent> journal;
  state.SetJournal(&journal);
  state.TouchDown(0, {5.0f, 6.0f});
  state.TouchUp(0, {5.0f, 6.0f});
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].ToText(), "touch-down 0 5 6");
  EXPECT_EQ(journal[1].ToText(), "touch-up 0 5 6");
}

TEST(InputEventTest, BadTextIsRefusedWithWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The cases cover unknown names, wrong value counts and bad values. 1e99 is an ordinary number
  // as text but lies beyond the range of a float, so it is refused like nan.
  const Case cases[] = {
      {"", "an empty input event"},
      {"key-press Left", "unknown input event \"key-press\""},
      {"key-down", "key-down takes 1 values"},
      {"key-down Sideways", "unknown key \"Sideways\""},
      {"pointer-move 1", "pointer-move takes 2 values"},
      {"pointer-down now", "pointer-down takes 0 values"},
      {"touch-down -1 0 0", "\"-1\" is not a finger id"},
      {"touch-down 0 nan 0", "positions are finite numbers"},
      {"touch-move 0 1e99 0", "positions are finite numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(InputEvent::FromText(c.text, error));
    // Only part of the message has to match, so it may say more than the case lists.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
