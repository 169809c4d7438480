#pragma once
// Records a run for --record: sits between the run's input source and the runtime and
// keeps, per frame, the frame's real time, every event that fed the input state, focus
// changes, screen sizes and advertisement answers; the script's commands that change the
// run other than through input are noted as they start (ScriptRunner's world listener).
#include <filesystem>
#include <string>
#include <vector>

#include "app/ReplayFile.h"
#include "engine/input/InputSource.h"

namespace engine {
class AdEvent;
class Runtime;
}  // namespace engine

namespace app {

class VirtualTime;

class ReplayRecorder : public engine::InputSource {
 public:
  /// `start` holds what the run starts from (seed, scene, options, clock, preferences).
  ReplayRecorder(engine::Runtime& runtime, const VirtualTime& clock, ReplayFile start);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  void SetSource(engine::InputSource* source) { source_ = source; }
  /// A script line run now, between frames: it belongs before the next frame.
  void RecordCommand(const std::string& line);
  /// Writes the file: everything so far, ending at the last frame run.
  bool Write(const std::filesystem::path& file, const std::vector<std::string>& dumps,
             std::string& error);

  void Poll(engine::InputState& state, std::vector<bool>& focusChanges) override;

 private:
  /// A new entry of `kind` at `frame`, for the caller to fill in.
  ReplayFile::Entry& Add(uint64_t frame, ReplayFile::Entry::Kind kind);
  void RecordAd(bool completed);

  engine::Runtime& runtime_;
  const VirtualTime& clock_;
  ReplayFile file_;
  engine::InputSource* source_ = nullptr;
  std::vector<engine::InputEvent> journal_;
  glm::ivec2 screen_;
  double lastSeconds_ = -1.0;
  struct Subscription {
    engine::AdEvent* event;
    int id;
  };
  std::vector<Subscription> subscriptions_;
};

}  // namespace app
