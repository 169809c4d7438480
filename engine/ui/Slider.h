#pragma once
// A value between minValue and maxValue shown as a rounded bar with a fill (a progress bar,
// or a draggable setting when interactable). The value read through normalizedValue() or
// set through SetValue is kept inside the range; the field itself may be written freely.
#include <functional>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Slider : public Component {
  KESTREL_COMPONENT(Slider)
 public:
  float value = 0.0f;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  /// Pressing or dragging on the bar sets the value.
  bool interactable = true;
  glm::vec4 backgroundColor{0.10f, 0.12f, 0.20f, 0.85f};
  glm::vec4 fillColor{0.30f, 0.85f, 0.45f, 1.0f};
  glm::vec4 handleColor{1.0f, 1.0f, 1.0f, 1.0f};
  bool showHandle = false;

  /// Clamps into the range (rounded for wholeNumbers) and tells the listeners of a change.
  void SetValue(float v);
  /// The value's place in the range, 0..1.
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  int AddValueListener(std::function<void(float)> listener);
  void RemoveValueListener(int id);

  static void Describe(TypeBuilder<Slider>& t);

 private:
  float Clamped(float v) const;
  std::vector<std::pair<int, std::function<void(float)>>> listeners_;
  int nextListener_ = 1;
};

}  // namespace engine
