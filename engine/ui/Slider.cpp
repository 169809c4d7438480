/*
 * Holds a number within a range and reports its changes. Both setters pass through Clamped and
 * call the listeners only when the stored value differs. Reading the fraction clamps again,
 * because the field may have been written directly.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SafeCall.h"

namespace engine {

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Field("value", &Slider::value)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("interactable", &Slider::interactable)
      .Field("backgroundColor", &Slider::backgroundColor)
      .Field("fillColor", &Slider::fillColor)
      .Field("handleColor", &Slider::handleColor)
      .Field("showHandle", &Slider::showHandle)
      .Method("SetValue", &Slider::SetValue);
}

float Slider::Clamped(float v) const {
  // Sorting the bounds keeps std::clamp valid when minValue is above maxValue.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  const float next = Clamped(v);
  if (next == value) return;
  value = next;
  // Iterating a copy lets a listener add or remove listeners during the calls; one removed
  // meanwhile still hears this change.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners)
    SafeCall(*this, "value listener", [&] { listener(next); });
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // Reversed bounds work too: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
  return std::clamp((Clamped(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

int Slider::AddValueListener(std::function<void(float)> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void Slider::RemoveValueListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace engine
