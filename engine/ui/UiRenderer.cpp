/*
 * Draws the quads of a UiDrawList in one indexed call, with a shader that computes shapes from
 * distances and reads letters from the atlas texture. Create records the current GL context and
 * runs Build, which makes the program, the buffers and a placeholder texture; the destructor
 * releases them only under that same context. Draw sends the atlas again when it is dirty, grows
 * the buffers when needed, uploads the list, sets the GL state it relies on and issues the call.
 * The attribute locations in the vertex shader, the table in Build and the UiVertex fields must
 * agree.
 */
#include "engine/ui/UiRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

#include "engine/core/SdlLibrary.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

// Positions arrive in pixels with the origin at the bottom left: on a screen 1920 wide, x = 960
// becomes 960 / 1920 * 2 - 1 = 0, the middle. The #version line is put in front by Build.
constexpr const char* kVertexBody = R"(
uniform vec2 u_screen;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_shape;
layout(location = 4) in vec4 a_extra;
layout(location = 5) in vec4 a_clip;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shape;
out vec4 v_extra;
out vec4 v_clip;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_shape = a_shape;
  v_extra = a_extra;
  v_clip = a_clip;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// shape holds half extents, radius and kind. Kind 5 reads a distance from the atlas and softens it
// by extra.x around the threshold extra.y. In the others extra is edge softness, fill method, fill
// amount and ring thickness. An edge is half opaque at distance 0: with softness 2, alpha falls
// from 1 at d = -1 to 0 at d = 1. Method 0 fills from the left, 1 from the bottom, 2 clockwise
// from the top; other values leave the shape whole. With half width 100 and amount 0.25, method 0
// cuts at x = -50. The clip is compared in window pixels, so it ignores rotation.
constexpr const char* kFragmentBody = R"(
uniform sampler2D u_atlas;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shape;
in vec4 v_extra;
in vec4 v_clip;
out vec4 o_color;

float roundedBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float ellipse(vec2 p, vec2 b) {
  b = max(b, vec2(1e-4));
  return (length(p / b) - 1.0) * min(b.x, b.y);
}
float star(vec2 p, float r, float inner) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-0.809016994375, -0.587785252292);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

void main() {
  vec2 f = gl_FragCoord.xy;
  if (f.x < v_clip.x || f.y < v_clip.y || f.x > v_clip.z || f.y > v_clip.w) discard;
  int kind = int(v_shape.w + 0.5);
  float alpha;
  if (kind == 5) {
    float d = texture(u_atlas, v_uv).r;
    alpha = smoothstep(v_extra.y - v_extra.x, v_extra.y + v_extra.x, d);
  } else {
    vec2 p = v_uv;
    vec2 b = v_shape.xy;
    float soft = max(v_extra.x, 1e-4);
    float d;
    if (kind == 1) {
      d = ellipse(p, b);
    } else if (kind == 2) {
      float r = min(b.x, b.y);
      d = star(p * vec2(1.0, 1.0) + vec2(0.0, r * 0.08), r, 0.45) - v_shape.z;
    } else if (kind == 3) {
      d = 0.0;
    } else if (kind == 4) {
      d = abs(ellipse(p, b - vec2(v_extra.w * 0.5))) - v_extra.w * 0.5;
    } else {
      d = roundedBox(p, b, v_shape.z);
    }
    if (kind == 3) {
      float t = clamp(length(p / max(b, vec2(1e-4))), 0.0, 1.0);
      alpha = (1.0 - t) * (1.0 - t);
    } else {
      alpha = clamp(0.5 - d / soft, 0.0, 1.0);
    }
    int method = int(floor(v_extra.y + 0.5));
    float amount = v_extra.z;
    if (method == 0) {
      float cut = -b.x + 2.0 * b.x * amount;
      alpha *= clamp((cut - p.x) / soft + 0.5, 0.0, 1.0);
    } else if (method == 1) {
      float cut = -b.y + 2.0 * b.y * amount;
      alpha *= clamp((cut - p.y) / soft + 0.5, 0.0, 1.0);
    } else if (method == 2) {
      float angle = atan(p.x, p.y);
      if (angle < 0.0) angle += 6.28318530718;
      if (angle > amount * 6.28318530718) alpha = 0.0;
    }
  }
  float a = alpha * v_color.a;
  if (a <= 0.0) discard;
  o_color = vec4(v_color.rgb * a, a);
}
)";

