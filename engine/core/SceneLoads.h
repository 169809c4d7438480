#pragma once
// Scene loads waiting for their frame: files read off the main loop (background loads) and
// the one load to carry out at the end of the frame. Reading is here; building the scene
// and switching to it is the runtime's.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class LoadOperation;
class SceneList;
struct SceneData;

class SceneLoads {
 public:
  /// A load to carry out at the end of a frame.
  struct Request {
    std::string name;
    std::shared_ptr<const SceneData> data;  ///< already read (background loads)
    std::shared_ptr<LoadOperation> operation;
  };

  ~SceneLoads();

  /// Reads a scene of the list now; nullptr with `error` naming file, place and problem.
  static std::shared_ptr<const SceneData> Read(const SceneList& scenes, const std::string& name,
                                               std::string& error);

  /// Starts reading `file` off the main loop; it is looked at from the frame after `frame`.
  std::shared_ptr<LoadOperation> StartBackground(const std::string& name,
                                                 const std::filesystem::path& file,
                                                 const std::filesystem::path& prefabDir,
                                                 uint64_t frame);
  /// Background loads read by now become the requested load; a failed one is logged and
  /// its error kept in `lastError`. With `wait`, each waits for its reading to finish.
  void Poll(uint64_t frame, bool wait, std::string& lastError);

  /// Asks for a load at the end of the frame. A later request wins; a background load it
  /// replaces fails, so that nothing waits for it for ever.
  void Ask(Request request);
  /// The requested load, if any, taken out.
  std::optional<Request> TakeRequest();
  /// A load is asked for (TakeRequest has one).
  bool requested() const { return request_.has_value(); }
  /// Background loads are under way (Poll has something to look at).
  bool inBackground() const { return !background_.empty(); }
  /// Tells a background load how its scene switch went.
  static void Finish(LoadOperation& operation, bool built, const std::string& error);

 private:
  std::vector<std::shared_ptr<LoadOperation>> background_;
  std::optional<Request> request_;
};

}  // namespace engine
