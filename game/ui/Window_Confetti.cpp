/*
 * Drops a piece copied from a template down the window and removes it under the bottom edge. On
 * creation the emitter reads its own rectangle, picks a start and a colour, and passes them to a
 * piece that copies the template under the emitter's object. Later updates step the pieces through
 * a snapshot of the owning list, and a piece that reports it is done is erased. The piece holds
 * the motion state and writes it to its copy, so a position set on the copy elsewhere is
 * overwritten at the next step.
 */
#include "game/ui/Window_Confetti.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"

namespace game {

void Window_Confetti::Describe(engine::TypeBuilder<Window_Confetti>& t) {
  t.Field("pfConfetti", &Window_Confetti::pfConfetti)
      .Field("colorArray", &Window_Confetti::colorArray);
}

void Window_Confetti::OnCreate() {
  confettiList.clear();
  SpawnConfetti();
}

void Window_Confetti::SpawnConfetti() {
  const engine::Object* original = pfConfetti.get();
  const auto* rect = GetComponent<engine::RectTransform>();
  if (!original || !rect) return;
  // A template that carries an emitter would have each copy spawn another, without end.
  if (original->GetComponentInChildren<Window_Confetti>(/*includeHidden=*/true)) return;

  const glm::vec2 size = rect->size();
  engine::Random& random = engine::Random::Shared();
  const glm::vec2 start(random.Range(size.x * -0.5f, size.x * 0.5f), size.y * 0.5f);
  const int pick = random.Range(0, static_cast<int>(colorArray.size()));
  // An empty palette leaves the template's own colour.
  glm::vec4 color(1.0f);
  // With three colours, picks 0 to 2 index the palette. With none, no pick from 0 up passes this
  // test, and a template without an Image leaves white.
  if (pick < static_cast<int>(colorArray.size()))
    color = colorArray[static_cast<size_t>(pick)];
  else if (const auto* image = original->GetComponent<engine::Image>())
    color = image->color;
  confettiList.push_back(
      std::make_unique<Confetti>(*original, object(), start, color, size.y * -0.5f));
}

void Window_Confetti::OnUpdate() {
  snapshot_.clear();
  for (const auto& piece : confettiList) snapshot_.push_back(piece.get());
  // Erasing while walking confettiList itself would invalidate the loop. The raw pointers hold
  // because the erased piece is the one just stepped.
  for (Confetti* piece : snapshot_) {
    if (!piece->Step()) continue;
    std::erase_if(confettiList, [piece](const auto& p) { return p.get() == piece; });
  }
}

Window_Confetti::Confetti::Confetti(const engine::Object& original, engine::Object& container,
                                    glm::vec2 start, glm::vec4 color, float lowest)
    : anchoredPosition(start), minimumY(lowest) {
  engine::Object& copy = container.runtime().Instantiate(original, &container);
  transform = &copy;
  rectTransform = copy.GetComponent<engine::RectTransform>();
  engine::Random& random = engine::Random::Shared();
  const float scale = random.Range(0.8f, 1.2f);
  if (engine::RectTransform* rect = rectTransform.get()) {
    rect->anchoredPosition = anchoredPosition;
    // A side stretched between its anchors takes its span from the window, not from
    // sizeDelta: there the whole size is scaled by growing sizeDelta.
    const glm::vec2 size = rect->size();
    // Example for a stretched side: sizeDelta -20 in a span of 200 gives 180; scale 1.2 adds 36,
    // so sizeDelta is 16 and the side 216.
    for (int axis = 0; axis < 2; ++axis) {
      if (rect->anchorMin[axis] == rect->anchorMax[axis])
        rect->sizeDelta[axis] *= scale;
      else
        rect->sizeDelta[axis] += (scale - 1.0f) * size[axis];
    }
  }
  euler = glm::vec3(0.0f, 0.0f, random.Range(0.0f, 360.0f));
  eulerSpeed = random.Range(100.0f, 200.0f);
  if (random.Range(0, 2) == 1) eulerSpeed = -eulerSpeed;
  copy.transform().SetLocalEulerAngles(euler);
  moveAmount = glm::vec2(0.0f, random.Range(-150.0f, -50.0f));
  if (auto* image = copy.GetComponent<engine::Image>()) image->color = color;
  // A template kept hidden in the scene would give hidden pieces.
  copy.SetActive(true);
}

bool Window_Confetti::Confetti::Step() {
  engine::Object* copy = transform.get();
  if (!copy || copy->destroyed()) return true;
  const float dt = copy->runtime().time().deltaTime;
  anchoredPosition += moveAmount * dt;
  if (engine::RectTransform* rect = rectTransform.get()) rect->anchoredPosition = anchoredPosition;
  euler.z += eulerSpeed * dt;
  copy->transform().SetLocalEulerAngles(euler);
  // In a window 400 high a piece goes from 200 to below -200, about four seconds at -100 per
  // second.
  if (anchoredPosition.y < minimumY) {
    copy->runtime().Destroy(*copy);
    return true;
  }
  return false;
}

}  // namespace game
