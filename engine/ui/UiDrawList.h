#pragma once
// The geometry of one interface frame: every quad of every canvas in drawing order, in one
// vertex buffer, so the whole interface is one draw call. Built without GL (testable).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/UiVertex.h"

namespace engine {

class FontLibrary;
class Image;
class Object;
class Slider;
class Text;
class UiLayout;
struct PlacedGlyph;
struct UiNode;

class UiDrawList {
 public:
  /// What the laid-out nodes show, then a screen-wide `fade` colour over everything.
  /// Labels are skipped when `fonts` is null or has no font. `focused`, when set, is drawn
  /// with the keyboard's focus ring around it.
  void Build(const UiLayout& layout, FontLibrary* fonts, glm::vec4 fade, glm::ivec2 screen,
             const Object* focused = nullptr);
  void Clear();

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  size_t quadCount() const { return vertices_.size() / 4; }

 private:
  struct ShapeQuad {
    glm::vec4 quad{0.0f};  // xMin, yMin, width, height (own units) covered by the quad
    glm::vec2 center{0.0f};
    glm::vec2 half{0.0f};
    float radius = 0.0f;
    UiQuadKind kind = UiQuadKind::RoundedRect;
    glm::vec4 extra{0.0f};
    glm::vec4 top{1.0f}, bottom{1.0f};
  };
  void Push(const glm::mat3& m, const ShapeQuad& q, const glm::vec4& clip);
  void AddImage(const UiNode& node, const Image& image);
  void AddFocusRing(const UiNode& node);
  void AddSlider(const UiNode& node, const Slider& slider);
  void AddText(const UiNode& node, const Text& text, FontLibrary& fonts);
  void AddGlyphs(const UiNode& node, const std::vector<PlacedGlyph>& glyphs, glm::vec2 offset,
                 const glm::vec4* color, float widen, float soften, bool fakeBold);

  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
