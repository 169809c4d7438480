#pragma once
// Marks a panel whose buttons the keyboard reaches. The topmost shown group on screen (the
// last in drawing order) takes the keys: arrows or Tab move the focus between its visible,
// interactable buttons, Return (and Space, unless the panel leaves Space to the game)
// presses the focused one, and Escape calls onCancel.
//
// A group without navigation only answers Escape: a running level's heads-up display, whose
// arrow keys belong to the runner.
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace engine {

class Button;

class FocusGroup : public Component {
  KESTREL_COMPONENT(FocusGroup)
 public:
  /// Arrows, Tab, Return and Space act on the group's buttons.
  bool navigation = true;
  /// Space presses the focused button as Return does.
  bool spacePresses = true;
  /// The button focused when the group comes on top; empty: the first in drawing order.
  ObjectRef firstSelected;
  /// Called by Escape (a close, a resume, a question before quitting).
  CallbackList onCancel;

  static void Describe(TypeBuilder<FocusGroup>& t);
};

}  // namespace engine
