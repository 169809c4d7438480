/*
 * Numbers names by their place in names_, which lets Paint turn an id back into a name.
 */
#include "engine/render/TextureLibrary.h"

#include <algorithm>

#include "engine/render/TextureFactory.h"

namespace engine {

int TextureLibrary::Find(const std::string& name) {
  if (name.empty()) return -1;
  if (auto it = ids_.find(name); it != ids_.end()) return it->second;
  const auto& known = TextureFactory::Names();
  // The -1 is remembered too, so an unknown name is searched for only once.
  if (std::find(known.begin(), known.end(), name) == known.end()) return ids_[name] = -1;
  names_.push_back(name);
  return ids_[name] = static_cast<int>(names_.size()) - 1;
}

TextureImage TextureLibrary::Paint(int id) const {
  auto painted = TextureFactory::Build(names_[static_cast<size_t>(id)]);
  return painted ? std::move(*painted) : TextureImage(1, 1);
}

}  // namespace engine
