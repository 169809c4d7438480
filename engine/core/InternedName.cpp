#include "engine/core/InternedName.h"

#include <mutex>
#include <unordered_set>

namespace engine {

const std::string& InternedName::Empty() {
  static const std::string empty;
  return empty;
}

const std::string& InternedName::Intern(std::string_view text) {
  if (text.empty()) return Empty();
  // Scene data may be prepared on a loading thread; objects are made on the main loop.
  static std::mutex mutex;
  static auto* texts = new std::unordered_set<std::string>();  // lives as long as the program
  std::lock_guard<std::mutex> lock(mutex);
  // Looked up before adding: a known text (nearly every one) costs no allocation.
  auto found = texts->find(std::string(text));
  return found != texts->end() ? *found : *texts->emplace(text).first;
}

}  // namespace engine
