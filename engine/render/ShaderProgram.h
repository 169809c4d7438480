#pragma once
// A compiled and linked GLSL program. Sources are written once, in the common ground of
// GLSL 3.30 and GLSL ES 3.00; the version line (and ES precisions) are put in front here.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class ShaderProgram {
 public:
  /// Compiles and links; nullptr with `error` naming the program, stage and compiler log.
  static std::unique_ptr<ShaderProgram> Build(std::string_view name, std::string_view vertex,
                                              std::string_view fragment, bool gles,
                                              std::string& error);
  /// The line(s) a source starts with for the context.
  static std::string Preamble(bool gles);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const;
  /// The uniform's location, -1 when the program has none by that name (the set is ignored).
  int Location(const char* uniform);
  void Set(const char* uniform, int value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, const glm::vec2& value);
  void Set(const char* uniform, const glm::vec3& value);
  void Set(const char* uniform, const glm::vec4& value);
  void Set(const char* uniform, const glm::mat4& value);
  void SetArray(const char* uniform, const glm::vec3* values, int count);

 private:
  explicit ShaderProgram(unsigned int id) : id_(id) {}
  unsigned int id_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
