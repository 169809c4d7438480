/*
 * Registers the fields of Image by name and turns its texture text into the shape to draw.
 */
#include "engine/ui/Image.h"

#include <set>

#include "engine/core/Log.h"

namespace engine {

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("color", &Image::color)
      .Field("texture", &Image::texture)
      .Field("cornerRadius", &Image::cornerRadius)
      .Field("borderWidth", &Image::borderWidth)
      .Field("borderColor", &Image::borderColor)
      .Field("shadowSize", &Image::shadowSize)
      .Field("shadowColor", &Image::shadowColor)
      .Field("gradient", &Image::gradient)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillMethod", &Image::fillMethod)
      .Field("raycastTarget", &Image::raycastTarget);
}

ImageShape Image::shape() const {
  // Names are compared exactly, so "Circle" is unknown and falls through to the warning. "rounded"
  // gives the same shape as "rect".
  if (texture.empty() || texture == "rect" || texture == "rounded") return ImageShape::Rectangle;
  if (texture == "circle") return ImageShape::Circle;
  if (texture == "star") return ImageShape::Star;
  if (texture == "glow") return ImageShape::Glow;
  if (texture == "ring") return ImageShape::Ring;
  // Shared by all images: a wrong name on ten of them is logged once, with the name of the first
  // one asked.
  static std::set<std::string> warned;
  if (warned.insert(texture).second)
    Log::EngineWarning("Image on '" + name() + "': no generated picture \"" + texture +
                       "\" (circle, star, glow, ring); drawn as a rectangle");
  return ImageShape::Rectangle;
}

}  // namespace engine
