#include "engine/render/RenderSystem.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SystemRegistry.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Light.h"
#include "engine/render/OverlayList.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/Window.h"

namespace engine {

KESTREL_SYSTEM(RenderSystem, SystemOrder::Render);

namespace {

// A copy: a pass may remove itself while it is drawn or released.
std::vector<OverlayPass*> OverlaysOf(const Runtime& runtime) {
  const auto* list = runtime.FindSystem<OverlayList>();
  return list ? list->passes() : std::vector<OverlayPass*>{};
}

constexpr int kMaxLights = 4;

glm::vec3 ToLinear(const glm::vec3& c) {
  return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}

/// The sun a scene without lights gets: from behind the camera's usual place, high up.
struct SceneLight {
  glm::vec3 direction;
  glm::vec3 color;  // display colour
  float intensity;
  bool shadows;
};

const SceneLight kDefaultSun{glm::normalize(glm::vec3(-0.35f, -0.8f, 0.5f)),
                             glm::vec3(1.0f, 0.97f, 0.92f), 1.0f, true};

}  // namespace

struct RenderSystem::Gpu {
  bool gles = false;
  std::unique_ptr<ShaderProgram> lit, sky, depth;
  RenderTarget target;
  std::unique_ptr<ShadowMap> shadow;
  GLuint instanceBuffer = 0;
  size_t instanceCapacity = 0;  // bytes
  GLuint emptyArray = 0;        // the sky's triangle needs no vertex data, but a vertex array
  GLuint white = 0;
  float anisotropy = 1.0f;
  std::vector<std::unique_ptr<GpuMesh>> meshes;  // by MeshLibrary id
  std::vector<GLuint> textures;                  // by TextureLibrary id
  bool reportedError = false;

  ~Gpu() {
    for (GLuint t : textures)
      if (t) glDeleteTextures(1, &t);
    if (white) glDeleteTextures(1, &white);
    if (emptyArray) glDeleteVertexArrays(1, &emptyArray);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
  }

  GLuint Upload(const TextureImage& image) const {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The track is seen at a grazing angle; without this its lines blur into grey.
    if (anisotropy > 1.0f)
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    return id;
  }
};

RenderSystem::RenderSystem(Runtime& runtime) : runtime_(runtime) {}

RenderSystem::~RenderSystem() {
  Detach();
}

bool RenderSystem::Attach(Window& window, std::string& error) {
  Detach();
  window.MakeCurrent();
  auto gpu = std::make_unique<Gpu>();
  gpu->gles = window.isGLES();
  gpu->lit = ShaderProgram::Build("lit", BuiltinShaders::LitVertex(), BuiltinShaders::LitFragment(),
                                  gpu->gles, error);
  if (gpu->lit)
    gpu->sky = ShaderProgram::Build("sky", BuiltinShaders::SkyVertex(),
                                    BuiltinShaders::SkyFragment(), gpu->gles, error);
  if (gpu->sky)
    gpu->depth = ShaderProgram::Build("depth", BuiltinShaders::DepthVertex(),
                                      BuiltinShaders::DepthFragment(), gpu->gles, error);
  if (!gpu->depth) return false;
  if (!gpu->target.Resize(window.drawableSize(), kSamples, error)) return false;
  gpu->shadow = std::make_unique<ShadowMap>();

  glGenBuffers(1, &gpu->instanceBuffer);
  glGenVertexArrays(1, &gpu->emptyArray);
  const TextureImage white(1, 1);
  gpu->white = gpu->Upload(white);
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &gpu->anisotropy);
    gpu->anisotropy = std::min(gpu->anisotropy, 8.0f);
  }
  gpu->lit->Use();
  gpu->lit->Set("uTexture", 0);
  gpu->lit->Set("uShadowMap", 1);

  gpu_ = std::move(gpu);
  window_ = &window;
  // The context goes with the window: whatever is still held must go just before it.
  closeListener_ = window.AddCloseListener([this] {
    Release();
    window_ = nullptr;
  });
  runtime_.SetScreenSize(window.drawableSize());
  ReadSettings(runtime_.activeScene());
  return true;
}

void RenderSystem::Detach() {
  if (!window_) return;
  window_->MakeCurrent();
  window_->RemoveCloseListener(closeListener_);
  Release();
  window_ = nullptr;
}

void RenderSystem::Release() {
  if (!gpu_) return;
  const auto overlays = OverlaysOf(runtime_);
  for (OverlayPass* pass : overlays) pass->ReleaseGpuResources();
  gpu_.reset();
}

void RenderSystem::OnSceneLoaded(Scene& scene) {
  // Without a window nothing is drawn: no settings to read or warn about (Attach reads them).
  if (window_) ReadSettings(scene);
}

