#pragma once
// The generated textures by name, each known by a small id from then on.
//
// Only names are kept: a texture is painted when it is uploaded and its pixels go with the
// upload, since the driver keeps a copy of its own (with its mipmaps). Painting is
// repeatable, so a new graphics context paints it again.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/TextureImage.h"

namespace engine {

class TextureLibrary {
 public:
  /// The texture's id; -1 for no name or an unknown one.
  int Find(const std::string& name);
  /// The pixels of texture `id`, painted afresh.
  TextureImage Paint(int id) const;
  const std::string& name(int id) const { return names_[static_cast<size_t>(id)]; }
  int count() const { return static_cast<int>(names_.size()); }

 private:
  std::unordered_map<std::string, int> ids_;
  std::vector<std::string> names_;
};

}  // namespace engine
