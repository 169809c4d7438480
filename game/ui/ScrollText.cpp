#include "game/ui/ScrollText.h"

#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void ScrollText::OnUpdate() {
  // The renderer's material is its own copy: other objects with the same look stay put.
  engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer) return;
  const auto offset = static_cast<float>(runtime().time().time * speed);
  renderer->material().mainTextureOffset = {offset, offset};
}

}  // namespace game
