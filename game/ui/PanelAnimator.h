#pragma once
// Slides a panel in (on screen) and out (off screen) along designer-drawn curves, in game
// time, and lands it exactly on the end position in the first frame after the move's end.
//
// An interface panel's position is its anchored position (x, y), which holds on any screen
// shape, with the Transform's local z; an object without a rectangle moves its Transform's
// local position. With centred anchors inside a centred parent the two are the same.
#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace game {

class PanelAnimator : public engine::Component {
  KESTREL_COMPONENT(PanelAnimator)
 public:
  enum class AnimState { none = 0, into = 1, outro = 2 };

  /// Normalised time (0..1) to blend factor (0 start, 1 end); values past 0..1 overshoot.
  engine::AnimationCurve inAnim;
  /// Seconds of game time; 0 or less lands the panel at once.
  float inAnimDuration = 0.0f;
  /// On screen.
  glm::vec3 inAnimEndPosition{0.0f};
  engine::AnimationCurve outAnim;
  float outAnimDuration = 0.0f;
  /// Off screen.
  glm::vec3 outAnimEndPosition{0.0f};
  /// Put the panel at the out end when the scene starts.
  bool startOffScreen = false;
  /// Put the panel at the out end and slide it in when the scene starts.
  bool AnimateInOnStart = false;

  /// Starts the in move from wherever the panel is now, also during a move.
  void StartAnimIn();
  /// Starts the out move from wherever the panel is now, also during a move.
  void StartAnimOut();

  AnimState animationState() const { return animState; }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<PanelAnimator>& t);

 private:
  void StartMove(AnimState move, float duration, const glm::vec3& end);
  void Step(const engine::AnimationCurve& curve, const glm::vec3& end);
  /// Scene time in game time: it stands still while the game is held.
  float Clock() const;
  /// The rectangle, also when a button starts a move before the start step took it.
  engine::RectTransform* Rect() const;
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& position);

  engine::Ref<engine::RectTransform> animObject;
  AnimState animState = AnimState::none;
  glm::vec3 animStartPosition{0.0f};
  float animationStartTime = 0.0f;
  float animationEndTime = 0.0f;
};

}  // namespace game
