#include "engine/services/AdEvent.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

int AdEvent::Subscribe(Handler handler) {
  if (!handler) return 0;
  const int id = nextId_++;
  entries_.push_back({id, std::move(handler)});
  return id;
}

bool AdEvent::Unsubscribe(int id) {
  if (id == 0) return false;
  for (auto& entry : entries_)
    if (entry.id == id) {
      // During a delivery the entry keeps its place so the loop's indices stay valid.
      entry.id = 0;
      if (delivering_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
      return true;
    }
  return false;
}

bool AdEvent::IsSubscribed(int id) const {
  return id != 0 &&
         std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

size_t AdEvent::handlerCount() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id != 0; }));
}

void AdEvent::Raise(const std::string& network, const std::string& placement) {
  ++delivering_;
  const size_t count = entries_.size();  // handlers added now hear the next event
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].id == 0) continue;
    // A copy: the handler may unsubscribe itself, which must not destroy what is running.
    const Handler handler = entries_[i].handler;
    try {
      handler(network, placement);
    } catch (const std::exception& e) {
      Log::EngineError(std::string("advertising event handler failed: ") + e.what());
    } catch (...) {
      Log::EngineError("advertising event handler failed");
    }
  }
  if (--delivering_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
}

}  // namespace engine
