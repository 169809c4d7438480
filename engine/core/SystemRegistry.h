#pragma once
// The engine's systems and the one order in which every runtime makes them.
//
// Each frame phase visits the systems in this order, so the order is written here, once,
// rather than found by whichever system happened to be asked for first. A system class
// registers itself in its source file with KESTREL_SYSTEM(Class, SystemOrder::Slot).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/SystemSlot.h"

namespace engine {

class Runtime;

enum class SystemOrder : int {
  Input,           ///< the frame's input state and where it comes from
  Advertising,     ///< the simulated ad network: its answers come before the interface's
  Http,            ///< background requests, collected each frame
  Interface,       ///< canvases: layout, pointer routing, the interface overlay
  Physics,         ///< colliders, triggers, ray casts
  Animation,       ///< animators
  Audio,           ///< sources and the mixer
  RenderRegistry,  ///< cameras, renderers and lights of the scene
  Overlays,        ///< what is drawn over the 3D view
  Render,          ///< the frame drawn (windowed only)
  RemoteServices,  ///< the shared leaderboard and analytics server, when connected
  Leaderboard,
  Analytics,
};

class SystemRegistry {
 public:
  using Factory = std::function<std::unique_ptr<System>(Runtime&)>;
  struct Entry {
    SystemOrder order;
    size_t slot;  ///< SystemSlot::Of the class
    Factory make;
    uint8_t steps;  ///< the phases whose steps the class defines (System::StepsOf)
  };

  static SystemRegistry& Instance();
  void Add(SystemOrder order, size_t slot, Factory make, uint8_t steps);
  /// The registered systems in SystemOrder.
  std::vector<const Entry*> InOrder() const;

 private:
  std::vector<Entry> entries_;
};

template <typename T>
struct SystemRegistrar {
  explicit SystemRegistrar(SystemOrder order) {
    SystemRegistry::Instance().Add(
        order, SystemSlot::Of<T>(), [](Runtime& runtime) { return std::make_unique<T>(runtime); },
        System::StepsOf<T>());
  }
};

}  // namespace engine

/// Registers a system class in its place of the creation order (in the class's .cpp).
#define KESTREL_SYSTEM(Type, slot)                                             \
  static const ::engine::SystemRegistrar<Type> kestrelSystemRegistrar_##Type { \
    slot                                                                       \
  }
