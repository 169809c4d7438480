// Paints the program's icon: the track under a summer sky running toward a gold coin, in the
// colours of the first level. Built and run at build time; the game ships no picture files.
//   kestrel_icon OUT.png [SIZE]
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Colour {
  float r, g, b, a;
};

Colour Mix(Colour x, Colour y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

/// Coverage of a shape from its signed distance (negative inside), one pixel of softness.
float Cover(float distance) {
  return Clamp01(0.5f - distance);
}

float RoundedSquare(float x, float y, float half, float radius) {
  const float qx = std::abs(x) - half + radius, qy = std::abs(y) - half + radius;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

class Canvas {
 public:
  explicit Canvas(int size) : size_(size), pixels_(static_cast<size_t>(size * size)) {}
  void Blend(int x, int y, Colour c, float coverage) {
    Colour& p = pixels_[static_cast<size_t>(y * size_ + x)];
    const float a = c.a * coverage;
    const float out = a + p.a * (1.0f - a);
    if (out <= 0.0f) return;
    p = {(c.r * a + p.r * p.a * (1.0f - a)) / out, (c.g * a + p.g * p.a * (1.0f - a)) / out,
         (c.b * a + p.b * p.a * (1.0f - a)) / out, out};
  }
  bool Write(const std::string& file) const {
    std::vector<unsigned char> bytes;
    bytes.reserve(pixels_.size() * 4);
    for (const Colour& p : pixels_)
      for (float v : {p.r, p.g, p.b, p.a})
        bytes.push_back(static_cast<unsigned char>(std::lround(Clamp01(v) * 255.0f)));
    return stbi_write_png(file.c_str(), size_, size_, 4, bytes.data(), size_ * 4) != 0;
  }

 private:
  int size_;
  std::vector<Colour> pixels_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kestrel_icon OUT.png [SIZE]\n");
    return 2;
  }
  const int size = argc > 2 ? std::clamp(std::atoi(argv[2]), 16, 1024) : 256;
  const float s = static_cast<float>(size);
  Canvas canvas(size);
  const Colour skyTop{0.25f, 0.55f, 0.95f, 1}, skyLow{0.8f, 0.9f, 1.0f, 1};
  const Colour grass{0.5f, 0.8f, 0.32f, 1}, track{0.46f, 0.42f, 0.86f, 1};
  const Colour curb{0.95f, 0.2f, 0.25f, 1}, lane{1, 1, 1, 0.7f};
  const Colour gold{1.0f, 0.8f, 0.18f, 1}, rim{0.9f, 0.55f, 0.05f, 1};
  const float horizon = 0.45f;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      // Unit coordinates: x -1..1 left to right, v 0 at the top to 1 at the bottom.
      const float x = (static_cast<float>(px) + 0.5f) / s * 2.0f - 1.0f;
      const float v = (static_cast<float>(py) + 0.5f) / s;
      const float tile = Cover(RoundedSquare(x, v * 2.0f - 1.0f, 0.94f, 0.3f) * s * 0.5f);
      if (tile <= 0.0f) continue;
      Colour c = v < horizon ? Mix(skyTop, skyLow, v / horizon) : grass;
      if (v >= horizon) {
        // The track narrows toward the horizon; lanes and curbs follow it.
        const float depth = (v - horizon) / (1.0f - horizon);
        const float half = 0.08f + 0.72f * depth;
        const float u = x / half;
        const float px1 = 1.0f / (half * s);  // one pixel in track units
        if (std::abs(u) < 1.0f) c = Mix(c, track, Clamp01((1.0f - std::abs(u)) / px1));
        if (std::abs(u) >= 0.92f && std::abs(u) < 1.08f) c = curb;
        for (float line : {-1.0f / 3.0f, 1.0f / 3.0f})
          if (std::abs(u - line) < 0.025f + px1 && std::fmod(depth * 9.0f, 1.0f) < 0.6f)
            c = Mix(c, lane, lane.a);
      }
      // The coin hovering over the far end of the track.
      const float cy = 0.36f * 2.0f - 1.0f, radius = 0.34f;
      const float d = std::hypot(x, v * 2.0f - 1.0f - cy) - radius;
      const float edge = Cover(d * s * 0.5f);
      if (edge > 0.0f) {
        const float inner = Cover((d + 0.07f) * s * 0.5f);
        Colour coin = Mix(rim, gold, inner);
        const float shine =
            Clamp01(1.0f - std::hypot(x + 0.12f, v * 2.0f - 1.0f - cy + 0.12f) / (radius * 0.9f));
        coin = Mix(coin, Colour{1, 0.97f, 0.8f, 1}, shine * 0.5f * inner);
        c = Mix(c, coin, edge);
      }
      canvas.Blend(px, py, c, tile);
    }
  }
  if (!canvas.Write(argv[1])) {
    std::fprintf(stderr, "kestrel_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
