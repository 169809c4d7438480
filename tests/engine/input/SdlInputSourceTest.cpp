/*
 * Checks how SDL events become the engine's input. Each test hands events to HandleEvent and then
 * calls Frame, whose Poll brings the InputState up to date and lists focus changes. Positions are
 * turned from SDL's downward y into an upward one on a 540 x 960 screen. Events made by hand
 * replace a real window, so the order of calls in a test is the order in which the player acts.
 */
#include "engine/input/SdlInputSource.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "tests/support/EngineContent.h"

namespace engine {
namespace {

// No window: the screen is the runtime's 540 x 960, events are fed by hand.
class SdlInputSourceTest : public ::testing::Test {
 protected:
  SdlInputSourceTest() : source(runtime, nullptr) {}

  // BeginFrame must come before Poll, as it ends the last frame's presses and releases. The focus
  // list is emptied here too, so it holds only the changes of this frame.
  void Frame() {
    state.BeginFrame();
    focus.clear();
    source.Poll(state, focus);
  }
  void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    source.HandleEvent(e);
  }
  // SDL_Event is a union, so motion and button events must fill their own member. `which` names
  // the device: 0 stands for a real mouse here, SDL_TOUCH_MOUSEID for one SDL makes up from a
  // touch.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    source.HandleEvent(e);
  }
  // Finger positions are fractions of the window from 0 to 1, unlike the mouse's pixels.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    source.HandleEvent(e);
  }
  void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    source.HandleEvent(e);
  }

  Runtime runtime{kestrel::test::EngineContentConfig()};
  // Declared after the runtime because it is built from it; members are initialised in the order
  // of declaration.
  SdlInputSource source;
  InputState state;
  std::vector<bool> focus;
};

TEST_F(SdlInputSourceTest, KeysMapToTheGamesNames) {
  struct Case {
    SDL_Keycode sdl;
    // Qualified because the fixture's Key method hides the type's plain name. Key::Left still
    // works, since a lookup before :: skips functions.
    engine::Key key;
  };
  const Case cases[] = {{SDLK_LEFT, Key::Left},
                        {SDLK_RIGHT, Key::Right},
                        {SDLK_UP, Key::Up},
                        {SDLK_DOWN, Key::Down},
                        {SDLK_SPACE, Key::Space},
                        {SDLK_RETURN, Key::Return},
                        {SDLK_KP_ENTER, Key::Return},
                        {SDLK_ESCAPE, Key::Escape},
                        {SDLK_a, Key::A},
                        {SDLK_z, Key::Z},
                        {SDLK_0, Key::Alpha0},
                        {SDLK_9, Key::Alpha9},
                        {SDLK_F1, Key::F1},
                        {SDLK_F12, Key::F12},
                        {SDLK_LSHIFT, Key::LeftShift}};
  for (const auto& c : cases) EXPECT_EQ(SdlInputSource::MapKey(c.sdl), c.key) << c.sdl;
  // A key without a counterpart gives an empty result.
  EXPECT_FALSE(SdlInputSource::MapKey(SDLK_F13));
  EXPECT_FALSE(SdlInputSource::MapKey(SDLK_PRINTSCREEN));
}

TEST_F(SdlInputSourceTest, KeyDownHeldAndUp) {
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Frame();
  EXPECT_TRUE(state.GetKeyDown(Key::Space));
  Key(SDL_KEYDOWN, SDLK_SPACE, /*repeat=*/true);  // auto-repeat is not a new press
  Frame();
  EXPECT_FALSE(state.GetKeyDown(Key::Space));
  EXPECT_TRUE(state.GetKey(Key::Space));
  Key(SDL_KEYUP, SDLK_SPACE);
  Frame();
  EXPECT_TRUE(state.GetKeyUp(Key::Space));
  EXPECT_FALSE(state.GetKey(Key::Space));
}

