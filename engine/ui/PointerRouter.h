#pragma once
// Turns the frame's mouse and touch state into presses, clicks and drags on controls.
//
// Fingers drive the interface while any touch is down (the first finger's mirror as the
// mouse pointer is then ignored); otherwise the mouse does. Every frame of a press that
// began on something that takes the pointer is marked consumed in the input state.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Button;
class InputState;
class ScrollView;
class Slider;
class UiLayout;

class PointerRouter {
 public:
  /// One frame. `blockAll`: a full-screen fade is running; presses are taken, not passed on.
  void Update(InputState& input, const UiLayout& layout, float dragThresholdPx, bool blockAll);
  /// Lets go of every press (the scene is being replaced).
  void Cancel();
  bool pressing() const { return !presses_.empty(); }

 private:
  struct Press {
    int id = -1;
    glm::vec2 start{0.0f};
    glm::vec2 last{0.0f};
    Ref<Button> button;
    Ref<Slider> slider;
    Ref<ScrollView> scroll;
    bool dragging = false;
    bool consumed = false;
  };
  struct Sample {
    int id;
    glm::vec2 position;
    bool began, ended, cancelled;
  };

  void Begin(const Sample& s, const UiLayout& layout, bool blockAll);
  void Move(Press& p, const Sample& s, const UiLayout& layout, float threshold);
  void End(Press& p, const Sample& s, const UiLayout& layout);
  static void SlideTo(Slider& slider, glm::vec2 screenPoint);
  static std::vector<Sample> Samples(const InputState& input);
  void Hover(const InputState& input, const UiLayout& layout);

  std::vector<Press> presses_;
  Ref<Button> hovered_;
  bool fingers_ = false;
};

}  // namespace engine
