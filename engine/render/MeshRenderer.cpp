/*
 * Describes a mesh renderer's values to the type system, warns on creation about mesh and texture
 * names the factories do not list, and keeps the component in the RenderRegistry while it is
 * enabled. The registry sets registry_ when it takes the component in and clears it on removal or
 * on its own destruction, so a non-null pointer means "listed in a live registry". Nothing is
 * drawn here.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TextureFactory.h"

namespace engine {
namespace {

// The separator is left out while the result is still empty, so "box" and "quad" give "box, quad".
std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

bool Known(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh).Field("castShadows", &MeshRenderer::castShadows);
  // The material's values lie inside a member, where no pointer to a MeshRenderer field can reach,
  // so each one goes through a getter and setter pair.
  t.Property<glm::vec4>(
      "color", [](const MeshRenderer& r) { return r.material_.color; },
      [](MeshRenderer& r, const glm::vec4& v) { r.material_.color = v; });
  t.Property<std::string>(
      "texture", [](const MeshRenderer& r) { return r.material_.mainTexture; },
      [](MeshRenderer& r, const std::string& v) { r.material_.mainTexture = v; });
  t.Property<glm::vec2>(
      "textureOffset", [](const MeshRenderer& r) { return r.material_.mainTextureOffset; },
      [](MeshRenderer& r, const glm::vec2& v) { r.material_.mainTextureOffset = v; });
  t.Property<glm::vec2>(
      "textureScale", [](const MeshRenderer& r) { return r.material_.mainTextureScale; },
      [](MeshRenderer& r, const glm::vec2& v) { r.material_.mainTextureScale = v; });
  t.Property<float>(
      "emission", [](const MeshRenderer& r) { return r.material_.emission; },
      [](MeshRenderer& r, const float& v) { r.material_.emission = v; });
  t.Property<float>(
      "specular", [](const MeshRenderer& r) { return r.material_.specular; },
      [](MeshRenderer& r, const float& v) { r.material_.specular = v; });
}

void MeshRenderer::OnCreate() {
  // Said once here, in every kind of run; drawing then skips what it cannot make.
  if (!Known(MeshFactory::Names(), mesh))
    Log::EngineWarning(object().Path() + ": MeshRenderer has no mesh \"" + mesh +
                       "\" (meshes: " + Listed(MeshFactory::Names()) + ")");
  // An empty texture name means none was asked for and passes without a warning; the mesh name has
  // no such exception.
  if (!material_.mainTexture.empty() && !Known(TextureFactory::Names(), material_.mainTexture))
    Log::EngineWarning(object().Path() + ": MeshRenderer has no texture \"" +
                       material_.mainTexture + "\" (textures: " + Listed(TextureFactory::Names()) +
                       "); drawn plain");
}

void MeshRenderer::OnEnable() {
  RenderRegistry::Of(runtime()).Add(*this);
}

void MeshRenderer::OnDisable() {
  // Goes by the stored pointer, not Of(runtime()): a registry destroyed first has set it to null,
  // and then there is nothing to leave.
  if (registry_) registry_->Remove(*this);
}

// Destroyed while still listed, the component would leave a dangling pointer in the registry.
// After OnDisable the pointer is null and this does nothing.
MeshRenderer::~MeshRenderer() {
  if (registry_) registry_->Remove(*this);
}

}  // namespace engine
