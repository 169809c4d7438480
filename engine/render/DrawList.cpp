/*
 * Turns the scene's mesh renderers into instanced draw batches. Build refreshes each renderer's
 * cached ids, matrix and bounding sphere, then sorts what it keeps into per-mesh caster lists and
 * groups of visible instances. Both end up in one instance array, visible instances first, which
 * batches address by first and count. Groups and caster lists are emptied each frame but never
 * removed, so the positions held in groupIndex_ stay valid.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "engine/core/Object.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// Brings the renderer's cache up to date, redoing just the parts whose mesh name, transform
// version or texture name changed. A new mesh also forces the sphere to be recomputed, since its
// centre and radius come from the mesh.
void DrawList::Refresh(MeshRenderer& r) {
  auto& cache = r.cache_;
  const Transform& t = r.transform();
  const bool meshChanged = !cache.valid || cache.meshName != r.mesh;
  if (meshChanged) {
    cache.meshName = r.mesh;
    cache.meshId = meshes_.Find(r.mesh);
  }
  if (meshChanged || cache.transformVersion != t.version()) {
    cache.model = t.localToWorld();
    cache.transformVersion = t.version();
    if (cache.meshId >= 0) {
      const glm::mat3 m(cache.model);
      // The matrix columns are the scaled axes. Taking the longest keeps the sphere around an
      // unevenly scaled mesh: scale (1, 3, 1) turns radius 0.5 into 1.5.
      const float scale =
          std::sqrt(std::max({glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2])}));
      cache.centre = glm::vec3(cache.model * glm::vec4(meshes_.centre(cache.meshId), 1.0f));
      cache.radius = meshes_.radius(cache.meshId) * scale;
    }
  }
  if (!cache.valid || cache.textureName != r.material_.mainTexture) {
    cache.textureName = r.material_.mainTexture;
    cache.textureId = textures_.Find(cache.textureName);
  }
  cache.valid = true;
}

DrawList::Group& DrawList::GroupFor(int mesh, int texture, bool transparent, bool shadows) {
  // Mesh id in the high 32 bits, texture + 1 in bits 2 to 31, then the two flags. Adding 1 maps
  // "no texture" (-1) to 0: mesh 2, untextured, solid and casting gives 0x200000001.
  const uint64_t key =
      (static_cast<uint64_t>(static_cast<uint32_t>(mesh)) << 32) |
      (static_cast<uint64_t>(static_cast<uint32_t>(texture + 1) & 0x3FFFFFFFu) << 2) |
      (transparent ? 2u : 0u) | (shadows ? 1u : 0u);
  auto [it, added] = groupIndex_.try_emplace(key, groups_.size());
  if (added) {
    Group group;
    group.batch.mesh = mesh;
    group.batch.texture = texture;
    group.batch.transparent = transparent;
    group.batch.castsShadows = shadows && !transparent;
    groups_.push_back(std::move(group));
  }
  // The reference lasts only until the next call that adds a group, because groups_ may then
  // reallocate.
  return groups_[it->second];
}

void DrawList::SetDetail(float pixelsPerUnit, float shadowTexelsPerUnit) {
  pixelsPerUnit_ = std::max(pixelsPerUnit, 0.0f);
  shadowTexelsPerUnit_ = std::max(shadowTexelsPerUnit, 0.0f);
}

void DrawList::Build(const std::vector<MeshRenderer*>& renderers, const glm::mat4& viewProjection,
                     const glm::vec3& eye, float maxDistance,
                     const glm::mat4* shadowViewProjection) {
  // The ids in a renderer's cache belong to one list; a second list starts them afresh.
  for (auto& g : groups_) {
    g.items.clear();
    g.depths.clear();
    g.nearest = std::numeric_limits<float>::max();
  }
  for (auto& c : casters_) c.clear();
  culled_ = 0;
  const Frustum frustum(viewProjection);
  // The identity matrix is only a filler; the caster test below checks the pointer before it uses
  // this volume.
  const Frustum shadowVolume(shadowViewProjection ? *shadowViewProjection : glm::mat4(1.0f));
  for (MeshRenderer* r : renderers) {
    // Cached ids index this list's own libraries, so a cache filled by another list must be
    // dropped before Refresh trusts it.
    if (r->cache_.owner != this) {
      r->cache_ = {};
      r->cache_.owner = this;
    }
    Refresh(*r);
    const auto& cache = r->cache_;
    // An unknown mesh name has id -1 and no sphere; it is skipped without counting as culled.
    if (cache.meshId < 0) continue;
    const Material& m = r->material_;
    const bool transparent = m.color.a < 0.999f;
    if (shadowViewProjection && r->castShadows && !transparent &&
        shadowVolume.IntersectsSphere(cache.centre, cache.radius)) {
      int detail = cache.meshId;
      // Radius 0.5 at 40 texels per unit covers 20 texels, which DetailFor maps to level 1.
      if (shadowTexelsPerUnit_ > 0.0f)
        detail =
            meshes_.Detail(detail, MeshLibrary::DetailFor(cache.radius * shadowTexelsPerUnit_));
      const auto mesh = static_cast<size_t>(detail);
      if (casters_.size() <= mesh) casters_.resize(mesh + 1);
      casters_[mesh].push_back(cache.model);
    }
    const float distance = glm::length(cache.centre - eye);
    if (distance - cache.radius > maxDistance ||
        !frustum.IntersectsSphere(cache.centre, cache.radius)) {
      ++culled_;
      continue;
    }
    int mesh = cache.meshId;
    // With radius 0.5, 800 pixels per unit and distance 10.5, the result is 400 / 10 = 40 pixels,
    // so level 1. The 1e-3 floor keeps the divisor positive when the eye is inside the sphere.
    if (pixelsPerUnit_ > 0.0f) {
      // Measured at the sphere's nearest point, so a mesh is never coarser than it looks.
      const float pixels = cache.radius * pixelsPerUnit_ / std::max(distance - cache.radius, 1e-3f);
      mesh = meshes_.Detail(mesh, MeshLibrary::DetailFor(pixels));
    }
    Group& group = GroupFor(mesh, cache.textureId, transparent, r->castShadows);
    group.items.push_back({cache.model, m.color, glm::vec4(m.mainTextureOffset, m.mainTextureScale),
                           glm::vec4(m.emission, m.specular, 0.0f, 0.0f)});
    group.depths.push_back(distance);
    group.nearest = std::min(group.nearest, distance - cache.radius);
  }

  // Near to far, groups and the solid instances in them: what is hidden behind something
  // already drawn fails the depth test before it is shaded.
  groupOrder_.resize(groups_.size());
  std::iota(groupOrder_.begin(), groupOrder_.end(), size_t{0});
  std::sort(groupOrder_.begin(), groupOrder_.end(),
            [&](size_t a, size_t b) { return groups_[a].nearest < groups_[b].nearest; });
  batches_.clear();
  instances_.clear();
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t index : groupOrder_) {
      Group& g = groups_[index];
      if (g.items.empty() || g.batch.transparent != (pass == 1)) continue;
      DrawBatch batch = g.batch;
      batch.first = static_cast<uint32_t>(instances_.size());
      batch.count = static_cast<uint32_t>(g.items.size());
      // Sorts indices rather than the instances themselves, so items and depths stay paired and no
      // large structs are swapped.
      order_.resize(g.items.size());
      std::iota(order_.begin(), order_.end(), 0u);
      if (g.batch.transparent)
        std::sort(order_.begin(), order_.end(),
                  [&](uint32_t a, uint32_t b) { return g.depths[a] > g.depths[b]; });
      else
        std::sort(order_.begin(), order_.end(),
                  [&](uint32_t a, uint32_t b) { return g.depths[a] < g.depths[b]; });
      for (uint32_t i : order_) instances_.push_back(g.items[i]);
      batches_.push_back(batch);
    }
  }
  // Must be taken before the casters are appended: shadowCasterCount() is whatever follows this
  // point.
  visible_ = instances_.size();

  shadowBatches_.clear();
  for (size_t mesh = 0; mesh < casters_.size(); ++mesh) {
    if (casters_[mesh].empty()) continue;
    DrawBatch batch;
    batch.mesh = static_cast<int>(mesh);
    batch.castsShadows = true;
    batch.first = static_cast<uint32_t>(instances_.size());
    batch.count = static_cast<uint32_t>(casters_[mesh].size());
    for (const glm::mat4& model : casters_[mesh]) {
      InstanceData caster;
      caster.model = model;
      instances_.push_back(caster);
    }
    shadowBatches_.push_back(batch);
  }
}

}  // namespace engine
