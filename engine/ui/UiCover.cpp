/*
 * Decides whether the interface hides the whole screen. A full fade answers at once; otherwise one
 * enabled image must be an opaque plain rectangle and reach past all four screen edges, clip
 * included. Images are judged singly, so two that cover half each do not count.
 */
#include "engine/ui/UiCover.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

// Unrounded, filled, unrotated and opaque to its edges, border included.
bool IsOpaqueRectangle(const UiNode& node, const Image& image) {
  // The tint scales the image's alpha: an opaque image under a tint of 0.5 fails.
  const float alpha = node.tint.a;
  return image.shape() == ImageShape::Rectangle && image.cornerRadius <= 0.0f &&
         image.fillAmount >= 1.0f && image.color.a * alpha >= 1.0f &&
         (image.borderWidth <= 0.0f || image.borderColor.a * alpha >= 1.0f) &&
         node.visual[0].y == 0.0f && node.visual[1].x == 0.0f;
}

// Two opposite corners are enough because IsOpaqueRectangle, tested first, has ruled out rotation;
// min and max allow for mirroring. The clip holds edges, not a size.
bool CoversPixels(const UiNode& node, glm::ivec2 screen) {
  const glm::vec4 r = node.placement.rect;
  const glm::vec2 a(node.visual * glm::vec3(r.x, r.y, 1.0f));
  const glm::vec2 b(node.visual * glm::vec3(r.x + r.z, r.y + r.w, 1.0f));
  const glm::vec2 low = glm::min(a, b), high = glm::max(a, b);
  const glm::vec2 size(screen);
  return low.x <= 0.0f && low.y <= 0.0f && high.x >= size.x && high.y >= size.y &&
         node.clip.x <= 0.0f && node.clip.y <= 0.0f && node.clip.z >= size.x &&
         node.clip.w >= size.y;
}

}  // namespace

bool UiCover::CoversScreen(const UiLayout& layout, glm::vec4 fade, glm::ivec2 screen) {
  if (fade.a >= 1.0f) return true;
  return std::any_of(layout.nodes().begin(), layout.nodes().end(), [&](const UiNode& node) {
    if (node.kind != UiNode::Kind::Element || !node.object) return false;
    const Image* image = node.object->GetComponent<Image>();
    return image && image->enabled() && IsOpaqueRectangle(node, *image) &&
           CoversPixels(node, screen);
  });
}

}  // namespace engine
