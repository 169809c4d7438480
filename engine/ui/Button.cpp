/*
 * Runs a click through onClick and then the C++ listeners, and keeps the short flash that
 * AdvanceLook counts down.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/SafeCall.h"

namespace engine {

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("pressedColor", &Button::pressedColor)
      .Field("pressedScale", &Button::pressedScale)
      .Method("Click", &Button::Click);
}

void Button::Click() {
  if (!interactable) return;
  flash_ = 0.12f;
  // Keep this button alive through its own callbacks (one may remove it).
  auto self = shared_from_this();
  onClick.Invoke();
  // A copy, so that a listener may add or remove others while it runs; one removed now is still
  // called this time.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners)
    SafeCall(*this, "click listener", [&] { listener(); });
}

int Button::AddClickListener(std::function<void()> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  // Ids count up from 1 and are not reused after a removal.
  return nextListener_++;
}

void Button::RemoveClickListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Button::AdvanceLook(float unscaledDt) {
  flash_ = std::max(0.0f, flash_ - unscaledDt);
}

}  // namespace engine