void RenderSystem::ReadSettings(const Scene& scene) {
  std::vector<std::string> problems;
  settings_ = RenderSettings::FromJson(scene.settings(), problems);
  for (const auto& p : problems)
    Log::EngineWarning("scene \"" + scene.name() + "\" settings/" + p + " (default used)");
}

void RenderSystem::OnRender() {
  stats_ = {};
  if (!gpu_ || !window_) return;
  const glm::ivec2 size = window_->drawableSize();
  if (size.x <= 0 || size.y <= 0) return;  // minimised
  if (runtime_.screenSize() != size) runtime_.SetScreenSize(size);
  std::string error;
  if (!gpu_->target.Resize(size, kSamples, error)) {
    if (!gpu_->reportedError) Log::EngineError(error);
    gpu_->reportedError = true;
    return;
  }

  Camera* camera = RenderRegistry::Of(runtime_).mainCamera();
  if (camera) {
    DrawScene(*camera);
  } else {
    gpu_->target.BindForDrawing();
    const glm::vec3 c = settings_.hasSky ? settings_.skyBottom : settings_.clearColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  DrawOverlays();
  gpu_->target.Resolve();
  gpu_->target.Present(size);

  if (const GLenum e = glGetError(); e != GL_NO_ERROR && !gpu_->reportedError) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", e);
    Log::EngineWarning(std::string("OpenGL reported error ") + code + " while drawing a frame");
    gpu_->reportedError = true;
  }
}

