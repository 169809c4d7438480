#pragma once
// Lays out canvases and lists what they show, in drawing order, for hit tests and drawing.
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/UiNode.h"

namespace engine {

class Button;
class Canvas;
class Object;
class ScrollView;
class Slider;

/// The controls a press on a node reaches: the nearest button or slider above it takes the
/// press, the nearest slider or scroll view above it takes drags.
struct UiHandlers {
  Button* button = nullptr;
  Slider* slider = nullptr;
  ScrollView* scroll = nullptr;
};

class UiLayout {
 public:
  /// Places every shown object of the canvases (given in drawing order) and mirrors the
  /// placements into their Transforms. Open popups (objects with a backdrop) of canvases
  /// below the last shown underPopups canvas are listed after that canvas.
  void Build(const std::vector<Canvas*>& canvases, glm::ivec2 screen);
  void Clear() { nodes_.clear(); }
  const std::vector<UiNode>& nodes() const { return nodes_; }

  /// The topmost node that takes the pointer at a screen point, or nullptr.
  const UiNode* HitTest(glm::vec2 screenPoint) const;
  /// The element node of an object, or nullptr when it is not shown on a canvas.
  const UiNode* NodeOf(const Object& object) const;

  static UiHandlers HandlersOf(const UiNode& node);

 private:
  void Visit(Object& object, const UiNode& parent);

  struct Lifted {
    Object* object;
    UiNode parent;
  };

  std::vector<UiNode> nodes_;
  glm::ivec2 screen_{0};
  bool lifting_ = false;
  std::vector<Lifted> lifted_;
};

}  // namespace engine
