#pragma once
// A recorded run (docs/replay-format.md): what it started from, then what happened at
// which frame. Read and written as a small line-based text.
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace app {

class ReplayFile {
 public:
  static constexpr const char* kMagic = "kestrel-replay 1";

  /// One thing that happened: its frame (1 = the first frame of the run) and what.
  struct Entry {
    enum class Kind { FrameTime, Input, Focus, Screen, Ad, Command };
    uint64_t frame = 1;
    Kind kind = Kind::Input;
    double seconds = 0.0;      ///< FrameTime: the real time of this frame and later ones
    engine::InputEvent input;  ///< Input
    bool flag = false;         ///< Focus: lost; Ad: completed
    glm::ivec2 size{0};        ///< Screen
    std::string command;       ///< Command: a script line run before the frame
  };

  // What the run started from.
  uint32_t seed = 0;
  std::string scene;
  std::string ads = "simulated";
  float adLoadSeconds = 1.0f;
  std::optional<std::string> connectivityUrl;
  std::optional<std::string> connectivityMarker;
  bool adOverlay = false;
  glm::ivec2 screen{540, 960};
  int64_t clockTicks = 0;
  /// The preferences file's text when the run started; nullopt when there was none.
  std::optional<std::string> prefs;
  /// Fields the run's state dump held.
  std::vector<std::string> dumps;

  std::vector<Entry> entries;  // in frame order
  uint64_t endFrame = 0;       // the run's last frame

  std::string ToText() const;
  /// False with `error` ("NAME:LINE: problem") for a damaged or foreign text.
  bool Parse(const std::string& text, const std::string& name, std::string& error);

  bool Write(const std::filesystem::path& file, std::string& error) const;
  bool Read(const std::filesystem::path& file, std::string& error);

 private:
  /// A setting line ("seed 42"): nullopt when `word` names none, else the problem (empty
  /// when it reads).
  std::optional<std::string> ReadSetting(const std::string& word, std::string_view rest);
};

}  // namespace app
