#pragma once
// Draws an interface draw list with OpenGL: one shader for every shape and letter, one
// glyph texture, one dynamic vertex buffer, one draw call. Made and used with the GL
// context current; shaders compile as GLSL 3.30 core and as GLSL ES 3.00.
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class GlyphAtlas;
class UiDrawList;

class UiRenderer {
 public:
  /// nullptr with `error` when the shaders do not build on this context.
  static std::unique_ptr<UiRenderer> Create(std::string& error);
  /// Lets go of the GPU objects if their context is still the current one.
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void Draw(const UiDrawList& list, GlyphAtlas* atlas, int widthPx, int heightPx);

 private:
  UiRenderer() = default;
  bool Build(std::string& error);
  void Upload(GlyphAtlas& atlas);

  void* context_ = nullptr;
  unsigned int program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, texture_ = 0;
  int screenUniform_ = -1, atlasUniform_ = -1;
  size_t vertexCapacity_ = 0, indexCapacity_ = 0;
};

}  // namespace engine
