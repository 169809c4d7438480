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
  void Build(const std::vector<MeshRenderer*>& renderers, const glm::mat4& viewProjection,
             const glm::vec3& eye, float maxDistance);

  /// Solid groups first, then see-through ones; each group's instances are contiguous.
  const std::vector<DrawBatch>& batches() const { return batches_; }
  const std::vector<InstanceData>& instances() const { return instances_; }
  size_t visibleCount() const { return instances_.size(); }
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
  std::vector<InstanceData> instances_;
  std::vector<uint32_t> order_;
  std::vector<size_t> groupOrder_;
  size_t culled_ = 0;
};

}  // namespace engine
