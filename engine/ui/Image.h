#pragma once
// A coloured shape: a plain or rounded rectangle, or one of the generated pictures, with an
// optional border, soft drop shadow, top-to-bottom shading and partial fill. Blocks the
// pointer for what lies below it unless raycastTarget is off.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EnumNames.h"

namespace engine {

enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial = 2 };

/// The generated pictures an Image can show instead of a rectangle.
enum class ImageShape : int { Rectangle = 0, Circle = 1, Star = 2, Glow = 3, Ring = 4 };

class Image : public Component {
  KESTREL_COMPONENT(Image)
 public:
  glm::vec4 color{1.0f};
  /// "" (a rectangle), "circle", "star", "glow" (soft round light) or "ring".
  std::string texture;
  /// Corner radius of a rectangle, reference units.
  float cornerRadius = 0.0f;
  float borderWidth = 0.0f;
  glm::vec4 borderColor{0.0f, 0.0f, 0.0f, 1.0f};
  /// Blur size of a drop shadow under the shape, reference units (0: none).
  float shadowSize = 0.0f;
  glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
  /// Lightens the top and darkens the bottom by this fraction (0..1).
  float gradient = 0.0f;
  /// Part shown, 0..1: from the left, from the bottom, or clockwise from the top.
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool raycastTarget = true;

  /// The shape named by `texture`; an unknown name warns once and draws a rectangle.
  ImageShape shape() const;

  static void Describe(TypeBuilder<Image>& t);
};

struct FillMethodNames {
  static constexpr const char* kTypeName = "fill method";
  static constexpr EnumName<FillMethod> kNames[] = {{FillMethod::Horizontal, "Horizontal"},
                                                    {FillMethod::Vertical, "Vertical"},
                                                    {FillMethod::Radial, "Radial"}};
};

template <>
struct FieldCodec<FillMethod> : NamedEnumCodec<FillMethod, FillMethodNames> {};

}  // namespace engine
