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

/// When red, green and blue are equal everywhere, packs the picture as (grey, alpha) pairs
/// into the first half of its own pixels (no second copy of a large texture) and says so.
bool PackGreyAndMask(TextureImage& image) {
  auto& rgba = image.rgba;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (rgba[i] != rgba[i + 1] || rgba[i] != rgba[i + 2]) return false;
  for (size_t i = 0, j = 0; i + 3 < rgba.size(); i += 4, j += 2) {
    rgba[j] = rgba[i];
    rgba[j + 1] = rgba[i + 3];
  }
  return true;
}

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

std::string QualityText(RenderQuality::Level level, const RenderQuality& q) {
  char text[160];
  std::snprintf(text, sizeof text,
                "render quality %s: %d samples, shadow map %d, 3D view at %d%% of the window",
                std::string(RenderQuality::Name(level)).c_str(), q.samples, q.shadowMapSize,
                static_cast<int>(std::lround(q.renderScale * 100.0f)));
  return text;
}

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
  float maxAnisotropy = 1.0f;                    // what the driver offers; 1 without the extension
  float anisotropy = 1.0f;                       // what the quality asks, within that
  std::vector<std::unique_ptr<GpuMesh>> meshes;  // by MeshLibrary id
  std::vector<GLuint> textures;                  // by TextureLibrary id
  bool reportedError = false;
  bool compilerReleased = false;

  ~Gpu() {
    for (GLuint t : textures)
      if (t) glDeleteTextures(1, &t);
    if (white) glDeleteTextures(1, &white);
    if (emptyArray) glDeleteVertexArrays(1, &emptyArray);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
  }

  /// Uploads `image`, which it may rewrite on the way.
  GLuint Upload(TextureImage image) const {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Grey detail and a tint mask fit two channels: half the driver's copy, and the shader
    // reads the same four values through the swizzle.
    if (PackGreyAndMask(image)) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, image.width, image.height, 0, GL_RG, GL_UNSIGNED_BYTE,
                   image.rgba.data());
      const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_GREEN};
      for (int i = 0; i < 4; ++i)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
    } else {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, image.rgba.data());
    }
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    SetAnisotropy(id);
    return id;
  }

  // The track is seen at a grazing angle; without this its lines blur into grey. A software
  // driver pays for every extra sample in every pixel, though, so the quality decides.
  void SetAnisotropy(GLuint texture) const {
    if (maxAnisotropy <= 1.0f) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
  }
};

/// What the passes of one frame share: the camera's view and the lights.
struct RenderSystem::FrameView {
  glm::mat4 viewProjection{1.0f};
  glm::vec3 eye{0.0f};
  float reach = 0.0f;  // nothing further than this is drawn (fog's end or far clip)
  SceneLight lights[kMaxLights];
  int lightCount = 0;
  bool castShadows = false;
  glm::mat4 lightViewProjection{1.0f};
  float shadowReach = 0.0f;

  const SceneLight& sun() const { return lights[0]; }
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
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  rendererName_ = renderer ? renderer : "";
  defaultLevel_ = RenderQuality::DefaultFor(rendererName_);
  level_ = RenderQuality::Stored(runtime_.prefs(), defaultLevel_);
  qualitySettings_ = RenderQuality::Of(level_);
  const glm::ivec2 size = window.drawableSize();
  if (!gpu->target.Resize(size, size, qualitySettings_.samples, keepLastFrame_, error))
    return false;
  gpu->shadow = std::make_unique<ShadowMap>(qualitySettings_.shadowMapSize);

  glGenBuffers(1, &gpu->instanceBuffer);
  glGenVertexArrays(1, &gpu->emptyArray);
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &gpu->maxAnisotropy);
  gpu->anisotropy = std::clamp(qualitySettings_.anisotropy, 1.0f, gpu->maxAnisotropy);
  const TextureImage white(1, 1);
  gpu->white = gpu->Upload(white);
  gpu->lit->Use();
  gpu->lit->Set("uTexture", 0);
  gpu->lit->Set("uShadowMap", 1);

  gpu_ = std::move(gpu);
  window_ = &window;
  TakePart(SystemPhase::Render, true);
  // The context goes with the window: whatever is still held must go just before it.
  closeListener_ = window.AddCloseListener([this] {
    Release();
    window_ = nullptr;
  });
  runtime_.SetScreenSize(size);
  ReadSettings(runtime_.activeScene());
  Log::EngineInfo(QualityText(level_, qualitySettings_));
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

glm::ivec2 RenderSystem::sceneSize() const {
  return gpu_ ? gpu_->target.sceneSize() : glm::ivec2(0);
}

