/*
 * Raises the backdrop's alpha linearly with the time that Advance has added since the last
 * Restart.
 */
#include "engine/ui/PopupBackdrop.h"

#include <algorithm>

namespace engine {

void PopupBackdrop::Describe(TypeBuilder<PopupBackdrop>& t) {
  t.Field("color", &PopupBackdrop::color).Field("fadeDuration", &PopupBackdrop::fadeDuration);
}

glm::vec4 PopupBackdrop::currentColor() const {
  // 0.05 s into a 0.2 s fade, alpha 0.6 is drawn as 0.15.
  const float t = fadeDuration > 0.0f ? std::clamp(shown_ / fadeDuration, 0.0f, 1.0f) : 1.0f;
  return {color.r, color.g, color.b, color.a * t};
}

void PopupBackdrop::Advance(float unscaledDt) {
  shown_ += unscaledDt;
}

}  // namespace engine
