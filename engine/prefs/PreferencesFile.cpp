/*
 * Turns the preferences file into a map of typed entries and back. Load works in stages: file
 * status, size-limited read, JSON parsing, the outer document, then each entry by itself. A file
 * that cannot be read, parsed or recognised is set aside and gives an empty result, while a bad
 * entry costs only itself. Encode builds the same layout, and the type names it writes must stay
 * the ones EntryFromJson compares with. The reading helpers return empty or null on failure and
 * leave a phrase in `problem` that the log message is built from.
 */
#include "engine/prefs/PreferencesFile.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/OutsideText.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The JSON number for a float: the double of its shortest text ("12.4", not
// 12.399999618530273) unless that double would round to another float, then its exact value.
json FloatJson(float value) {
  // JSON has no numbers for NaN and the infinities, and the library would write null, which
  // FloatFromJson refuses. They go out as the strings it knows; a NaN's sign and payload are lost.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // The shortest text of a float is about 15 characters at its longest, as in -1.17549435e-38, so
  // 32 always suffice and the result needs no error check.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double shortest = 0.0;
  std::from_chars(text, written.ptr, shortest);
  // Compared by bits, so that -0 has to come back as -0.
  if (std::bit_cast<uint32_t>(static_cast<float>(shortest)) == std::bit_cast<uint32_t>(value))
    return shortest;
  // Widening to double is exact, so the cast back in FloatFromJson gives the same float.
  return static_cast<double>(value);
}

// The three strings must match those of FloatJson exactly, case included; other strings are
// refused.
std::optional<float> FloatFromJson(const json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
  }
  // Whole numbers pass as well: {"float": 3} is read as 3.0.
  if (!value.is_number()) return std::nullopt;
  const float result = static_cast<float>(value.get<double>());
  // A number such as 1e39 turns into infinity in the cast. Infinity is accepted only when spelled
  // out as a string.
  if (std::isinf(result)) return std::nullopt;  // beyond the range of a float
  return result;
}

std::optional<int32_t> IntFromJson(const json& value) {
  // The parser keeps literals without a minus sign as unsigned, and is_number_integer is true for
  // those too, so they are handled first. Read as int64_t, 18446744073709551615 would become -1
  // and pass the range check below.
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(number);
  }
  // A number with a fraction or exponent is floating point to the parser, so 3.0 is refused as an
  // int.
  if (!value.is_number_integer()) return std::nullopt;
  const auto number = value.get<int64_t>();
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(number);
}

// One entry, {"int": 3}, {"float": 3.0} or {"string": "..."}; empty with `problem` set if bad.
std::optional<Preferences::Value> EntryFromJson(const json& entry, std::string& problem) {
  // Exactly one member is required, since with two, such as both "int" and "float", the entry's
  // type would be ambiguous.
  if (!entry.is_object() || entry.size() != 1) {
    problem = "not an object with one of \"int\", \"float\", \"string\"";
    return std::nullopt;
  }
  const auto member = entry.begin();
  const std::string& type = member.key();
  const json& value = member.value();
  if (type == "int") {
    if (auto number = IntFromJson(value)) return Preferences::Value(*number);
    problem = "\"int\" is not a 32-bit whole number";
  } else if (type == "float") {
    if (auto number = FloatFromJson(value)) return Preferences::Value(*number);
    problem = "\"float\" is not a number within the range of a float";
  } else if (type == "string") {
    if (value.is_string()) return Preferences::Value(value.get<std::string>());
    problem = "\"string\" is not a string";
  } else {
    problem = "unknown type " + OutsideText::Quote(type);
  }
  return std::nullopt;
}

