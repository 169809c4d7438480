#pragma once
// What a script needs from the driver that runs it: frames, and a picture of the last one.
#include <filesystem>
#include <string>

namespace app {

class FrameStepper {
 public:
  virtual ~FrameStepper() = default;
  /// Runs one frame; false once the run must end (frame limit, window closed).
  virtual bool Step() = 0;
  /// Runs one frame of exactly `seconds` of real time (a replay's recorded frame times).
  virtual bool StepWith(double seconds) = 0;
  /// The fixed frame time of the run, seconds.
  virtual double dt() const = 0;
  /// Writes a PNG of the last drawn frame; false with `error` when there is no window.
  virtual bool Screenshot(const std::filesystem::path& file, std::string& error) = 0;
};

}  // namespace app
