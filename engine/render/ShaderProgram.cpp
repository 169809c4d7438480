/*
 * Turns a vertex and a fragment source into a linked program and sets its uniforms by name. Build
 * puts the context's preamble before each source, compiles both stages and links them, freeing
 * what it made if a step fails. The setters share one cache of uniform locations, and they write
 * to the program in use, so Use must come before them.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing zero and is 0 when there is no log; one zeroed
  // character then still gives an empty string.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (program)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::string ShaderProgram::Preamble(bool gles) {
  if (gles)
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2DShadow;\n";
  return "#version 330 core\n";
}

std::unique_ptr<ShaderProgram> ShaderProgram::Build(std::string_view name, std::string_view vertex,
                                                    std::string_view fragment, bool gles,
                                                    std::string& error) {
  const std::string head = Preamble(gles);
  std::string problem;
  const GLuint vs = Compile(GL_VERTEX_SHADER, head + std::string(vertex), problem);
  if (!vs) {
    error = "shader \"" + std::string(name) + "\", vertex stage: " + problem;
    return nullptr;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, head + std::string(fragment), problem);
  if (!fs) {
    glDeleteShader(vs);
    error = "shader \"" + std::string(name) + "\", fragment stage: " + problem;
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here and go when the program does, so neither
  // path below has to free them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "shader \"" + std::string(name) + "\" does not link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return nullptr;
  }
  // The constructor is private, which std::make_unique cannot reach.
  return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() {
  if (id_) glDeleteProgram(id_);
}

void ShaderProgram::Use() const {
  glUseProgram(id_);
}

int ShaderProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const int at = glGetUniformLocation(id_, uniform);
  // A missing uniform's -1 is stored too, so the driver is asked once per name.
  locations_.emplace(uniform, at);
  return at;
}

void ShaderProgram::Set(const char* u, int v) {
  glUniform1i(Location(u), v);
}
void ShaderProgram::Set(const char* u, float v) {
  glUniform1f(Location(u), v);
}
void ShaderProgram::Set(const char* u, const glm::vec2& v) {
  glUniform2fv(Location(u), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* u, const glm::vec3& v) {
  glUniform3fv(Location(u), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* u, const glm::vec4& v) {
  glUniform4fv(Location(u), 1, glm::value_ptr(v));
}
// GL_FALSE means no transpose: glm already stores matrices by column, as OpenGL expects.
void ShaderProgram::Set(const char* u, const glm::mat4& v) {
  glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(v));
}
// `values` must point to `count` vectors lying one after another, and at least one.
void ShaderProgram::SetArray(const char* u, const glm::vec3* values, int count) {
  glUniform3fv(Location(u), count, glm::value_ptr(values[0]));
}

}  // namespace engine
