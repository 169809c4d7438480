#pragma once
// The device's id on the shared services: made once at random and kept in services.json in
// the data folder, so a device's scores stay one entry on every board across runs.
#include <filesystem>
#include <string>

namespace engine {

class DeviceIdentity {
 public:
  static constexpr const char* kFileName = "services.json";

  /// The id stored in `dataDir`, or a new one stored there. With no data folder, or one that
  /// cannot be written, a new id for this run only (with an engine-log warning). A damaged
  /// file is replaced by a new id, also with a warning.
  static std::string LoadOrCreate(const std::filesystem::path& dataDir);

  /// 32 lowercase hexadecimal digits from the system's random source.
  static std::string MakeId();
};

}  // namespace engine