void RenderSystem::ApplyQuality(RenderQuality::Level level) {
  if (level == level_) return;
  level_ = level;
  qualitySettings_ = RenderQuality::Of(level);
  Gpu& gpu = *gpu_;
  if (gpu.shadow->size() != qualitySettings_.shadowMapSize)
    gpu.shadow = std::make_unique<ShadowMap>(qualitySettings_.shadowMapSize);
  const float anisotropy = std::clamp(qualitySettings_.anisotropy, 1.0f, gpu.maxAnisotropy);
  if (anisotropy != gpu.anisotropy) {
    gpu.anisotropy = anisotropy;
    for (GLuint t : gpu.textures)
      if (t) gpu.SetAnisotropy(t);
  }
  Log::EngineInfo(QualityText(level_, qualitySettings_));
}

bool RenderSystem::PrepareTarget(glm::ivec2 size) {
  const glm::vec2 scaled = glm::vec2(size) * qualitySettings_.renderScale;
  const glm::ivec2 sceneSize = glm::max(glm::ivec2(glm::round(scaled)), glm::ivec2(1));
  std::string error;
  if (gpu_->target.Resize(size, sceneSize, qualitySettings_.samples, keepLastFrame_, error))
    return true;
  if (!gpu_->reportedError) Log::EngineError(error);
  gpu_->reportedError = true;
  return false;
}

void RenderSystem::OnRender() {
  stats_ = {};
  if (!gpu_ || !window_) {
    TakePart(SystemPhase::Render, false);  // nothing to draw into until Attach
    return;
  }
  const glm::ivec2 size = window_->drawableSize();
  if (size.x <= 0 || size.y <= 0) return;  // minimised
  if (runtime_.screenSize() != size) runtime_.SetScreenSize(size);
  // A settings panel may have changed it this frame; one map lookup, so asked every time.
  ApplyQuality(RenderQuality::Stored(runtime_.prefs(), defaultLevel_));
  if (!PrepareTarget(size)) return;
  ReleaseCompiler();

  const auto overlays = OverlaysOf(runtime_);  // a pass may remove itself while drawing
  const size_t cover = CoveringOverlay(overlays, size);
  stats_.sceneHidden = cover < overlays.size();
  Camera* camera = RenderRegistry::Of(runtime_).mainCamera();
  if (camera && !stats_.sceneHidden) {
    const FrameView view = PrepareFrame(*camera);
    DrawShadowPass(view);
    BeginScene();
    SetLitUniforms(view);
    DrawMeshPass(false);
    DrawSkyPass(view);
    gpu_->lit->Use();
    DrawMeshPass(true);
    gpu_->target.ResolveScene();
  } else {
    ClearPicture();
  }
  DrawOverlayPass(overlays, stats_.sceneHidden ? cover : 0);
  gpu_->target.Present(size);

  if (const GLenum e = glGetError(); e != GL_NO_ERROR && !gpu_->reportedError) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", e);
    Log::EngineWarning(std::string("OpenGL reported error ") + code + " while drawing a frame");
    gpu_->reportedError = true;
  }
}

