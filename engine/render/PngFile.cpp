/*
 * Turns a bottom-up RGBA picture into a PNG file: checks its size, flips the rows, encodes into
 * memory, then writes the bytes. The file is opened only after encoding, so a picture that fails
 * before that leaves an existing file as it was.
 */
#include "engine/render/PngFile.h"

#include <algorithm>
#include <fstream>
#include <vector>

// Kept private to this file, so nothing else in the program can clash with it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {
namespace {

// Appends rather than assigns, so the result is whole however many pieces the encoder hands over.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool PngFile::Write(const std::filesystem::path& file, const TextureImage& image,
                    std::string& error) {
  // The row copies below rely on this exact size: 2 by 3 pixels must hold 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() !=
          static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = "no picture to write to " + file.string();
    return false;
  }
  const int rowBytes = image.width * 4;
  std::vector<unsigned char> topDown(image.rgba.size());
  // With a height of 3, row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(y) * rowBytes, rowBytes,
                topDown.begin() + static_cast<std::ptrdiff_t>(image.height - 1 - y) * rowBytes);
  std::vector<unsigned char> png;
  if (!stbi_write_png_to_func(Append, &png, image.width, image.height, 4, topDown.data(),
                              rowBytes)) {
    error = "cannot encode the PNG for " + file.string();
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  // Tested after close, which flushes what is still buffered; a failed open shows up here too.
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace engine
