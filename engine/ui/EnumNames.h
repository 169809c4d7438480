#pragma once
// Scene codec for enums written by name ("MiddleCenter") or by number.
//
// A field enum gets a table of its names and a FieldCodec specialisation deriving from
// NamedEnumCodec; names compare without regard to case.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

template <typename E>
struct EnumName {
  E value;
  const char* name;
};

namespace detail {
inline bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace detail

/// `Table::kNames` lists the written name of each value first, then any aliases.
template <typename E, typename Table>
struct NamedEnumCodec : PlainCopy<E> {
  static std::string Name() { return Table::kTypeName; }
  static nlohmann::json Write(E v) {
    for (const auto& n : Table::kNames)
      if (n.value == v) return n.name;
    return static_cast<int>(v);
  }
  static std::string Read(const nlohmann::json& j, E& v, const RefResolver&) {
    if (j.is_number_integer()) {
      const auto number = j.get<long long>();
      for (const auto& n : Table::kNames)
        if (static_cast<long long>(n.value) == number) {
          v = n.value;
          return {};
        }
      return "no " + Name() + " numbered " + std::to_string(number);
    }
    if (j.is_string()) {
      const auto text = j.get<std::string>();
      for (const auto& n : Table::kNames)
        if (detail::SameWord(text, n.name)) {
          v = n.value;
          return {};
        }
    }
    std::string known;
    for (const auto& n : Table::kNames) known += std::string(known.empty() ? "" : ", ") + n.name;
    return "expected a " + Name() + " (" + known + ")";
  }
};

}  // namespace engine