void RenderSystem::ReleaseCompiler() {
  // By the first frame every pass has built its programs (the interface's as it starts
  // drawing, earlier in the frame). The driver's shader compiler keeps its tables of built-in
  // functions (megabytes on a software driver) until told it may let them go; let go before
  // the first frame's uploads, they leave room for them. A later program builds them again.
  if (gpu_->compilerReleased) return;
  gpu_->compilerReleased = true;
  if (gpu_->gles || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
    glReleaseShaderCompiler();
}

size_t RenderSystem::CoveringOverlay(const std::vector<OverlayPass*>& overlays, glm::ivec2 size) {
  for (size_t i = overlays.size(); i-- > 0;)
    if (overlays[i]->CoversScreen(size.x, size.y)) return i;
  return overlays.size();
}

RenderSystem::FrameView RenderSystem::PrepareFrame(Camera& camera) {
  FrameView v;
  const glm::ivec2 size = gpu_->target.size();
  const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  v.viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
  const Transform& eye = camera.transform();
  v.eye = eye.position();
  v.reach = settings_.fog ? std::min(settings_.fogEnd, camera.farClip) : camera.farClip;

  // Lights: the first one on shades and casts shadows; a scene with none gets a sun.
  for (Light* l : RenderRegistry::Of(runtime_).lights()) {
    if (v.lightCount == kMaxLights) break;
    v.lights[v.lightCount++] = {l->direction(), glm::vec3(l->color), std::max(l->intensity, 0.0f),
                                l->shadows};
  }
  if (v.lightCount == 0) v.lights[v.lightCount++] = kDefaultSun;

  const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
  const bool shadows = settings_.shadows && v.sun().shadows;
  v.shadowReach = std::min(settings_.shadowDistance, v.reach);
  if (shadows) {
    ShadowView sv;
    sv.eye = v.eye;
    sv.forward = eye.forward();
    sv.right = eye.right();
    sv.up = eye.up();
    sv.verticalFov = fov;
    sv.aspect = aspect;
    sv.nearClip = camera.nearClip;
    sv.distance = v.shadowReach;
    v.lightViewProjection = ShadowMap::Fit(sv, v.sun().direction, gpu_->shadow->size());
  }
  // Coarser meshes where the full ones would add nothing a pixel could show.
  const float pixelsPerUnit =
      static_cast<float>(gpu_->target.sceneSize().y) * 0.5f / std::tan(fov * 0.5f);
  // The light's projection is a box: its first row's length is 2 / the map's width in units.
  const glm::mat4& light = v.lightViewProjection;
  const float texelsPerUnit = shadows
                                  ? glm::length(glm::vec3(light[0][0], light[1][0], light[2][0])) *
                                        static_cast<float>(gpu_->shadow->size()) * 0.5f
                                  : 0.0f;
  drawList_.SetDetail(pixelsPerUnit, texelsPerUnit);
  drawList_.Build(RenderRegistry::Of(runtime_).renderers(), v.viewProjection, v.eye, v.reach,
                  shadows ? &v.lightViewProjection : nullptr);
  v.castShadows = shadows && !drawList_.shadowBatches().empty();
  stats_.visible = drawList_.visibleCount();
  stats_.culled = drawList_.culledCount();
  stats_.shadowCasters = drawList_.shadowCasterCount();
  UploadFrame();
  return v;
}

void RenderSystem::UploadFrame() {
  Gpu& gpu = *gpu_;
  // GPU copies of what this frame needs, made on first use.
  auto meshFor = [&](const DrawBatch& batch) {
    const auto meshId = static_cast<size_t>(batch.mesh);
    if (gpu.meshes.size() <= meshId) gpu.meshes.resize(meshId + 1);
    if (!gpu.meshes[meshId])
      gpu.meshes[meshId] = std::make_unique<GpuMesh>(drawList_.meshes().mesh(batch.mesh));
  };
  for (const auto& batch : drawList_.shadowBatches()) meshFor(batch);
  for (const auto& batch : drawList_.batches()) {
    meshFor(batch);
    if (batch.texture >= 0) {
      const auto textureId = static_cast<size_t>(batch.texture);
      if (gpu.textures.size() <= textureId) gpu.textures.resize(textureId + 1, 0);
      if (!gpu.textures[textureId])
        gpu.textures[textureId] = gpu.Upload(drawList_.textures().Paint(batch.texture));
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
}

void RenderSystem::DrawShadowPass(const FrameView& v) {
  if (!v.castShadows) return;
  Gpu& gpu = *gpu_;
  gpu.shadow->BeginDrawing();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  gpu.depth->Use();
  gpu.depth->Set("uLightViewProjection", v.lightViewProjection);
  for (const auto& b : drawList_.shadowBatches()) {
    gpu.meshes[static_cast<size_t>(b.mesh)]->DrawInstanced(gpu.instanceBuffer, b.first,
                                                           static_cast<int>(b.count));
    ++stats_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void RenderSystem::BeginScene() {
  gpu_->target.BindScene();
  const glm::vec3 clear = settings_.hasSky ? settings_.skyBottom : settings_.clearColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderSystem::DrawSkyPass(const FrameView& v) {
  if (!settings_.hasSky) return;
  Gpu& gpu = *gpu_;
  // Where no solid mesh stands: the sky lies on the far plane.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  gpu.sky->Use();
  const SceneLight& sun = v.sun();
  gpu.sky->Set("uSkyTop", settings_.skyTop);
  gpu.sky->Set("uSkyBottom", settings_.skyBottom);
  gpu.sky->Set("uSunDirection", -sun.direction);
  gpu.sky->Set("uSunColor", sun.color * std::min(sun.intensity, 1.5f));
  gpu.sky->Set("uFogColor", settings_.fogColor);
  gpu.sky->Set("uFog",
               glm::vec4(settings_.fogStart, settings_.fogEnd, settings_.fog ? 1.0f : 0.0f, 0.0f));
  gpu.sky->Set("uCameraPosition", v.eye);
  gpu.sky->Set("uInverseViewProjection", glm::inverse(v.viewProjection));
  glBindVertexArray(gpu.emptyArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthFunc(GL_LESS);
  ++stats_.drawCalls;
}

void RenderSystem::SetLitUniforms(const FrameView& v) {
  Gpu& gpu = *gpu_;
  ShaderProgram& lit = *gpu.lit;
  lit.Use();
  // The fog fades toward the sky the lit shader works out too, so far objects melt into it.
  const SceneLight& sun = v.sun();
  const bool sky = settings_.hasSky;
  lit.Set("uSkyTop", sky ? settings_.skyTop : settings_.clearColor);
  lit.Set("uSkyBottom", sky ? settings_.skyBottom : settings_.clearColor);
  lit.Set("uSunDirection", -sun.direction);
  lit.Set("uSunColor", sky ? sun.color * std::min(sun.intensity, 1.5f) : glm::vec3(0.0f));
  lit.Set("uFogColor", settings_.fogColor);
  lit.Set("uFog",
          glm::vec4(settings_.fogStart, settings_.fogEnd, settings_.fog ? 1.0f : 0.0f, 0.0f));
  lit.Set("uCameraPosition", v.eye);
  lit.Set("uViewProjection", v.viewProjection);
  lit.Set("uLightViewProjection", v.lightViewProjection);
  const float texel = 1.0f / static_cast<float>(gpu.shadow->size());
  lit.Set("uShadowNormalOffset", v.castShadows ? 2.5f * 2.0f * v.shadowReach * texel : 0.0f);
  lit.Set("uAmbient", ToLinear(settings_.ambient));
  glm::vec3 directions[kMaxLights], colours[kMaxLights];
  for (int i = 0; i < v.lightCount; ++i) {
    directions[i] = v.lights[i].direction;
    colours[i] = ToLinear(v.lights[i].color) * v.lights[i].intensity;
  }
  lit.Set("uLightCount", v.lightCount);
  lit.SetArray("uLightDirection", directions, v.lightCount);
  lit.SetArray("uLightColor", colours, v.lightCount);
  lit.Set("uShadow", glm::vec4(v.castShadows ? settings_.shadowStrength : 0.0f, texel,
                               v.shadowReach * 0.75f, v.shadowReach));
  lit.Set("uShadowTaps", std::clamp(qualitySettings_.shadowTaps, 2, 3));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, gpu.shadow->texture());
  glActiveTexture(GL_TEXTURE0);
}

void RenderSystem::DrawMeshPass(bool seeThrough) {
  Gpu& gpu = *gpu_;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view mirrors z (Camera::viewMatrix), which turns windings
  if (seeThrough) {
    // Over the solid ones, blended, without hiding each other.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  for (const auto& b : drawList_.batches()) {
    if (b.transparent != seeThrough) continue;
    glBindTexture(GL_TEXTURE_2D,
                  b.texture >= 0 ? gpu.textures[static_cast<size_t>(b.texture)] : gpu.white);
    gpu.meshes[static_cast<size_t>(b.mesh)]->DrawInstanced(gpu.instanceBuffer, b.first,
                                                           static_cast<int>(b.count));
    ++stats_.drawCalls;
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void RenderSystem::ClearPicture() {
  gpu_->target.BindPicture();
  const glm::vec3 c = settings_.hasSky ? settings_.skyBottom : settings_.clearColor;
  glClearColor(c.r, c.g, c.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderSystem::DrawOverlayPass(const std::vector<OverlayPass*>& overlays, size_t first) {
  if (overlays.empty()) return;
  const glm::ivec2 size = gpu_->target.size();
  for (size_t i = first; i < overlays.size(); ++i) {
    gpu_->target.BindPicture();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    overlays[i]->DrawOverlay(size.x, size.y);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

bool RenderSystem::ReadPixels(TextureImage& out) const {
  if (!gpu_ || !window_) return false;
  return gpu_->target.Read(out);
}

void RenderSystem::KeepLastFrame(bool keep) {
  keepLastFrame_ = keep;
}

bool RenderSystem::Screenshot(const std::filesystem::path& file, std::string& error) const {
  TextureImage image;
  if (!keepLastFrame_) {
    error = "this run keeps no copy of its frames, so there is no screenshot for " + file.string();
    return false;
  }
  if (!ReadPixels(image)) {
    error = "no frame has been drawn yet, so there is no screenshot for " + file.string();
    return false;
  }
  return PngFile::Write(file, image, error);
}

}  // namespace engine
