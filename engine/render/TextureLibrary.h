#pragma once
// The generated textures by name, each painted once and known by a small id from then on.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/TextureImage.h"

namespace engine {

class TextureLibrary {
 public:
  /// The texture's id, painting it on first use; -1 for no name or an unknown one.
  int Find(const std::string& name);
  const TextureImage& image(int id) const { return images_[static_cast<size_t>(id)]; }
  int count() const { return static_cast<int>(images_.size()); }

 private:
  std::unordered_map<std::string, int> ids_;
  std::vector<TextureImage> images_;
};

}  // namespace engine
