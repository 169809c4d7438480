/*
 * Paints square textures by name from pure functions of u and v. Build finds the name in kTextures
 * and hands its painter to Paint, which calls it at each texel centre and stores the colour in a
 * TextureImage. The painters get their irregularity from Fractal, which sums Noise, which blends
 * Hash values, and their soft edges from SmoothStep, often by way of Band. Apart from the list of
 * names nothing is kept between calls, so a name gives the same pixels each time.
 */
#include "engine/render/TextureFactory.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace engine {
namespace {

constexpr int kSize = 256;
constexpr int kTrackSize = 512;  // the track fills half the screen, close up

// Flooring keeps negative input in range as well: -0.25 gives 0.75.
float Fract(float v) {
  return v - std::floor(v);
}

// Eases 0..1 with zero slope at both ends, so neighbouring noise cells join without a crease.
float Smooth(float t) {
  return t * t * (3.0f - 2.0f * t);
}

// The edges a and b must differ, since their distance is the divisor.
float SmoothStep(float a, float b, float v) {
  const float t = std::fmin(std::fmax((v - a) / (b - a), 0.0f), 1.0f);
  return Smooth(t);
}

/// A repeatable pseudo-random value 0..1 for a lattice point.
float Hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps on overflow, so every coordinate and seed is usable, negative ones
  // included.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so both 0 and 1 can be reached.
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

/// Value noise on a `period` x `period` lattice over the unit square, so it wraps.
float Noise(float u, float v, int period, int seed) {
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
  auto at = [&](int ix, int iy) {
    // Adding the period before the second modulo brings negative indices into range too. With
    // period 4, column 4 reads column 0 and column -1 reads column 3, which makes opposite edges
    // match.
    return Hash(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
  };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  // Blends along x on the two lattice rows, then between those rows along y.
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

/// Octaves of noise, 0..1.
float Fractal(float u, float v, int basePeriod, int octaves, int seed) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  int period = basePeriod;
  for (int i = 0; i < octaves; ++i) {
    // Each octave has a seed of its own, so the finer lattice does not echo the coarser one.
    sum += Noise(u, v, period, seed + i) * weight;
    total += weight;
    weight *= 0.5f;
    // Doubling keeps the period whole, which Noise needs in order to wrap.
    period *= 2;
  }
  // Two octaves weigh 0.5 + 0.25 = 0.75, and dividing by that restores the full 0..1 range. At
  // least one octave is needed, or this divides zero by zero.
  return sum / total;
}

using Painter = std::function<glm::vec4(float u, float v)>;

TextureImage Paint(const Painter& paint, int size) {
  TextureImage image(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Sampling at centres keeps u and v strictly between 0 and 1, so int(u * 8) in the painters
      // stays within 0..7.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      image.Set(x, y, paint(u, v));
    }
  return image;
}

glm::vec4 Tinted(float grey) {
  return {grey, grey, grey, 1.0f};
}

/// Antialiased band: 1 inside [from, to] of a repeating coordinate, soft over `soft`.
float Band(float t, float from, float to, float soft) {
  // Each edge is centred on its limit: the value is one half at `from` and `to`, and full only
  // from `from + soft` to `to - soft`.
  return SmoothStep(from - soft, from + soft, t) * (1.0f - SmoothStep(to - soft, to + soft, t));
}

glm::vec4 Checker(float u, float v) {
  // Eight squares a side is an even number, so the alternation carries on across the repeat.
  const int cx = static_cast<int>(u * 8.0f), cy = static_cast<int>(v * 8.0f);
  const float grain = 0.96f + 0.04f * Fractal(u, v, 16, 2, 3);
  return Tinted(((cx + cy) % 2 == 0 ? 1.0f : 0.72f) * grain);
}

glm::vec4 Flag(float u, float v) {
  const int cx = static_cast<int>(u * 8.0f), cy = static_cast<int>(v * 8.0f);
  const float grain = 0.96f + 0.04f * Fractal(u, v, 16, 2, 7);
  // Only the mask alternates; the colour is near white throughout, so the pattern appears once a
  // tint is applied.
  return {grain, grain, grain, (cx + cy) % 2 == 0 ? 1.0f : 0.0f};
}

glm::vec4 Stripes(float u, float v) {
  // Distance around the repeat to the middle of the white band (the second half).
  const float t = std::fabs(Fract(u * 4.0f) - 0.75f);
  // Takes the shorter way round the repeat: at 0.1, t is 0.65 and the distance is 0.35, the same
  // as from 0.75 up to 1.1.
  const float fromMiddle = std::fmin(t, 1.0f - t);
  const float white = 1.0f - SmoothStep(0.24f, 0.26f, fromMiddle);
  const float grain = 0.95f + 0.05f * Fractal(u, v, 8, 2, 5);
  return {grain, grain, grain, 1.0f - white};
}

glm::vec4 Lanes(float u, float v) {
  // Slabs: a seam every quarter of v and a faint mottling.
  const float slab = 0.9f + 0.1f * Fractal(u, v, 8, 3, 11);
  const float seam = 1.0f - 0.18f * Band(Fract(v * 4.0f), 0.0f, 0.012f, 0.006f) -
                     0.18f * Band(Fract(v * 4.0f), 0.988f, 1.0f, 0.006f);
  // Edges solid, lane lines at a third and two thirds, dashed along v.
  float line = Band(u, 0.0f, 0.035f, 0.004f) + Band(u, 0.965f, 1.0f, 0.004f);
  // Two dashes per repeat, each half a period long, so dash and gap are equal.
  const float dash = Band(Fract(v * 2.0f), 0.12f, 0.62f, 0.006f);
  line += dash * (Band(u, 0.322f, 0.345f, 0.004f) + Band(u, 0.655f, 0.678f, 0.004f));
  line = std::fmin(line, 1.0f);
  // Paint replaces the slab instead of multiplying it, so seams and mottling vanish under the
  // lines; the mask then keeps the lines untinted.
  const float grey = slab * seam * (1.0f - line) + 0.97f * line;
  return {grey, grey, grey, 1.0f - line};
}

glm::vec4 NoiseTexture(float u, float v) {
  return Tinted(0.72f + 0.28f * Fractal(u, v, 4, 5, 21));
}

glm::vec4 Gradient(float, float v) {
  // Brightens upwards from 0.55 to 1, since row 0 is the bottom one.
  return Tinted(0.55f + 0.45f * v);
}

glm::vec4 Grass(float u, float v) {
  const float patches = Fractal(u, v, 4, 4, 31);
  const float blades = Fractal(u * 1.0f, v, 64, 2, 37);
  // The weights add up to 1, so the brightest blade just reaches white.
  return Tinted(0.7f + 0.18f * patches + 0.12f * blades);
}

glm::vec4 Wood(float u, float v) {
  const float warp = Fractal(u, v, 4, 3, 41);
  // Twelve whole cycles across u, bent by a warp that itself wraps, let the grain meet at the
  // edges.
  const float grain = 0.5f + 0.5f * std::sin((u * 12.0f + warp * 2.0f) * 6.2831853f);
  const float fibres = Fractal(u, v, 32, 2, 43);
  return Tinted(0.72f + 0.16f * grain + 0.12f * fibres);
}

glm::vec4 Dots(float u, float v) {
  const float cu = Fract(u * 8.0f) - 0.5f, cv = Fract(v * 8.0f) - 0.5f;
  const float r = std::sqrt(cu * cu + cv * cv);
  const float dot = 1.0f - SmoothStep(0.2f, 0.23f, r);
  // White everywhere; the mask drops to 0 inside the dots, so a tint colours only what surrounds
  // them.
  return {1.0f, 1.0f, 1.0f, 1.0f - dot};
}

glm::vec4 Bricks(float u, float v) {
  const float rows = 8.0f, cols = 4.0f;
  const float row = std::floor(v * rows);
  // Odd rows move by half a brick to give the running bond.
  const float shifted = u * cols + (static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f);
  const float bu = Fract(shifted), bv = Fract(v * rows);
  const float mortar = 1.0f - Band(bu, 0.03f, 0.97f, 0.01f) * Band(bv, 0.06f, 0.94f, 0.02f);
  // The modulo gives both halves of a brick cut by the edge one shade: in an odd row, u = 0.95
  // gives 4.3 and so brick 0, as does u = 0.05 with 0.7.
  const int brick = static_cast<int>(std::floor(shifted)) % static_cast<int>(cols);
  const float shade = 0.8f + 0.2f * Hash(brick, static_cast<int>(row), 51);
  const float grain = 0.92f + 0.08f * Fractal(u, v, 16, 2, 53);
  const float grey = (shade * grain) * (1.0f - mortar) + 0.92f * mortar;
  return {grey, grey, grey, 1.0f - mortar};
}

struct Entry {
  const char* name;
  glm::vec4 (*paint)(float, float);
  int size = kSize;
};

// Names and Build both read this table, so a new row is enough to add a texture.
const Entry kTextures[] = {
    {"checker", Checker},    {"flag", Flag},
    {"stripes", Stripes},    {"lanes", Lanes, kTrackSize},
    {"noise", NoiseTexture}, {"gradient", Gradient},
    {"grass", Grass},        {"wood", Wood},
    {"dots", Dots},          {"bricks", Bricks},
};

}  // namespace

const std::vector<std::string>& TextureFactory::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& e : kTextures) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

std::optional<TextureImage> TextureFactory::Build(std::string_view name) {
  for (const auto& e : kTextures)
    if (name == e.name) return Paint(e.paint, e.size);
  return std::nullopt;
}

}  // namespace engine
