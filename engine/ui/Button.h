#pragma once
// A control that calls its onClick list (then its C++ listeners) when a press that began
// on it is released over it, as phone buttons do. Not interactable: greyed, no clicks.
//
// The pressed and disabled looks tint the button's whole subtree (its image and label);
// a pressed button also shrinks a little about its centre.
#include <functional>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace engine {

class Button : public Component {
  KESTREL_COMPONENT(Button)
 public:
  bool interactable = true;
  CallbackList onClick;
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  /// Pressed size as a fraction of the normal size.
  float pressedScale = 0.95f;

  /// Clicks as a finished tap would; nothing when not interactable.
  void Click();
  int AddClickListener(std::function<void()> listener);
  void RemoveClickListener(int id);

  /// Held down by a pointer that is still over it.
  bool pressed() const { return pressed_; }
  /// Drawn pressed: held, or clicked a moment ago.
  bool looksPressed() const { return pressed_ || flash_ > 0.0f; }
  void SetPressed(bool pressed) { pressed_ = pressed; }
  /// The mouse rests over it (desktop); drawn a little brighter.
  bool hovered() const { return hovered_; }
  void SetHovered(bool hovered) { hovered_ = hovered; }
  /// Lets a code click show the pressed look for a moment (real seconds).
  void AdvanceLook(float unscaledDt);

  static void Describe(TypeBuilder<Button>& t);

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextListener_ = 1;
  bool pressed_ = false;
  bool hovered_ = false;
  float flash_ = 0.0f;
};

}  // namespace engine
