#pragma once
// Frames in a window: real time for play, the fixed --dt step when a script drives the run.
//
// Owns the window, its input and the renderer's attachment to it. A run in real time
// measures each frame; a game that does not run in the background sleeps while the window
// has no focus. A scripted run ignores the window's own keys, mouse and fingers, so it
// plays out exactly as it does headless, and can be looked at and photographed.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/FrameStats.h"
#include "app/FrameStepper.h"
#include "app/Options.h"

namespace engine {
class RenderSystem;
class Runtime;
class SdlInputSource;
class Window;
}  // namespace engine

namespace app {

class VirtualTime;

class WindowedDriver : public FrameStepper {
 public:
  WindowedDriver(engine::Runtime& runtime, VirtualTime* clock, const Options& options);
  ~WindowedDriver() override;

  /// Opens the window and attaches the renderer; false with `error` (no display, no GL).
  bool Open(std::string& error);
  /// Lets the renderer and the window go (writing --frame-stats first). Shut the runtime
  /// down first: its overlays may still hold GPU resources that need the context.
  void Close();

  /// A script drives the run: fixed frame time, the window's own input ignored.
  void SetScripted(bool scripted);
  engine::SdlInputSource& input() { return *input_; }

  bool Step() override;
  bool StepWith(double seconds) override;
  double dt() const override { return dt_; }
  bool Screenshot(const std::filesystem::path& file, std::string& error) override;

  /// Wall and processor time of the frames so far, scripted or not.
  const FrameStats& frameStats() const { return stats_; }

 private:
  /// Real seconds since the last frame (the first frame and one after a pause get a
  /// nominal step).
  double MeasureFrame();
  /// One frame of `seconds` once the window's events are in; false when it was closed.
  bool Run(double seconds);
  /// Counts the time since the last frame began into the frame statistics.
  void TimeFrame();
  void WriteFrameStats();

  engine::Runtime& runtime_;
  VirtualTime* clock_;
  Options options_;
  double dt_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::SdlInputSource> input_;
  engine::RenderSystem* renderer_ = nullptr;
  bool scripted_ = false;
  uint64_t frames_ = 0;
  uint64_t lastCounter_ = 0;  // 0: no frame measured yet
  FrameStats stats_;
  uint64_t statsCounter_ = 0;  // 0: the next frame starts the count
  double statsCpu_ = 0.0;
  int settleFrames_ = 0;  // frames after a scene load that count as one nominal frame
};

}  // namespace app
