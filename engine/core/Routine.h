#pragma once
// Timed routines: resumable functions that wait for a frame, for game time or for a load.
//
//   engine::Routine HideLater(float seconds) {
//     co_await engine::WaitSeconds(seconds);
//     label->SetActive(false);
//   }
//   ...
//   StartRoutine(HideLater(1.0f));
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

class LoadOperation;

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, Load };
  Kind kind = Kind::None;
  double seconds = 0.0;
  std::shared_ptr<LoadOperation> load;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  /// Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes at the routine step of the next frame.
inline detail::WaitAwaiter NextFrame() {
  return {{RoutineWait::Kind::NextFrame, 0.0, nullptr}};
}
/// Resumes once `seconds` of game time have passed (held while the time scale is 0).
inline detail::WaitAwaiter WaitSeconds(double seconds) {
  return {{RoutineWait::Kind::Seconds, seconds, nullptr}};
}
/// Resumes once a background scene load has been activated.
inline detail::WaitAwaiter WaitForLoad(std::shared_ptr<LoadOperation> load) {
  return {{RoutineWait::Kind::Load, 0.0, std::move(load)}};
}

}  // namespace engine