std::optional<std::string> ReadWhole(const fs::path& file, std::string& problem) {
  std::error_code code;
  const uintmax_t size = fs::file_size(file, code);
  if (code) {
    problem = "cannot be read: " + code.message();
    return std::nullopt;
  }
  // The limit is 16777216 bytes; a file of exactly that size is still read.
  if (size > PreferencesFile::kMaxBytes) {
    problem = "is " + std::to_string(size) + " bytes, more than a preferences file can be";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problem = std::string("cannot be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file sets the fail bit on `text`, not on `in`, so it comes back as an empty string
  // and is turned down later by the JSON parser.
  text << in.rdbuf();
  if (in.bad()) {
    problem = "cannot be read: read error";
    return std::nullopt;
  }
  // Calling str on an rvalue hands the buffer over instead of copying the whole text.
  return std::move(text).str();
}

// The entries object of a well-formed document, or null with `problem` set.
const json* EntriesOf(const json& document, std::string& problem) {
  if (!document.is_object()) {
    problem = "is not a JSON object";
    return nullptr;
  }
  const auto format = document.find("format");
  if (format == document.end() || *format != PreferencesFile::kFormatName) {
    problem = std::string("does not say \"format\": \"") + PreferencesFile::kFormatName + "\"";
    return nullptr;
  }
  const auto version = document.find("version");
  // The type is tested as well because the library finds 1.0 equal to 1; a version written as 1.0
  // is refused.
  if (version == document.end() || !version->is_number_integer() ||
      *version != PreferencesFile::kVersion) {
    problem = "has a version other than " + std::to_string(PreferencesFile::kVersion);
    return nullptr;
  }
  const auto entries = document.find("entries");
  if (entries == document.end() || !entries->is_object()) {
    problem = "has no \"entries\" object";
    return nullptr;
  }
  // Points into `document`, so the caller must keep that alive and unchanged while using the
  // result.
  return &*entries;
}

}  // namespace

// Ints and floats both become plain numbers, so the result alone does not tell them apart; Encode
// therefore wraps it with the type's name.
json PreferencesFile::ValueJson(const Preferences::Value& value) {
  if (const auto* number = std::get_if<int32_t>(&value)) return *number;
  if (const auto* number = std::get_if<float>(&value)) return FloatJson(*number);
  return std::get<std::string>(value);
}

std::string PreferencesFile::Encode(const Preferences::Entries& entries) {
  // The entries come in key order already; an ordered object keeps it.
  nlohmann::ordered_json encoded = nlohmann::ordered_json::object();
  for (const auto& [key, value] : entries) {
    const char* type = std::holds_alternative<int32_t>(value) ? "int"
                       : std::holds_alternative<float>(value) ? "float"
                                                              : "string";
    // The inner braces hold a string and a value, which the library takes as one member: a float
    // 12.4 becomes {"float": 12.4}.
    encoded[key] = nlohmann::ordered_json{{type, ValueJson(value)}};
  }
  nlohmann::ordered_json document;
  document["format"] = kFormatName;
  document["version"] = kVersion;
  document["entries"] = std::move(encoded);
  // Text that is not UTF-8 cannot be written as JSON; such bytes become U+FFFD.
  return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

fs::path PreferencesFile::FreeAsidePath(const fs::path& file) {
  for (int n = 1;; ++n) {
    fs::path aside = file;
    aside += ".damaged-" + std::to_string(n);
    std::error_code code;
    // An error from exists counts as a free name and ends the search. The bound ends it too: the
    // 10000th name is returned whether it is taken or not.
    if (!fs::exists(aside, code) || n >= 10000) return aside;
  }
}

void PreferencesFile::MoveAside(const fs::path& file, const std::string& problem) {
  const fs::path aside = FreeAsidePath(file);
  std::error_code code;
  // The new name is in the same folder, so this is a plain rename and no data is copied.
  fs::rename(file, aside, code);
  if (code) {
    Log::EngineWarning("Preferences: " + file.string() + " " + problem +
                       "; starting from defaults. It could not be moved aside (" + code.message() +
                       ") and the next write will replace it.");
    return;
  }
  Log::EngineWarning("Preferences: " + file.string() + " " + problem + "; moved it to " +
                     aside.string() + " and starting from defaults.");
}

PreferencesFile::Loaded PreferencesFile::Load(const fs::path& file) {
  std::error_code code;
  const fs::file_status status = fs::status(file, code);
  // Tested before `code`, because a missing file can set that too. A first run thus gets an empty
  // result with `ok` still true.
  if (status.type() == fs::file_type::not_found) return {};
  if (!code && !fs::is_regular_file(status)) {
    Log::EngineError("Preferences: " + file.string() +
                     " is not a regular file; starting from defaults, and saving will fail "
                     "until it is removed.");
    return {{}, false};
  }
  std::string problem;
  // When the status itself failed, the read is skipped and the reason comes from `code`.
  const std::optional<std::string> text =
      code ? std::optional<std::string>() : ReadWhole(file, problem);
  if (code) problem = "cannot be read: " + code.message();
  if (!text) {
    MoveAside(file, problem);
    return {{}, false};
  }
  json document;
  try {
    document = json::parse(*text);
  } catch (const json::exception& error) {
    // Every error of the reader, a number beyond a double among them, sets the file aside.
    MoveAside(file, "is not valid JSON (" + OutsideText::Escape(error.what(), 200) + ")");
    return {{}, false};
  }
  const json* entries = EntriesOf(document, problem);
  if (!entries) {
    MoveAside(file, problem);
    return {{}, false};
  }

  Loaded loaded;
  std::vector<std::string> badEntries;
  for (const auto& [key, entry] : entries->items()) {
    // `problem` is written only on failure, so the text stored below belongs to this entry. The
    // parsed object has each key once, so emplace never meets an existing one.
    if (auto value = EntryFromJson(entry, problem))
      loaded.entries.emplace(key, std::move(*value));
    else
      badEntries.push_back(OutsideText::Quote(key) + ": " + problem);
  }
  if (!badEntries.empty()) {
    // The good entries are kept; a copy keeps what the bad ones held.
    const fs::path aside = FreeAsidePath(file);
    // Copied rather than moved: the original stays in place, and `ok` stays true, until the next
    // write replaces it without the bad entries.
    fs::copy_file(file, aside, code);
    std::string message = "Preferences: " + file.string() + " has " +
                          std::to_string(badEntries.size()) + " bad entries, left out:";
    for (const auto& bad : badEntries) message.append(" ").append(bad).append(";");
    message += code ? " (a copy could not be kept: " + code.message() + ")"
                    : " a copy of the file is kept as " + aside.string() + ".";
    Log::EngineWarning(message);
  }
  return loaded;
}

}  // namespace engine
