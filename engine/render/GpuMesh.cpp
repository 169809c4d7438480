/*
 * Uploads a mesh once into static buffers and draws ranges of instances from a buffer the caller
 * owns. The constructor records the vertex layout and enables the instance slots, but leaves their
 * pointers unset; DrawInstanced sets those on every call. Construction, drawing and destruction
 * all issue GL calls, so each needs the context to be current.
 */
#include "engine/render/GpuMesh.h"

#include <epoxy/gl.h>

#include "engine/render/DrawList.h"

namespace engine {
namespace {

constexpr GLuint kFirstInstanceSlot = 3;  // 3..6 model matrix, 7 colour, 8 uv, 9 params

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
const void* Offset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GpuMesh::GpuMesh(const MeshData& data) : indexCount_(static_cast<int>(data.indices.size())) {
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The vertex array remembers this binding, so it must be made while the array is bound; drawing
  // then needs no index buffer bind.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)), data.indices.data(),
               GL_STATIC_DRAW);
  constexpr GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
  for (GLuint slot = kFirstInstanceSlot; slot < kFirstInstanceSlot + 7; ++slot) {
    glEnableVertexAttribArray(slot);
    // A divisor of 1 advances the slot once per instance instead of once per vertex.
    glVertexAttribDivisor(slot, 1);
  }
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

void GpuMesh::DrawInstanced(unsigned int instanceBuffer, size_t first, int count) const {
  if (count <= 0 || indexCount_ == 0) return;
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // OpenGL ES 3.0 has no base instance, so the instance attributes point at the group.
  constexpr GLsizei stride = sizeof(InstanceData);
  // For example, first = 10 skips ten whole InstanceData records, and each attribute adds its own
  // offset within the record.
  const size_t base = first * sizeof(InstanceData);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(
        kFirstInstanceSlot + column, 4, GL_FLOAT, GL_FALSE, stride,
        Offset(base + offsetof(InstanceData, model) + column * sizeof(glm::vec4)));
  glVertexAttribPointer(kFirstInstanceSlot + 4, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(InstanceData, color)));
  glVertexAttribPointer(kFirstInstanceSlot + 5, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(InstanceData, uvTransform)));
  glVertexAttribPointer(kFirstInstanceSlot + 6, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(InstanceData, params)));
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr, count);
}

}  // namespace engine
