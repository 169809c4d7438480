#pragma once
// A mesh in GPU memory: vertex and index buffers in a vertex array, drawn instanced with
// per-instance data (InstanceData) read from a shared instance buffer.
#include <cstddef>
#include <cstdint>

#include "engine/render/MeshData.h"

namespace engine {

class GpuMesh {
 public:
  explicit GpuMesh(const MeshData& data);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  /// Draws `count` instances starting at instance `first` of `instanceBuffer`.
  void DrawInstanced(unsigned int instanceBuffer, size_t first, int count) const;

 private:
  unsigned int vertexArray_ = 0;
  unsigned int vertexBuffer_ = 0;
  unsigned int indexBuffer_ = 0;
  int indexCount_ = 0;
};

}  // namespace engine
