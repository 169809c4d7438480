#pragma once
// One key of the preferences store: its text, its value type and the default readers pass.
//
// Keys are declared once, in SavedKeys; code reads and writes a key only through it, so a
// key's spelling, type and default can never drift apart between its readers and writers.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/prefs/Preferences.h"

namespace game {

/// How a string key's text is laid out.
enum class SavedTextForm {
  Plain,
  /// "M/d/yyyy h:mm:ss tt" in local time (the device culture's general date text).
  GeneralDate,
  /// Unsigned decimal count of 100 ns ticks since 1 January of year 1, local wall clock.
  DecimalTicks,
  /// Signed decimal of the packed 64-bit local date-time (bit 63 set, UTC ticks below).
  PackedDateTime,
};

template <typename T>
requires std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, std::string>
struct SavedKey {
  using Fallback = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

  /// The text of the key. Keys made from object names borrow that name.
  std::string_view name;
  /// What a read returns when the key is absent or holds another type.
  Fallback fallback{};
  SavedTextForm form = SavedTextForm::Plain;

  T Read(const engine::Preferences& prefs) const { return Read(prefs, fallback); }
  /// For the few readers that pass a default of their own.
  T Read(const engine::Preferences& prefs, Fallback readerDefault) const {
    if constexpr (std::is_same_v<T, int32_t>)
      return prefs.GetInt(name, readerDefault);
    else if constexpr (std::is_same_v<T, float>)
      return prefs.GetFloat(name, readerDefault);
    else
      return prefs.GetString(name, readerDefault);
  }
  void Write(engine::Preferences& prefs, const Fallback& value) const {
    if constexpr (std::is_same_v<T, int32_t>)
      prefs.SetInt(name, value);
    else if constexpr (std::is_same_v<T, float>)
      prefs.SetFloat(name, value);
    else
      prefs.SetString(name, value);
  }
  bool Exists(const engine::Preferences& prefs) const { return prefs.HasKey(name); }
};

}  // namespace game
