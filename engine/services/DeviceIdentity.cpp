/*
 * Gives the device a random id and keeps it in a small JSON file in the data folder. LoadOrCreate
 * prefers a stored id that passes the format check; otherwise it makes one and tries to save it,
 * and the caller gets an id even when saving fails.
 */
#include "engine/services/DeviceIdentity.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFormatName = "kestrel-run-services";
constexpr uintmax_t kMaxBytes = 64 * 1024;

bool IsId(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The stored id, or empty (with `problem` set when the file is there but unusable).
std::string ReadId(const fs::path& file, std::string& problem) {
  std::error_code code;
  // A missing file is the normal first run, so `problem` stays empty and no warning is logged.
  if (!fs::exists(file, code)) return {};
  const auto size = fs::file_size(file, code);
  // The size is checked before reading, so a file above 65536 bytes is never pulled into memory.
  if (code || size > kMaxBytes) {
    problem = code ? "cannot be read" : "is too large";
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Broken JSON yields a discarded value instead of an exception; it is not an object, so it ends
  // up reported as damaged.
  const auto json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (json.is_object() && json.value("format", "") == kFormatName) {
    const auto id = json.find("deviceId");
    if (id != json.end() && id->is_string() && IsId(id->get<std::string>())) return *id;
  }
  problem = "is damaged";
  return {};
}

}  // namespace

std::string DeviceIdentity::MakeId() {
  std::random_device source;
  std::ostringstream id;
  id << std::hex;
  // Four 32-bit draws of eight digits each give the 32 that IsId demands. The width applies to one
  // insertion only and is set every round; 0x2a is written as 0000002a.
  for (int i = 0; i < 4; ++i) {
    id.width(8);
    id.fill('0');
    id << static_cast<uint32_t>(source());
  }
  return id.str();
}

std::string DeviceIdentity::LoadOrCreate(const fs::path& dataDir) {
  if (dataDir.empty()) return MakeId();
  const fs::path file = dataDir / kFileName;
  std::string problem;
  if (std::string id = ReadId(file, problem); !id.empty()) return id;
  std::string id = MakeId();
  if (!problem.empty())
    Log::EngineWarning("services: " + file.string() + " " + problem +
                       "; this device gets a new id");
  const nlohmann::json json = {{"format", kFormatName}, {"version", 1}, {"deviceId", id}};
  std::string error;
  // Replacing the file also overwrites an unusable one, so its warning does not come back on the
  // next run.
  if (!AtomicFile::Replace(file, json.dump(2) + "\n", error))
    Log::EngineWarning("services: the device id is not kept for the next run: " + error);
  return id;
}

}  // namespace engine
