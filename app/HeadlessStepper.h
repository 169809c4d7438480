/*
 * Runs the game without a window, passing one frame length to both the virtual time, when there is
 * one, and the runtime. It refuses further steps once the frame limit is reached or a quit is
 * requested.
 */
#pragma once
// Frames at a fixed step with no window: how scripts, tests and benchmarks run the game.
#include <optional>

#include "app/FrameStepper.h"
#include "app/VirtualTime.h"
#include "engine/core/Runtime.h"

namespace app {

class HeadlessStepper : public FrameStepper {
 public:
  HeadlessStepper(engine::Runtime& runtime, VirtualTime* clock, double dt,
                  std::optional<uint64_t> maxFrames)
      : runtime_(runtime), clock_(clock), dt_(dt), maxFrames_(maxFrames) {}

  bool Step() override { return StepWith(dt_); }
  bool StepWith(double seconds) override {
    // With no limit set this never ends the run; a limit of 3 lets three steps through and refuses
    // the fourth, and 0 refuses the first.
    if (maxFrames_ && frames_ >= *maxFrames_) return false;
    if (runtime_.quitRequested()) return false;
    if (clock_) clock_->Follow(seconds);
    runtime_.Frame(static_cast<float>(seconds));
    ++frames_;
    return true;
  }
  double dt() const override { return dt_; }
  bool Screenshot(const std::filesystem::path&, std::string& error) override {
    error = "screenshots need a window (run without --headless)";
    return false;
  }

 private:
  engine::Runtime& runtime_;
  VirtualTime* clock_;
  double dt_;
  std::optional<uint64_t> maxFrames_;
  uint64_t frames_ = 0;
};

}  // namespace app
