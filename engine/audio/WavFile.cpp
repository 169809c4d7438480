/*
 * Turns WAV bytes into a clip of float samples. Read loads the whole file and hands it to Parse,
 * which first walks the chunks, noting the format and where the sound data lies, then checks what
 * it found and only then decodes. Decoding after the walk means the two chunks may come in either
 * order.
 */
#include "engine/audio/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Least significant byte first. The bytes pass through unsigned char because a signed char with
// its top bit set would spread its sign over the higher bits. The caller makes sure that at + 3 is
// inside b.
uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}

// Whole-number samples are scaled so the lowest becomes -1: 8-bit values are centred on 128, so 0
// gives -1 and 255 about 0.992. Floats pass unchanged, even beyond that range.
float Decode(const unsigned char* p, int bits, bool isFloat) {
  if (isFloat) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
  }
  switch (bits) {
    case 8:
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(p[0] | p[1] << 8) / 32768.0f;
    case 24: {
      int32_t v = p[0] | p[1] << 8 | p[2] << 16;
      // Extends the sign from bit 23: 0xFFFFFF becomes -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v / 8388608.0);
    }
    default: {
      const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 |
                                             static_cast<uint32_t>(p[3]) << 24);
      return static_cast<float>(v / 2147483648.0);
    }
  }
}

}  // namespace

std::shared_ptr<AudioClip> WavFile::Read(const std::filesystem::path& path, std::string name,
                                         std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return nullptr;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(bytes, std::move(name), error);
}

std::shared_ptr<AudioClip> WavFile::Parse(const std::string& b, std::string name,
                                          std::string& error) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    error = "not a WAV file";
    return nullptr;
  }
  int format = 0, channels = 0, rate = 0, bits = 0;
  bool haveFormat = false;
  size_t dataAt = 0, dataSize = 0;
  bool haveData = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const size_t size = U32(b, at + 4);
    const size_t body = at + 8;
    const size_t available = b.size() - body;
    if (id == "fmt ") {
      if (size < 16 || available < 16) break;
      format = U16(b, body);
      channels = U16(b, body + 2);
      rate = static_cast<int>(U32(b, body + 4));
      bits = U16(b, body + 14);
      // 0xFFFE marks the extensible layout, where the real format code is the first two bytes of
      // the field at offset 24, hence the 26 bytes.
      if (format == 0xFFFE && size >= 26 && available >= 26) format = U16(b, body + 24);
      haveFormat = true;
    } else if (id == "data") {
      dataAt = body;
      dataSize = std::min(size, available);  // a cut-off file keeps what it has
      haveData = true;
    }
    // Stops only after a cut-off data chunk has been noted, so its remaining bytes are still used.
    if (size > available) break;
    // Chunks are padded to an even size: one of 5 bytes takes 6.
    at = body + size + (size & 1);
  }
  if (!haveFormat || !haveData) {
    error = haveFormat ? "no sound data (no \"data\" chunk)" : "no format (no \"fmt \" chunk)";
    return nullptr;
  }
  const bool isFloat = format == 3;
  if (!(format == 1 || (isFloat && bits == 32)) ||
      !(bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
    error = "unsupported sample format (PCM 8/16/24/32 bit or 32-bit float only)";
    return nullptr;
  }
  if (channels < 1 || channels > 2) {
    error = "only mono or stereo sound is supported";
    return nullptr;
  }
  if (rate < 1000 || rate > 384000) {
    error = "sample rate " + std::to_string(rate) + " is out of range";
    return nullptr;
  }
  const size_t bytesPerValue = static_cast<size_t>(bits / 8);
  // Drops an incomplete last frame: 1003 bytes of 16-bit stereo hold 501 values, of which 500 are
  // kept.
  const size_t count =
      dataSize / bytesPerValue / static_cast<size_t>(channels) * static_cast<size_t>(channels);
  std::vector<float> data(count);
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + dataAt);
  for (size_t i = 0; i < count; ++i) data[i] = Decode(p + i * bytesPerValue, bits, isFloat);
  return std::make_shared<AudioClip>(std::move(name), channels, rate, std::move(data));
}

}  // namespace engine
