// The preferences file: whatever a read keeps must write and read back exactly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/prefs/PreferencesFile.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

bool Same(const engine::Preferences::Value& a, const engine::Preferences::Value& b) {
  // The kinds must match first: std::get below throws if b holds something other than a float.
  if (a.index() != b.index()) return false;
  if (const float* x = std::get_if<float>(&a)) {
    const float y = std::get<float>(b);
    // Comparing bytes lets a NaN equal itself and tells -0 from 0, both of which == gets the other
    // way round.
    return std::memcmp(x, &y, sizeof y) == 0;  // NaN and -0 too
  }
  return a == b;
}

// The abort is what makes the fuzzer record the input as a crash.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "preferences round trip: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto dir = fuzz::ScratchDir("prefs");
  // Damaged files are moved aside beside the file: start each input in an empty folder.
  std::filesystem::remove_all(dir);
  // remove_all deletes the folder itself too, and the static path is made only once per process.
  std::filesystem::create_directories(dir);
  const auto file = dir / "prefs.json";
  fuzz::WriteFile(file, data, size);
  const auto first = engine::PreferencesFile::Load(file);

  // The first load may fail, as most inputs are no valid file; whatever entries it kept are what
  // must survive.
  const std::string text = engine::PreferencesFile::Encode(first.entries);
  const auto again = dir / "again.json";
  fuzz::WriteFile(again, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  const auto second = engine::PreferencesFile::Load(again);
  if (!second.ok) Fail("the written file does not read back");
  if (second.entries.size() != first.entries.size()) Fail("entries were lost or added");
  // With equal sizes, finding each first key in the second set proves that the key sets are the
  // same.
  for (const auto& [key, value] : first.entries) {
    const auto it = second.entries.find(key);
    if (it == second.entries.end()) Fail("key lost: " + key);
    if (!Same(value, it->second)) Fail("value changed: " + key);
  }
  // Encoding must be stable: equal entries give the same text.
  if (engine::PreferencesFile::Encode(second.entries) != text) Fail("the text changed");
  return 0;
}
