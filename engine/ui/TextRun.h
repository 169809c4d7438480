#pragma once
// A stretch of label text drawn in one style.
#include <glm/glm.hpp>
#include <string>

namespace engine {

struct TextRun {
  std::string text;  ///< UTF-8
  bool bold = false;
  bool italic = false;
  /// The label's colour unless set by a tag.
  bool hasColor = false;
  glm::vec4 color{1.0f};
  /// Font size in reference units; 0 keeps the label's size.
  float size = 0.0f;

  bool SameStyle(const TextRun& o) const {
    return bold == o.bold && italic == o.italic && hasColor == o.hasColor && color == o.color &&
           size == o.size;
  }
};

}  // namespace engine
