/*
 * Turns a laid-out interface into one list of vertices and indices. Build walks the nodes in
 * layout order and pushes focus ring, image, slider and text for each, then the fade, so that
 * later quads lie over earlier ones. Push writes shapes and AddGlyphs writes letters in the same
 * vertex format, told apart by the kind in shape.w. Sizes stay in the node's own units, and
 * node.visual turns positions into screen pixels.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopupBackdrop.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

// Sideways shift per unit of height above the baseline: a glyph top 30 units up moves 6 to the
// right.
constexpr float kItalicSlant = 0.2f;

// A missing component and a disabled one both give null, so callers need a single test.
template <typename T>
const T* Enabled(const Object& o) {
  const T* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// Greying comes before the tint, so the tint's own hue survives. Pure red at grey 1 becomes 0.3 in
// all three channels; alpha is changed by the tint alone.
glm::vec4 Tinted(const UiNode& node, glm::vec4 c) {
  if (node.grey > 0.0f) {
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    c = glm::vec4(glm::mix(glm::vec3(c), glm::vec3(luma), node.grey), c.a);
  }
  return c * node.tint;
}

// A negative amount darkens. Channels stop at 1, so 0.9 raised by 0.2 gives 1 and not 1.08; alpha
// is kept.
glm::vec4 Lighter(glm::vec4 c, float amount) {
  return glm::vec4(glm::clamp(glm::vec3(c) * (1.0f + amount), 0.0f, 1.0f), c.a);
}

/// Own units per screen pixel: the edge softness that anti-aliases.
float PixelSize(const glm::mat3& m) {
  // The root of the area scale gives an average length scale: doubling both axes has determinant
  // 4, so a pixel is 0.5 units. The absolute value allows for mirroring, and a collapsed matrix
  // gets 1 instead of a division by zero.
  const float s =
      std::sqrt(std::abs(glm::determinant(glm::mat2(glm::vec2(m[0]), glm::vec2(m[1])))));
  return s > 1e-6f ? 1.0f / s : 1.0f;
}

UiQuadKind KindOf(ImageShape shape) {
  switch (shape) {
    case ImageShape::Circle:
      return UiQuadKind::Ellipse;
    case ImageShape::Star:
      return UiQuadKind::Star;
    case ImageShape::Glow:
      return UiQuadKind::Glow;
    case ImageShape::Ring:
      return UiQuadKind::Ring;
    case ImageShape::Rectangle:
      break;
  }
  return UiQuadKind::RoundedRect;
}

}  // namespace

// Clearing a vector keeps its capacity, so a rebuild can reuse the memory.
void UiDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
}

// Writes one quad, its corners running from lower left through lower right and upper right to
// upper left. Positions are transformed, while uv stays in own units measured from the shape's
// centre, so it can be compared directly with half and radius.
void UiDrawList::Push(const glm::mat3& m, const ShapeQuad& q, const glm::vec4& clip) {
  const auto base = static_cast<uint32_t>(vertices_.size());
  const glm::vec2 corners[4] = {{q.quad.x, q.quad.y},
                                {q.quad.x + q.quad.z, q.quad.y},
                                {q.quad.x + q.quad.z, q.quad.y + q.quad.w},
                                {q.quad.x, q.quad.y + q.quad.w}};
  for (int i = 0; i < 4; ++i) {
    UiVertex v;
    v.position = glm::vec2(m * glm::vec3(corners[i], 1.0f));
    v.uv = corners[i] - q.center;
    // The first two corners form the lower edge, so interpolation between them and the others
    // gives a vertical gradient.
    v.color = i < 2 ? q.bottom : q.top;
    v.shape = glm::vec4(q.half, q.radius, static_cast<float>(q.kind));
    v.extra = q.extra;
    v.clip = clip;
    vertices_.push_back(v);
  }
  // Two triangles share the diagonal from corner 0 to corner 2; for the third quad base is 8,
  // giving 8, 9, 10 and 8, 10, 11.
  for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + k);
}

// Starts from an empty list on each call. Without fonts the labels are skipped, and a null focused
// object draws no ring.
void UiDrawList::Build(const UiLayout& layout, FontLibrary* fonts, glm::vec4 fade,
                       glm::ivec2 screen, const Object* focused) {
  Clear();
  for (const UiNode& node : layout.nodes()) {
    if (node.kind == UiNode::Kind::Backdrop) {
      const auto* backdrop = node.object->GetComponent<PopupBackdrop>();
      ShapeQuad q;
      q.quad = node.placement.rect;
      q.half = node.placement.size() * 0.5f;
      q.center = node.placement.center();
      q.top = q.bottom = backdrop ? backdrop->currentColor() : glm::vec4(0.0f);
      // The slots of extra are edge softness, fill method (-1 for a whole shape), fill fraction
      // and ring thickness. Softness is 0 here because the quad has no margin for a soft edge.
      q.extra = glm::vec4(0.0f, -1.0f, 1.0f, 0.0f);
      Push(node.visual, q, node.clip);
      continue;
    }
    // The clip holds two corners, so a low edge at or past the high one leaves no visible area.
    if (node.clip.x >= node.clip.z || node.clip.y >= node.clip.w) continue;  // clipped away
    const Object& o = *node.object;
    if (&o == focused) AddFocusRing(node);
    if (const auto* image = Enabled<Image>(o)) AddImage(node, *image);
    if (const auto* slider = Enabled<Slider>(o)) AddSlider(node, *slider);
    if (const auto* text = Enabled<Text>(o); text && fonts && fonts->available())
      AddText(node, *text, *fonts);
  }
  if (fade.a > 0.0f) {
    ShapeQuad q;
    q.quad = glm::vec4(0.0f, 0.0f, screen.x, screen.y);
    q.half = glm::vec2(screen) * 0.5f;
    q.center = q.half;
    q.top = q.bottom = fade;
    q.extra = glm::vec4(0.0f, -1.0f, 1.0f, 0.0f);
    // The fade is measured in screen pixels already, hence the identity matrix.
    Push(glm::mat3(1.0f), q, glm::vec4(0.0f, 0.0f, screen.x, screen.y));
  }
}

void UiDrawList::AddImage(const UiNode& node, const Image& image) {
  const glm::vec4 rect = node.placement.rect;
  const glm::vec2 half = glm::abs(glm::vec2(rect.z, rect.w)) * 0.5f;
  const glm::vec2 center = node.placement.center();
  const float px = PixelSize(node.visual);
  const UiQuadKind kind = KindOf(image.shape());
  // A radius above half the shorter side would make the corners overlap: a 200 by 60 image with
  // radius 50 gets 30.
  const float radius = std::clamp(image.cornerRadius, 0.0f, std::min(half.x, half.y));
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  // An empty fill draws nothing at all, neither shadow nor border.
  if (fill <= 0.0f) return;
  const float method = fill >= 1.0f ? -1.0f : static_cast<float>(image.fillMethod);
  // The band is 18% of the smaller half size, 9 units for a 100 by 100 image, but at least two
  // pixels so that it stays visible when small.
  const float ring = std::max(std::min(half.x, half.y) * 0.18f, px * 2.0f);

  if (image.shadowSize > 0.0f && kind != UiQuadKind::Glow) {
    const float blur = image.shadowSize;
    ShapeQuad q;
    // The shadow drops by 35% of its blur, 3.5 units for a blur of 10. The quad grows by the blur
    // on each side so that the soft edge is not cut off.
    q.center = center + glm::vec2(0.0f, -blur * 0.35f);
    q.quad = glm::vec4(q.center - half - glm::vec2(blur), (half + glm::vec2(blur)) * 2.0f);
    q.half = half;
    q.radius = radius;
    q.kind = kind;
    // Fill method and fraction are passed on, so a partly filled image casts a partly filled
    // shadow.
    q.extra = glm::vec4(blur, method, fill, ring);
    q.top = q.bottom = Tinted(node, image.shadowColor);
    Push(node.visual, q, node.clip);
  }

  ShapeQuad q;
  // One pixel of margin gives the softened edge room; half keeps the true size.
  q.quad = glm::vec4(center - half - glm::vec2(px), (half + glm::vec2(px)) * 2.0f);
  q.center = center;
  q.half = half;
  q.radius = radius;
  q.kind = kind;
  q.extra = glm::vec4(px, method, fill, ring);
  // The border is the full shape pushed in the border's colour; a smaller copy in the image's
  // colour then goes on top and leaves the rim showing. With a half size of 50, a radius of 12 and
  // a width of 4, the copy has 46 and 8.
  if (image.borderWidth > 0.0f && kind != UiQuadKind::Glow) {
    q.top = q.bottom = Tinted(node, image.borderColor);
    Push(node.visual, q, node.clip);
    const float inset = std::min(image.borderWidth, std::min(half.x, half.y));
    q.half = half - glm::vec2(inset);
    q.radius = std::max(0.0f, radius - inset);
    // The band gives up the inset at both its outer and inner edge: 9 with an inset of 2 leaves 5.
    q.extra.w = std::max(px, ring - 2.0f * inset);
  }
  const glm::vec4 color = Tinted(node, image.color);
  // A positive gradient brightens the top and darkens the bottom by the same share; 0 gives a flat
  // colour.
  q.top = Lighter(color, image.gradient);
  q.bottom = Lighter(color, -image.gradient);
  Push(node.visual, q, node.clip);
}

void UiDrawList::AddFocusRing(const UiNode& node) {
  // A bright rim just outside the button, drawn under it.
  constexpr float kMargin = 14.0f;
  const glm::vec4 rect = node.placement.rect;
  // The shape spans the whole enlarged rectangle; the rim is what remains once the node's own
  // image, pushed later, covers the middle.
  const glm::vec2 half = glm::abs(glm::vec2(rect.z, rect.w)) * 0.5f + glm::vec2(kMargin);
  const glm::vec2 center = node.placement.center();
  const float px = PixelSize(node.visual);
  const auto* image = Enabled<Image>(*node.object);
  const float inner = image ? std::max(0.0f, image->cornerRadius) : 0.0f;
  ShapeQuad q;
  q.quad = glm::vec4(center - half - glm::vec2(px), (half + glm::vec2(px)) * 2.0f);
  q.center = center;
  q.half = half;
  // Adding the margin to the image's radius keeps the two curves concentric: 10 becomes 24.
  q.radius = std::min(inner + kMargin, std::min(half.x, half.y));
  q.extra = glm::vec4(px, -1.0f, 1.0f, 0.0f);
  // This colour skips Tinted, so the ring stays bright on a greyed or faded node.
  q.top = q.bottom = glm::vec4(1.0f, 0.86f, 0.25f, 1.0f);
  Push(node.visual, q, node.clip);
}

void UiDrawList::AddSlider(const UiNode& node, const Slider& slider) {
  const glm::vec4 rect = node.placement.rect;
  const glm::vec2 half = glm::abs(glm::vec2(rect.z, rect.w)) * 0.5f;
  const glm::vec2 center = node.placement.center();
  const float px = PixelSize(node.visual);
  // A radius of half the height makes the bar a pill.
  const float radius = half.y;
  ShapeQuad bar;
  bar.quad = glm::vec4(center - half - glm::vec2(px), (half + glm::vec2(px)) * 2.0f);
  bar.center = center;
  bar.half = half;
  bar.radius = radius;
  bar.extra = glm::vec4(px, -1.0f, 1.0f, 0.0f);
  const glm::vec4 back = Tinted(node, slider.backgroundColor);
  // Darker above and lighter below, the reverse of the fill's shading, so the bar looks sunken and
  // the fill raised.
  bar.top = Lighter(back, -0.15f);
  bar.bottom = Lighter(back, 0.1f);
  Push(node.visual, bar, node.clip);

  const float t = slider.normalizedValue();
  // The gap around the fill follows the bar's height, 3.6 units for a bar 40 high, and stops
  // growing at 6.
  const float inset = std::min(half.y * 0.18f, 6.0f);
  const glm::vec2 inner = half - glm::vec2(inset);
  // Kept apart from the drawn width because the handle is placed by it. With inner 96 by 16 and t
  // at 0.05 it is 9.6, while the pill below is widened to 32.
  const float fillWidth = inner.x * 2.0f * t;
  if (t > 0.0f && inner.x > 0.0f && inner.y > 0.0f) {
    // A pill never narrower than it is tall, so the rounded ends stay round.
    const float w = std::max(fillWidth, std::min(inner.y * 2.0f, inner.x * 2.0f));
    ShapeQuad fill;
    fill.half = glm::vec2(w * 0.5f, inner.y);
    // Measured from the inner left edge, so the fill grows to the right.
    fill.center = glm::vec2(center.x - inner.x + fill.half.x, center.y);
    fill.quad =
        glm::vec4(fill.center - fill.half - glm::vec2(px), (fill.half + glm::vec2(px)) * 2.0f);
    fill.radius = inner.y;
    fill.extra = glm::vec4(px, -1.0f, 1.0f, 0.0f);
    const glm::vec4 c = Tinted(node, slider.fillColor);
    fill.top = Lighter(c, 0.2f);
    fill.bottom = Lighter(c, -0.15f);
    Push(node.visual, fill, node.clip);
  }
  if (slider.showHandle) {
    ShapeQuad handle;
    // The handle is 35% larger than the bar's half height, so it stands out above and below.
    const float r = half.y * 1.35f;
    handle.center = glm::vec2(center.x - inner.x + fillWidth, center.y);
    handle.half = glm::vec2(r);
    handle.quad = glm::vec4(handle.center - glm::vec2(r + px), glm::vec2((r + px) * 2.0f));
    handle.kind = UiQuadKind::Ellipse;
    handle.extra = glm::vec4(px, -1.0f, 1.0f, 0.0f);
    // The shade copies the handle's shape, sits slightly lower and is pushed first, so it shows
    // beneath. Its softness of 0.3 r needs the quad to reach 1.3 r from the centre.
    ShapeQuad shade = handle;
    shade.center.y -= r * 0.15f;
    shade.quad = glm::vec4(shade.center - glm::vec2(r * 1.3f), glm::vec2(r * 2.6f));
    shade.extra.x = r * 0.3f;
    shade.top = shade.bottom = Tinted(node, glm::vec4(0.0f, 0.0f, 0.0f, 0.3f));
    Push(node.visual, shade, node.clip);
    handle.top = handle.bottom = Tinted(node, slider.handleColor);
    Push(node.visual, handle, node.clip);
  }
}

void UiDrawList::AddText(const UiNode& node, const Text& text, FontLibrary& fonts) {
  // Tests the field itself, so an overridden Runs is not asked when text is empty.
  if (text.text.empty()) return;
  TextLayoutSettings s;
  s.box = node.placement.rect;
  s.fontSize = text.fontSize;
  s.color = Tinted(node, text.color);
  s.alignment = text.alignment;
  s.wrap = text.wrap;
  s.bestFit = text.bestFit;
  s.minFontSize = text.minFontSize;
  s.lineSpacing = text.lineSpacing;
  // Runs with their own colour are tinted here, because the layout takes their colour in place of
  // the tinted s.color.
  auto runs = text.Runs();
  for (auto& run : runs)
    if (run.hasColor) run.color = Tinted(node, run.color);
  // One layout serves all the passes below, so shadow, outline and letters line up exactly.
  const TextLayoutResult laid = TextLayout::Arrange(fonts, runs, s);
  if (laid.glyphs.empty()) return;
  const bool fakeBold = fonts.fakeBold();
  // The order is shadow, outline, letters, each covering the one before. The shadow is widened by
  // the outline too, so it matches the outlined silhouette.
  if (text.shadowColor.a > 0.0f) {
    const glm::vec4 shadow = Tinted(node, text.shadowColor);
    AddGlyphs(node, laid.glyphs, text.shadowOffset, &shadow, text.outlineWidth, 0.12f, fakeBold);
  }
  if (text.outlineWidth > 0.0f) {
    const glm::vec4 outline = Tinted(node, text.outlineColor);
    AddGlyphs(node, laid.glyphs, glm::vec2(0.0f), &outline, text.outlineWidth, 0.0f, fakeBold);
  }
  // A null colour keeps each glyph's own, where the earlier passes use one flat colour.
  AddGlyphs(node, laid.glyphs, glm::vec2(0.0f), nullptr, 0.0f, 0.0f, fakeBold);
}

void UiDrawList::AddGlyphs(const UiNode& node, const std::vector<PlacedGlyph>& glyphs,
                           glm::vec2 offset, const glm::vec4* color, float widen, float soften,
                           bool fakeBold) {
  const float px = PixelSize(node.visual);
  // The field's bytes are read as 0 to 1, so one baked pixel of distance is 16 / 255, about 0.063.
  const float perBakePixel = Typeface::kDistanceScale / 255.0f;
  for (const PlacedGlyph& g : glyphs) {
    const AtlasGlyph& a = *g.glyph;
    // Distance-field units per own unit of this glyph's size.
    const float perUnit = perBakePixel * Typeface::kBakeSize / std::max(g.size, 1e-3f);
    // The edge blurs over about 0.7 of a screen pixel whatever the scale; soften can only raise
    // that, as the shadow does.
    const float smoothing = std::max(0.7f * perUnit * px, soften);
    // The outline lies near 0.5, and a lower threshold moves the edge outwards: widening by 2
    // units at 0.125 each gives 0.25.
    float threshold = 0.5f - widen * perUnit;
    if (g.bold && fakeBold) threshold -= 0.04f;
    // The field runs out to 0 at its padding, where a threshold of 0 would fill the whole quad, so
    // widening stops here.
    threshold = std::max(threshold, 0.04f);

    const glm::vec2 origin = g.pen + offset;
    const float x0 = origin.x + a.offset.x * g.size, x1 = x0 + a.size.x * g.size;
    // Glyph offsets and sizes are scaled by the font size, and y grows upwards, so the bottom is
    // the top minus the height.
    const float yTop = origin.y + a.offset.y * g.size, yBottom = yTop - a.size.y * g.size;
    // The slant is measured from the baseline, so parts below it lean left and the pen position
    // stays put.
    const float slantTop = g.italic ? kItalicSlant * (yTop - origin.y) : 0.0f;
    const float slantBottom = g.italic ? kItalicSlant * (yBottom - origin.y) : 0.0f;
    const glm::vec2 corners[4] = {{x0 + slantBottom, yBottom},
                                  {x1 + slantBottom, yBottom},
                                  {x1 + slantTop, yTop},
                                  {x0 + slantTop, yTop}};
    // The atlas rectangle has the glyph's top at uv.y and its bottom at uv.w, so the lower corners
    // take w.
    const glm::vec2 uvs[4] = {
        {a.uv.x, a.uv.w}, {a.uv.z, a.uv.w}, {a.uv.z, a.uv.y}, {a.uv.x, a.uv.y}};
    const auto base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
      UiVertex v;
      v.position = glm::vec2(node.visual * glm::vec3(corners[i], 1.0f));
      v.uv = uvs[i];
      v.color = color ? *color : g.color;
      v.shape = glm::vec4(0.0f, 0.0f, 0.0f, static_cast<float>(UiQuadKind::Glyph));
      // For glyphs extra holds the smoothing and threshold where shapes keep softness and fill
      // method, and uv is an atlas position, so the kind must be read first.
      v.extra = glm::vec4(smoothing, threshold, 0.0f, 0.0f);
      v.clip = node.clip;
      vertices_.push_back(v);
    }
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + k);
  }
}

}  // namespace engine
