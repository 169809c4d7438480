#pragma once
// What to tell a player who asked for a scene that the list does not have: the scenes that
// are there, and the nearest name to the one asked for ("Level1" for "level1").
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneList;
}

namespace app {

class SceneChoice {
 public:
  static std::vector<std::string> Names(const engine::SceneList& scenes);
  /// The name closest to `asked` (case counts little), or empty when none is close.
  static std::string Nearest(const std::vector<std::string>& names, std::string_view asked);
  /// The whole message: no such scene, did you mean, the list.
  static std::string Unknown(const engine::SceneList& scenes, std::string_view asked);
};

}  // namespace app
