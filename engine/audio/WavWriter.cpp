/*
 * Writes float stereo to a 16-bit PCM WAV file piece by piece. Open writes a header for zero
 * frames, Write appends samples and counts frames, and Close goes back to put the final sizes in
 * the header.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {
void Put32(std::ofstream& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.write(b, 4);
}
void Put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
constexpr int kChannels = 2;
constexpr int kBytesPerValue = 2;
}  // namespace

WavWriter::~WavWriter() {
  Close();
}

bool WavWriter::Open(const std::filesystem::path& path, int sampleRate, std::string& error) {
  // Finishes a file still open, whose header needs the old rate and frame count before they are
  // replaced.
  Close();
  out_.open(path, std::ios::binary | std::ios::trunc);
  open_ = out_.is_open();
  if (!out_) {
    error = "cannot write " + path.string();
    return false;
  }
  sampleRate_ = sampleRate;
  frames_ = 0;
  WriteHeader();
  return true;
}

void WavWriter::WriteHeader() {
  // Capped so that adding 36 still fits the 32-bit size field.
  const auto dataBytes = static_cast<uint32_t>(
      std::min<int64_t>(frames_ * kChannels * kBytesPerValue, 0xFFFFFFFFll - 36));
  out_.write("RIFF", 4);
  Put32(out_, 36 + dataBytes);
  out_.write("WAVEfmt ", 8);
  Put32(out_, 16);
  Put16(out_, 1);
  Put16(out_, kChannels);
  Put32(out_, static_cast<uint32_t>(sampleRate_));
  Put32(out_, static_cast<uint32_t>(sampleRate_ * kChannels * kBytesPerValue));
  Put16(out_, kChannels * kBytesPerValue);
  Put16(out_, 8 * kBytesPerValue);
  out_.write("data", 4);
  Put32(out_, dataBytes);
}

void WavWriter::Write(const float* stereo, int frames) {
  if (!out_.is_open() || frames <= 0) return;
  std::vector<char> bytes(static_cast<size_t>(frames) * kChannels * kBytesPerValue);
  for (size_t i = 0; i < static_cast<size_t>(frames) * kChannels; ++i) {
    const float v = std::clamp(stereo[i], -1.0f, 1.0f);
    // Scaling by 32767 keeps +1 inside int16_t; -1 becomes -32767 and 0.5 becomes 16384.
    const auto s = static_cast<int16_t>(std::lround(v * 32767.0f));
    bytes[i * 2] = static_cast<char>(s & 0xFF);
    bytes[i * 2 + 1] = static_cast<char>((s >> 8) & 0xFF);
  }
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  frames_ += frames;
}

void WavWriter::Close() {
  if (!out_.is_open()) return;
  // The header has a fixed 44 bytes, so rewriting it at the start leaves the samples untouched.
  // frames_ is kept until the next Open.
  out_.seekp(0);
  WriteHeader();
  out_.close();
  open_ = false;
}

}  // namespace engine