TEST_F(SdlInputSourceTest, TheMouseIsThePointerWithYUp) {
  Mouse(SDL_MOUSEMOTION, 100, 60);
  Frame();
  // y is counted from the bottom: 960 - 60 = 900.
  EXPECT_EQ(state.mousePosition(), glm::vec2(100, 900));
  Mouse(SDL_MOUSEBUTTONDOWN, 120, 0);
  Frame();
  EXPECT_TRUE(state.GetMouseButtonDown(0));
  // The button event carries its own position, so the pointer moves without a motion event: 960 -
  // 0 = 960.
  EXPECT_EQ(state.mousePosition(), glm::vec2(120, 960));
  EXPECT_EQ(state.touchCount(), 0);  // a mouse is never a touch
  Mouse(SDL_MOUSEBUTTONUP, 120, 0);
  Frame();
  EXPECT_TRUE(state.GetMouseButtonUp(0));
}

TEST_F(SdlInputSourceTest, FingersAreTouchesAndTheFirstIsThePointer) {
  Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
  // The mouse SDL makes up for the same finger is not a second pointer.
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
  Frame();
  ASSERT_EQ(state.touchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Began);
  // Ids are small numbers handed out by the source, not SDL's own 77.
  EXPECT_EQ(state.GetTouch(0).id, 0);
  // 0.5 * 540 = 270, and (1 - 0.25) * 960 = 720.
  EXPECT_EQ(state.GetTouch(0).position, glm::vec2(270, 720));
  EXPECT_TRUE(state.GetMouseButtonDown(0));
  EXPECT_EQ(state.mousePosition(), glm::vec2(270, 720));

  Finger(SDL_FINGERDOWN, 91, 0.1f, 0.9f);
  Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);
  Frame();
  ASSERT_EQ(state.touchCount(), 2);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Moved);
  // Moving down the screen from 0.25 to 0.5 lowers y from 720 to 480, so the delta is negative.
  EXPECT_EQ(state.GetTouch(0).deltaPosition, glm::vec2(0, -240));
  EXPECT_EQ(state.GetTouch(1).id, 1);
  EXPECT_EQ(state.mousePosition(), glm::vec2(270, 480));

  Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
  Frame();
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(state.GetMouseButtonUp(0));
  Finger(SDL_FINGERDOWN, 55, 0.2f, 0.2f);  // the freed id comes back first
  Frame();
  // Finger 91 still holds id 1, so the new finger gets 0, the lowest free one. It is looked up as
  // the last touch in the list, because the order does not follow the ids.
  EXPECT_EQ(state.GetTouch(state.touchCount() - 1).id, 0);
}

TEST_F(SdlInputSourceTest, LosingFocusLetsGoOfEverything) {
  Key(SDL_KEYDOWN, SDLK_LEFT);
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
  Frame();
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  // The flag changes as soon as the event is handled; the releases and the focus entry reach the
  // test with the next Frame.
  EXPECT_FALSE(source.windowFocused());
  Frame();
  // true reports that focus was lost, false that it came back.
  EXPECT_EQ(focus, std::vector<bool>{true});
  EXPECT_TRUE(state.GetKeyUp(Key::Left));
  EXPECT_FALSE(state.GetMouseButton(0));
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  EXPECT_EQ(focus, std::vector<bool>{false});
  EXPECT_TRUE(source.windowFocused());
}

TEST_F(SdlInputSourceTest, AScriptedRunIgnoresThePlayerButNotTheWindow) {
  // Must come before the events. It holds back keys and fingers, while focus changes and the
  // request to quit still get through.
  source.SetForwardInput(false);
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  source.HandleEvent(quit);
  Frame();
  EXPECT_FALSE(state.GetKey(Key::Space));
  EXPECT_EQ(state.touchCount(), 0);
  EXPECT_EQ(focus, std::vector<bool>{true});
  EXPECT_TRUE(source.quitRequested());
}

}  // namespace
}  // namespace engine
