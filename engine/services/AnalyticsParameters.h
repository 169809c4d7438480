#pragma once
// The parameters of a configured analytics event: a JSON object of texts, numbers and
// booleans, written as it stands in scene files ("parameters": {"level": 1}).
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

struct AnalyticsParameters {
  nlohmann::json values = nlohmann::json::object();
};

template <>
struct FieldCodec<AnalyticsParameters> : PlainCopy<AnalyticsParameters> {
  static std::string Name() { return "analytics parameters"; }
  static nlohmann::json Write(const AnalyticsParameters& v) { return v.values; }
  static std::string Read(const nlohmann::json& j, AnalyticsParameters& v, const RefResolver&);
};

}  // namespace engine
