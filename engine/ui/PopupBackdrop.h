#pragma once
// Dims the screen behind an open popup and keeps the pointer from what lies below it.
// Added to a popup by PopupOpener; it fades in over a moment of real time.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class PopupBackdrop : public Component {
  KESTREL_COMPONENT(PopupBackdrop)
 public:
  glm::vec4 color{0.02f, 0.03f, 0.08f, 0.6f};
  /// Seconds to reach full colour.
  float fadeDuration = 0.2f;

  /// The colour as drawn now (fading in).
  glm::vec4 currentColor() const;
  void Advance(float unscaledDt);
  void Restart() { shown_ = 0.0f; }

  void OnEnable() override { Restart(); }

  static void Describe(TypeBuilder<PopupBackdrop>& t);

 private:
  float shown_ = 0.0f;
};

}  // namespace engine
