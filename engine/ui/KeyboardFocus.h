#pragma once
// Keyboard focus on the interface: finds the topmost shown focus group each frame, moves the
// focus between its buttons with the arrows and Tab, presses with Return (and Space), and
// answers Escape with the group's onCancel. The keys it uses are taken from the frame's
// input, so game code that reads the same keys does not act on them twice.
//
// The focus ring shows once a key has been used and hides again at the next pointer press:
// a mouse or finger player never sees it.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Button;
class FocusGroup;
class InputState;
class UiLayout;
struct UiNode;

class KeyboardFocus {
 public:
  enum class Direction { Left, Right, Up, Down };

  /// One frame, after the pointer has been routed.
  void Update(InputState& input, const UiLayout& layout);
  /// Forgets the group and the focus (the scene is being replaced).
  void Cancel();

  /// The group that takes the keys now, or nullptr.
  FocusGroup* group() const { return group_.get(); }
  /// The button that Return would press now, or nullptr.
  Button* focused() const { return focused_.get(); }
  /// The button drawn with the focus ring, or nullptr.
  Button* highlighted() const { return ringShown_ ? focused_.get() : nullptr; }

 private:
  struct Candidate {
    Button* button;
    glm::vec2 center;  // screen pixels
  };

  static const UiNode* TopGroupNode(const UiLayout& layout);
  static std::vector<Candidate> Candidates(const UiLayout& layout, const UiNode& groupNode);
  static Button* Toward(const std::vector<Candidate>& all, const Candidate& from, Direction d);
  void Navigate(InputState& input, const std::vector<Candidate>& all);

  Ref<FocusGroup> group_;
  Ref<Button> focused_;
  bool ringShown_ = false;
  bool moved_ = false;  // a key has moved the focus since the group came on top
};

}  // namespace engine
