#pragma once
// What the renderer draws over the 3D view, in overlayOrder (interface, ad overlay).
#include <vector>

#include "engine/core/System.h"

namespace engine {

class OverlayPass;

class OverlayList : public System {
 public:
  explicit OverlayList(Runtime& /*runtime*/) {}
  static OverlayList& Of(Runtime& runtime);

  /// Adds a pass once; passes of equal order keep the order they were added in.
  void Add(OverlayPass* pass);
  void Remove(OverlayPass* pass);
  const std::vector<OverlayPass*>& passes() const { return passes_; }

 private:
  std::vector<OverlayPass*> passes_;
};

}  // namespace engine
