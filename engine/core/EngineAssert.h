#pragma once
// The misuse tier: a broken invariant or a call made at the wrong time is the caller's bug.
//
// A failed check hands a message that names the mistake to the handler. The default handler
// writes it to standard error and aborts; tests put in one that throws or records. When a
// handler returns, the checked call backs out without doing anything, so nothing is half
// done. Bad content is not misuse: it keeps its own tier (a clear message, the data refused).
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace engine {

struct AssertFailure {
  std::string message;  ///< what the caller did wrong, and what to do instead
  std::string file;
  int line = 0;
};

class EngineAssert {
 public:
  using Handler = std::function<void(const AssertFailure&)>;

  /// True when `ok`; otherwise reports `message` to the handler and returns false.
  static bool That(bool ok, std::string_view message,
                   std::source_location where = std::source_location::current());
  /// Reports `message` to the handler (a check whose condition the caller already tested).
  static void Fail(std::string_view message,
                   std::source_location where = std::source_location::current());

  /// Replaces the handler; an empty one puts the default back. Returns the one it replaced.
  static Handler SetHandler(Handler handler);
  /// The default: the message on standard error, then abort.
  static void AbortHandler(const AssertFailure& failure);
  /// The text the default handler writes.
  static std::string Describe(const AssertFailure& failure);

  /// Puts a handler in for the lifetime of the guard (tests).
  class Scoped {
   public:
    explicit Scoped(Handler handler) : previous_(SetHandler(std::move(handler))) {}
    ~Scoped() { SetHandler(std::move(previous_)); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    Handler previous_;
  };

 private:
  static Handler& Current();
};

}  // namespace engine
