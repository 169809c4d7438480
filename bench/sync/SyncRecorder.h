#pragma once
// Runs a level's frames for a script and notes, after each one, where the runner is and
// where its song is (SyncSample); also what the drift needs from the level: the runner's
// speed, the song's rate and pitch, and where the song's trigger volume begins.
#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameStepper.h"
#include "bench/sync/SyncSample.h"

namespace engine {
class Runtime;
}

namespace kestrel::bench {

class SyncRecorder : public app::FrameStepper {
 public:
  SyncRecorder(app::FrameStepper& inner, engine::Runtime& runtime);

  bool Step() override;
  bool StepWith(double seconds) override;
  double dt() const override { return inner_.dt(); }
  bool Screenshot(const std::filesystem::path& file, std::string& error) override {
    return inner_.Screenshot(file, error);
  }

  const std::vector<SyncSample>& samples() const { return samples_; }
  /// Runner units per second of game time.
  double speed() const { return speed_; }
  /// The song's playback-rate factor and its clip's sample rate.
  double pitch() const { return pitch_; }
  int songRate() const { return songRate_; }
  /// The smallest z of the song trigger's volume; NaN when the level has none.
  double triggerStart() const { return triggerStart_; }

 private:
  void Note();

  app::FrameStepper& inner_;
  engine::Runtime& runtime_;
  std::vector<SyncSample> samples_;
  double speed_ = 0.0;
  double pitch_ = 1.0;
  int songRate_ = 44100;
  double triggerStart_ = 0.0;
};

}  // namespace kestrel::bench