// Returns 0 on failure, with the driver's log in error and the shader already deleted, so the
// caller has nothing to release for it.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader of the interface: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::Create(std::string& error) {
  std::unique_ptr<UiRenderer> renderer(new UiRenderer());
  const SdlLibrary* sdl = SdlLibrary::Loaded();
  renderer->context_ = sdl ? sdl->GL_GetCurrentContext() : nullptr;
  if (!renderer->context_) {
    error = "no GL context is current";
    return nullptr;
  }
  // On failure the unique_ptr runs the destructor, which deletes whatever Build had already stored
  // in the members.
  if (!renderer->Build(error)) return nullptr;
  return renderer;
}

bool UiRenderer::Build(std::string& error) {
  // The version line has to come first in the source, so it is joined on here; the ES header also
  // sets the float precision, which fragment shaders there lack by default.
  const std::string header =
      epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
  GLuint vs = Compile(GL_VERTEX_SHADER, header + kVertexBody, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, header + kFragmentBody, error);
  if (!fs) {
    // The vertex shader is held only in a local at this point, so the destructor could not release
    // it.
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Deleting attached shaders only marks them; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string("interface shaders do not link: ") + log;
    return false;
  }
  screenUniform_ = glGetUniformLocation(program_, "u_screen");
  atlasUniform_ = glGetUniformLocation(program_, "u_atlas");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this index buffer binding, so Draw gets it back by binding vao_.
  // The GL_ARRAY_BUFFER binding is not remembered, which is why Draw binds vbo_ itself.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  struct Attribute {
    GLint size;
    size_t offset;
  };
  // The position in this table is the attribute location, so the order must follow the layout
  // lines of the vertex shader.
  const Attribute attributes[] = {{2, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, uv)},
                                  {4, offsetof(UiVertex, color)},    {4, offsetof(UiVertex, shape)},
                                  {4, offsetof(UiVertex, extra)},    {4, offsetof(UiVertex, clip)}};
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(attributes[i].offset));
  }
  glBindVertexArray(0);

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A single zero texel keeps the texture complete until the first Upload, so a list drawn without
  // an atlas still has something valid bound.
  const unsigned char blank = 0;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

UiRenderer::~UiRenderer() {
  // A null context means Create stopped before any GL object was made.
  if (!context_) return;
  // The library that made the context is loaded; the context may be gone.
  if (SdlLibrary::Loaded()->GL_GetCurrentContext() != context_) return;
  // Members still at 0 were never made, as after a shader that did not compile.
  if (texture_) glDeleteTextures(1, &texture_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void UiRenderer::Upload(GlyphAtlas& atlas) {
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows are one byte per pixel without padding; the default alignment of 4 would read a row 5
  // wide as 8 bytes and skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.pixels().data());
  atlas.MarkUploaded();
}

void UiRenderer::Draw(const UiDrawList& list, GlyphAtlas* atlas, int widthPx, int heightPx) {
  // Returning before the upload leaves a dirty atlas for the next real draw, and a zero size never
  // reaches the shader's division by u_screen.
  if (list.indices().empty() || widthPx <= 0 || heightPx <= 0) return;
  glActiveTexture(GL_TEXTURE0);
  if (atlas && atlas->dirty()) Upload(*atlas);

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t vertexBytes = list.vertices().size() * sizeof(UiVertex);
  if (vertexBytes > vertexCapacity_) {
    // Twice the need is reserved, so an interface that grows little by little does not reallocate
    // every frame: 100 KB wanted gives 200 KB. The buffer never shrinks.
    vertexCapacity_ = vertexBytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), list.vertices().data());
  const size_t indexBytes = list.indices().size() * sizeof(uint32_t);
  // This target is the buffer of the bound vertex array, so vao_ must be bound before this step.
  if (indexBytes > indexCapacity_) {
    indexCapacity_ = indexBytes * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                  list.indices().data());

  glViewport(0, 0, widthPx, heightPx);
  // Drawing order alone decides what is on top, as every quad has depth 0. Culling is off because
  // a negative scale reverses a quad's winding, and clipping happens in the shader instead of the
  // scissor.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the shader writes premultiplied colour
  glUseProgram(program_);
  glUniform2f(screenUniform_, static_cast<float>(widthPx), static_cast<float>(heightPx));
  glUniform1i(atlasUniform_, 0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The null pointer is offset 0 into the bound index buffer.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.indices().size()), GL_UNSIGNED_INT,
                 nullptr);

  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glBindVertexArray(0);
  // Back to blending for colour that is not premultiplied. Blending stays on, and depth test,
  // culling and scissor stay off, so later passes must set what they need.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine
