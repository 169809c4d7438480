/*
 * Exposes the event name and parameters as scene fields and sends them through the runtime's
 * Analytics when triggered. An empty name is caught here first, so the warning can give the
 * object's path.
 */
#include "engine/services/AnalyticsTracker.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Analytics.h"

namespace engine {

void AnalyticsTracker::Describe(TypeBuilder<AnalyticsTracker>& t) {
  t.Field("eventName", &AnalyticsTracker::eventName)
      .Field("parameters", &AnalyticsTracker::parameters)
      .Method("TriggerEvent", &AnalyticsTracker::TriggerEvent);
}

void AnalyticsTracker::TriggerEvent() {
  if (eventName.empty()) {
    Log::EngineWarning("analytics: the tracker on '" + object().Path() +
                       "' has no event name; nothing sent");
    return;
  }
  Analytics::Of(runtime()).SendEvent(eventName, parameters.values);
}

}  // namespace engine
