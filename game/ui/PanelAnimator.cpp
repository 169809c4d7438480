/*
 * Moves a panel between two end positions with a small state machine. StartMove records the
 * starting place and a time window, OnUpdate picks the curve and end of the running move, and Step
 * blends until the window closes, then sets the state back to none. Reads and writes of the place
 * go through Position and SetPosition, which choose between the rectangle and the Transform.
 */
#include "game/ui/PanelAnimator.h"

#include "engine/core/Runtime.h"

namespace game {

void PanelAnimator::Describe(engine::TypeBuilder<PanelAnimator>& t) {
  t.Field("inAnim", &PanelAnimator::inAnim)
      .Field("inAnimDuration", &PanelAnimator::inAnimDuration)
      .Field("inAnimEndPosition", &PanelAnimator::inAnimEndPosition)
      .Field("outAnim", &PanelAnimator::outAnim)
      .Field("outAnimDuration", &PanelAnimator::outAnimDuration)
      .Field("outAnimEndPosition", &PanelAnimator::outAnimEndPosition)
      .Field("startOffScreen", &PanelAnimator::startOffScreen)
      .Field("AnimateInOnStart", &PanelAnimator::AnimateInOnStart);
  t.Method("StartAnimIn", &PanelAnimator::StartAnimIn)
      .Method("StartAnimOut", &PanelAnimator::StartAnimOut);
}

void PanelAnimator::OnCreate() {
  animState = AnimState::none;
}

void PanelAnimator::OnStart() {
  animObject = GetComponent<engine::RectTransform>();
  if (startOffScreen) SetPosition(outAnimEndPosition);
  if (AnimateInOnStart) {
    // Needed even when startOffScreen is false, because StartAnimIn begins from the panel's
    // present place.
    SetPosition(outAnimEndPosition);
    StartAnimIn();
  }
}

void PanelAnimator::StartAnimIn() {
  StartMove(AnimState::into, inAnimDuration, inAnimEndPosition);
}

void PanelAnimator::StartAnimOut() {
  StartMove(AnimState::outro, outAnimDuration, outAnimEndPosition);
}

void PanelAnimator::StartMove(AnimState move, float duration, const glm::vec3& end) {
  // Cleared first, so a move that lands at once also cancels one still running.
  animState = AnimState::none;
  // A move without length would divide by zero in its first step: it lands at once.
  if (!(duration > 0.0f)) {
    // A duration that is not a number fails the comparison too and ends here.
    SetPosition(end);
    return;
  }
  const float clock = Clock();
  animationStartTime = clock;
  animationEndTime = clock + duration;
  // Taken from the present place, so reversing halfway causes no jump.
  animStartPosition = Position();
  animState = move;
}

void PanelAnimator::OnUpdate() {
  if (animState == AnimState::outro)
    Step(outAnim, outAnimEndPosition);
  else if (animState == AnimState::into)
    Step(inAnim, inAnimEndPosition);
}

void PanelAnimator::Step(const engine::AnimationCurve& curve, const glm::vec3& end) {
  const float clock = Clock();
  const float span = animationEndTime - animationStartTime;
  // A duration too small to move a late clock reading gives a span of 0: land as well.
  if (animationEndTime >= clock && span > 0.0f) {
    // A move of 0.5 s begun at 2.0 has t = 0.5 at 2.25; if the curve gives 0.8 there, the panel
    // stands at 80% of the way.
    const float t = (clock - animationStartTime) / span;
    const float f = curve.Evaluate(t);
    SetPosition(animStartPosition + (end - animStartPosition) * f);
    return;
  }
  // Ends exactly on the target, whatever the curve's last value is.
  SetPosition(end);
  animState = AnimState::none;
}

float PanelAnimator::Clock() const {
  return static_cast<float>(runtime().time().timeSinceLevelLoad);
}

engine::RectTransform* PanelAnimator::Rect() const {
  if (engine::RectTransform* rect = animObject.get()) return rect;
  return GetComponent<engine::RectTransform>();
}

glm::vec3 PanelAnimator::Position() const {
  const glm::vec3 local = transform().localPosition();
  if (const engine::RectTransform* rect = Rect())
    return glm::vec3(rect->resolvedAnchoredPosition(), local.z);
  return local;
}

void PanelAnimator::SetPosition(const glm::vec3& position) {
  engine::RectTransform* rect = Rect();
  if (!rect) {
    transform().SetLocalPosition(position);
    return;
  }
  // A move of the local position since the last layout still counts; keep it out.
  const glm::vec2 pending = rect->resolvedAnchoredPosition() - rect->anchoredPosition;
  // With 130 resolved and 100 anchored, 30 is pending: a request for 50 stores 20, and 20 + 30
  // gives 50.
  rect->anchoredPosition = glm::vec2(position) - pending;
  const glm::vec3 local = transform().localPosition();
  if (local.z != position.z) transform().SetLocalPosition(glm::vec3(local.x, local.y, position.z));
}

}  // namespace game