void RenderSystem::DrawScene(Camera& camera) {
  Gpu& gpu = *gpu_;
  const glm::ivec2 size = gpu.target.size();
  const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  const glm::mat4 view = camera.viewMatrix();
  const glm::mat4 projection = camera.projectionMatrix(aspect);
  const glm::mat4 viewProjection = projection * view;
  const Transform& eyeTransform = camera.transform();
  const glm::vec3 eye = eyeTransform.position();
  const float reach = settings_.fog ? std::min(settings_.fogEnd, camera.farClip) : camera.farClip;

  drawList_.Build(RenderRegistry::Of(runtime_).renderers(), viewProjection, eye, reach);
  stats_.visible = drawList_.visibleCount();
  stats_.culled = drawList_.culledCount();

  // GPU copies of what this frame needs, made on first use.
  for (const auto& batch : drawList_.batches()) {
    const auto meshId = static_cast<size_t>(batch.mesh);
    if (gpu.meshes.size() <= meshId) gpu.meshes.resize(meshId + 1);
    if (!gpu.meshes[meshId])
      gpu.meshes[meshId] = std::make_unique<GpuMesh>(drawList_.meshes().mesh(batch.mesh));
    if (batch.texture >= 0) {
      const auto textureId = static_cast<size_t>(batch.texture);
      if (gpu.textures.size() <= textureId) gpu.textures.resize(textureId + 1, 0);
      if (!gpu.textures[textureId])
        gpu.textures[textureId] = gpu.Upload(drawList_.textures().image(batch.texture));
    }
  }
  const auto& instances = drawList_.instances();
  glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceBuffer);
  const size_t bytes = instances.size() * sizeof(InstanceData);
  if (bytes > gpu.instanceCapacity) gpu.instanceCapacity = std::max(bytes * 3 / 2, size_t{4096});
  // A fresh store each frame, so the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.instanceCapacity), nullptr,
               GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());

  // Lights: the first one on shades and casts shadows; a scene with none gets a sun.
  std::vector<SceneLight> lights;
  for (Light* l : RenderRegistry::Of(runtime_).lights()) {
    if (static_cast<int>(lights.size()) == kMaxLights) break;
    lights.push_back(
        {l->direction(), glm::vec3(l->color), std::max(l->intensity, 0.0f), l->shadows});
  }
  if (lights.empty()) lights.push_back(kDefaultSun);
  glm::vec3 directions[kMaxLights], colours[kMaxLights];
  for (size_t i = 0; i < lights.size(); ++i) {
    directions[i] = lights[i].direction;
    colours[i] = ToLinear(lights[i].color) * lights[i].intensity;
  }
  const SceneLight& sun = lights.front();

  // Shadow map.
  const bool castShadows = settings_.shadows && sun.shadows &&
                           std::any_of(drawList_.batches().begin(), drawList_.batches().end(),
                                       [](const DrawBatch& b) { return b.castsShadows; });
  glm::mat4 lightViewProjection(1.0f);
  const float shadowReach = std::min(settings_.shadowDistance, reach);
  if (castShadows) {
    ShadowView sv;
    sv.eye = eye;
    sv.forward = eyeTransform.forward();
    sv.right = eyeTransform.right();
    sv.up = eyeTransform.up();
    sv.verticalFov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
    sv.aspect = aspect;
    sv.nearClip = camera.nearClip;
    sv.distance = shadowReach;
    lightViewProjection = ShadowMap::Fit(sv, sun.direction, ShadowMap::kSize);
    gpu.shadow->BeginDrawing();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    gpu.depth->Use();
    gpu.depth->Set("uLightViewProjection", lightViewProjection);
    for (const auto& b : drawList_.batches()) {
      if (!b.castsShadows) continue;
      gpu.meshes[static_cast<size_t>(b.mesh)]->DrawInstanced(gpu.instanceBuffer, b.first,
                                                             static_cast<int>(b.count));
      ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // Sky, or the plain background.
  gpu.target.BindForDrawing();
  const glm::vec3 clear = settings_.hasSky ? settings_.skyBottom : settings_.clearColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const glm::vec3 skyTop = settings_.hasSky ? settings_.skyTop : settings_.clearColor;
  const glm::vec3 skyBottom = settings_.hasSky ? settings_.skyBottom : settings_.clearColor;
  const glm::vec3 sunColour =
      settings_.hasSky ? sun.color * std::min(sun.intensity, 1.5f) : glm::vec3(0.0f);
  const glm::vec4 fog(settings_.fogStart, settings_.fogEnd, settings_.fog ? 1.0f : 0.0f, 0.0f);
  auto skyUniforms = [&](ShaderProgram& p) {
    p.Set("uSkyTop", skyTop);
    p.Set("uSkyBottom", skyBottom);
    p.Set("uSunDirection", -sun.direction);
    p.Set("uSunColor", sunColour);
    p.Set("uFogColor", settings_.fogColor);
    p.Set("uFog", fog);
    p.Set("uCameraPosition", eye);
  };
  if (settings_.hasSky) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    gpu.sky->Use();
    skyUniforms(*gpu.sky);
    gpu.sky->Set("uInverseViewProjection", glm::inverse(viewProjection));
    glBindVertexArray(gpu.emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
  }

  // The meshes: solid first, then see-through ones over them without writing depth.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view mirrors z (Camera::viewMatrix), which turns windings
  glDisable(GL_BLEND);
  ShaderProgram& lit = *gpu.lit;
  lit.Use();
  skyUniforms(lit);
  lit.Set("uViewProjection", viewProjection);
  lit.Set("uLightViewProjection", lightViewProjection);
  lit.Set("uShadowNormalOffset", castShadows ? 2.5f * 2.0f * shadowReach / ShadowMap::kSize : 0.0f);
  lit.Set("uAmbient", ToLinear(settings_.ambient));
  lit.Set("uLightCount", static_cast<int>(lights.size()));
  lit.SetArray("uLightDirection", directions, static_cast<int>(lights.size()));
  lit.SetArray("uLightColor", colours, static_cast<int>(lights.size()));
  lit.Set("uShadow", glm::vec4(castShadows ? settings_.shadowStrength : 0.0f,
                               1.0f / ShadowMap::kSize, shadowReach * 0.75f, shadowReach));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, gpu.shadow->texture());
  glActiveTexture(GL_TEXTURE0);
  bool blending = false;
  for (const auto& b : drawList_.batches()) {
    if (b.transparent && !blending) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      blending = true;
    }
    glBindTexture(GL_TEXTURE_2D,
                  b.texture >= 0 ? gpu.textures[static_cast<size_t>(b.texture)] : gpu.white);
    gpu.meshes[static_cast<size_t>(b.mesh)]->DrawInstanced(gpu.instanceBuffer, b.first,
                                                           static_cast<int>(b.count));
    ++stats_.drawCalls;
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void RenderSystem::DrawOverlays() {
  const auto overlays = OverlaysOf(runtime_);  // a pass may remove itself while drawing
  if (overlays.empty()) return;
  const glm::ivec2 size = gpu_->target.size();
  for (OverlayPass* pass : overlays) {
    gpu_->target.BindForDrawing();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    pass->DrawOverlay(size.x, size.y);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

bool RenderSystem::ReadPixels(TextureImage& out) const {
  if (!gpu_ || !window_) return false;
  return gpu_->target.Read(out);
}

bool RenderSystem::Screenshot(const std::filesystem::path& file, std::string& error) const {
  TextureImage image;
  if (!ReadPixels(image)) {
    error = "no frame has been drawn yet, so there is no screenshot for " + file.string();
    return false;
  }
  return PngFile::Write(file, image, error);
}

}  // namespace engine
