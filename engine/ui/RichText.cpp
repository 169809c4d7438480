/*
 * Parses the markup into runs, then adds the label's own bold and italic to them.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/RichTextMarkup.h"

namespace engine {

std::vector<TextRun> RichText::Runs() const {
  auto runs = RichTextMarkup::Parse(text);
  for (auto& run : runs) {
    run.bold = run.bold || bold;
    run.italic = run.italic || italic;
  }
  return runs;
}

}  // namespace engine
