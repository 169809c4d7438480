#pragma once
// Sets TZ for the life of a test and puts back what was there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (previous_)
      setenv("TZ", previous_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  /// Whether the zone database has the named zone (tests skip without it).
  static bool Available(const std::string& name) {
    return std::filesystem::exists("/usr/share/zoneinfo/" + name);
  }

 private:
  std::optional<std::string> previous_;
};

}  // namespace engine
