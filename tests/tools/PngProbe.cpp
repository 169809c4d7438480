// png_probe FILE X Y [X Y ...]: prints "R G B A" of each pixel (x from the left, y from the
// top), one line each, or a message and exit status 1. Script tests read screenshots with it.
#include <cstdio>
#include <cstdlib>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: png_probe FILE X Y [X Y ...]\n");
    return 1;
  }
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 4);
  if (!pixels) {
    std::fprintf(stderr, "png_probe: cannot read %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  int status = 0;
  for (int i = 2; i + 1 < argc; i += 2) {
    const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
    if (x < 0 || y < 0 || x >= width || y >= height) {
      std::fprintf(stderr, "png_probe: %d,%d is outside the %dx%d picture\n", x, y, width, height);
      status = 1;
      continue;
    }
    const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
    std::printf("%d %d %d %d\n", p[0], p[1], p[2], p[3]);
  }
  stbi_image_free(pixels);
  return status;
}
