#pragma once
// One event of the advertising facade (rewarded completed, interstitial completed...).
//
// Handlers are called in the order they subscribed. A handler removed while the event is
// being delivered is not called again, not even later in that same delivery; one added
// during a delivery first hears the next event.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class AdEvent {
 public:
  /// The advertising network and the placement the advertisement was shown from.
  using Handler = std::function<void(const std::string& network, const std::string& placement)>;

  AdEvent() = default;
  AdEvent(const AdEvent&) = delete;
  AdEvent& operator=(const AdEvent&) = delete;

  /// Adds a handler and returns its id (never 0) for Unsubscribe. An empty handler is
  /// refused with 0.
  int Subscribe(Handler handler);
  /// Removes a handler; false for an id that is not subscribed (0 included).
  bool Unsubscribe(int id);
  bool IsSubscribed(int id) const;
  size_t handlerCount() const;

  /// Calls every subscribed handler in order (the facade raises it on the main loop).
  void Raise(const std::string& network, const std::string& placement);

 private:
  struct Entry {
    int id = 0;
    Handler handler;
  };
  std::vector<Entry> entries_;  // removed ones keep their place (id 0) until a delivery ends
  int nextId_ = 1;
  int delivering_ = 0;  // nesting depth of Raise
};

}  // namespace engine
