#pragma once
// What one frame draws: the visible mesh renderers, grouped so that each group is one
// instanced draw call, however many objects it holds.
//
// A group is one mesh with one texture, solid or see-through, casting shadows or not;
// colour, texture placement, glow and highlight travel with each instance. Solid groups and
// their instances are sorted near to far (less shading of hidden surfaces), see-through
// instances far to near (so they blend over what is behind them). Culling drops renderers whose
// bounding sphere lies outside the view volume or beyond `maxDistance` (the fog's end). Per
// renderer, the world matrix and bounding sphere are kept until its transform's version changes.
//
// The shadow casters are listed apart, one group per mesh: every solid caster inside the
// shadow map's own volume, seen or not, since what stands just off screen still throws its
// shadow into view, and what stands beyond the shadows' reach throws none.
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshLibrary.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

class MeshRenderer;

/// One instance as the GPU reads it (four attribute vectors for the matrix, then three).
struct InstanceData {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  glm::vec4 uvTransform{0.0f, 0.0f, 1.0f, 1.0f};  // offset xy, scale zw
  glm::vec4 params{0.0f};                         // emission, specular
};

struct DrawBatch {
  int mesh = -1;
  int texture = -1;  // -1: plain colour
  bool transparent = false;
  bool castsShadows = false;
  uint32_t first = 0;  // into instances()
  uint32_t count = 0;
};

class DrawList {
 public:
  /// Small and far renderers are drawn with coarser meshes (MeshLibrary::DetailFor):
  /// `pixelsPerUnit` is the pixels one unit covers one unit in front of the eye,
  /// `shadowTexelsPerUnit` the texels one unit covers in the shadow map. 0 keeps the full
  /// meshes (the default).
  void SetDetail(float pixelsPerUnit, float shadowTexelsPerUnit);

  /// Lists what `viewProjection` sees, and the casters inside `shadowViewProjection` when
  /// one is given.
  void Build(const std::vector<MeshRenderer*>& renderers, const glm::mat4& viewProjection,
             const glm::vec3& eye, float maxDistance,
             const glm::mat4* shadowViewProjection = nullptr);

  /// Solid groups first, then see-through ones; each group's instances are contiguous.
  const std::vector<DrawBatch>& batches() const { return batches_; }
  /// The casters' groups; their instances follow the seen ones in instances().
  const std::vector<DrawBatch>& shadowBatches() const { return shadowBatches_; }
  const std::vector<InstanceData>& instances() const { return instances_; }
  size_t visibleCount() const { return visible_; }
  size_t shadowCasterCount() const { return instances_.size() - visible_; }
  size_t culledCount() const { return culled_; }

  MeshLibrary& meshes() { return meshes_; }
  TextureLibrary& textures() { return textures_; }

 private:
  struct Group {
    DrawBatch batch;
    std::vector<InstanceData> items;
    std::vector<float> depths;                          // distance of each item from the eye
    float nearest = std::numeric_limits<float>::max();  // nearest point of any item
  };
  void Refresh(MeshRenderer& renderer);
  Group& GroupFor(int mesh, int texture, bool transparent, bool shadows);

  MeshLibrary meshes_;
  TextureLibrary textures_;
  std::vector<Group> groups_;  // kept between frames, so their storage is reused
  std::unordered_map<uint64_t, size_t> groupIndex_;
  std::vector<DrawBatch> batches_;
  std::vector<DrawBatch> shadowBatches_;
  std::vector<std::vector<glm::mat4>> casters_;  // by mesh id, kept between frames
  std::vector<InstanceData> instances_;
  size_t visible_ = 0;
  float pixelsPerUnit_ = 0.0f;
  float shadowTexelsPerUnit_ = 0.0f;
  std::vector<uint32_t> order_;
  std::vector<size_t> groupOrder_;
  size_t culled_ = 0;
};

}  // namespace engine
