#pragma once
// The mesh renderers, cameras and lights that are on in the scene, kept as they switch.
//
// Components add themselves when enabled and leave when disabled, so the renderer never
// walks the object tree. No drawing happens here: headless runs keep it too (finding the
// main camera is game logic as well).
#include <cstddef>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class Runtime;

class RenderRegistry : public System {
 public:
  explicit RenderRegistry(Runtime& /*runtime*/) {}
  ~RenderRegistry() override;
  static RenderRegistry& Of(Runtime& runtime);

  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);

  /// Enabled renderers on shown objects; the order is not scene order.
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  /// In the order they were switched on (scene order at load).
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  /// The camera tagged "MainCamera", else the first one on, else nullptr.
  Camera* mainCamera() const;

 private:
  std::vector<MeshRenderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
};

}  // namespace engine
