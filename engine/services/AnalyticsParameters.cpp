/*
 * Reads event parameters from scene JSON under the same rules as Analytics; null becomes an empty
 * object, and refused input leaves the target value unchanged.
 */
#include "engine/services/AnalyticsParameters.h"

#include "engine/services/Analytics.h"

namespace engine {

std::string FieldCodec<AnalyticsParameters>::Read(const nlohmann::json& j, AnalyticsParameters& v,
                                                  const RefResolver&) {
  if (j.is_null()) {
    v.values = nlohmann::json::object();
    return {};
  }
  if (auto problem = Analytics::CheckParameters(j); !problem.empty()) return problem;
  v.values = j;
  return {};
}

}  // namespace engine
