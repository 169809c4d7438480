#pragma once
// Writes pictures as PNG files (screenshots).
#include <filesystem>
#include <string>

#include "engine/render/TextureImage.h"

namespace engine {

class PngFile {
 public:
  /// Writes `image` (rows from the bottom up) top row first, as PNG viewers expect. False
  /// with `error` naming the file when it cannot be written.
  static bool Write(const std::filesystem::path& file, const TextureImage& image,
                    std::string& error);
};

}  // namespace engine
