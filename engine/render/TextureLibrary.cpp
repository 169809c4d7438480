#include "engine/render/TextureLibrary.h"

#include "engine/render/TextureFactory.h"

namespace engine {

int TextureLibrary::Find(const std::string& name) {
  if (name.empty()) return -1;
  if (auto it = ids_.find(name); it != ids_.end()) return it->second;
  auto painted = TextureFactory::Build(name);
  if (!painted) return ids_[name] = -1;
  images_.push_back(std::move(*painted));
  return ids_[name] = static_cast<int>(images_.size()) - 1;
}

}  // namespace engine
