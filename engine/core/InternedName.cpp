#include "engine/core/InternedName.h"

#include <functional>
#include <mutex>
#include <unordered_set>

namespace engine {
namespace {

// Objects are made in runs that share their texts (a level's tiles, then its coins): the
// last few found on this thread answer without the lock and the hash. They point at
// interned texts, which are never freed.
constexpr size_t kRecent = 4;
thread_local const std::string* recent[kRecent] = {};
thread_local size_t next = 0;

/// The look-up under the lock, apart from the recent texts' test, which then needs no room
/// of its own on the stack.
[[gnu::noinline]] const std::string& InternAny(std::string_view text) {
  // Scene data may be prepared on a loading thread; objects are made on the main loop.
  static std::mutex mutex;
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
  };
  // Lives as long as the program.
  static auto* texts = new std::unordered_set<std::string, TextHash, std::equal_to<>>();
  std::lock_guard<std::mutex> lock(mutex);
  // Looked up before adding: a known text (nearly every one) costs no allocation.
  auto found = texts->find(text);
  const std::string& interned = found != texts->end() ? *found : *texts->emplace(text).first;
  recent[next] = &interned;
  next = (next + 1) % kRecent;
  return interned;
}

}  // namespace

const std::string& InternedName::Empty() {
  // Never destroyed: objects that go during exit still read their empty tag.
  static const std::string* const empty = new std::string();
  return *empty;
}

const std::string& InternedName::Intern(std::string_view text) {
  if (text.empty()) return Empty();
  for (const std::string* known : recent)
    if (known && *known == text) return *known;
  return InternAny(text);
}

}  // namespace engine
