#pragma once
// A scene's analytics tracker: sends the event configured on it when triggered.
//
// Scene fields: "eventName" (text) and "parameters" (object of texts, numbers, booleans).
// Callable method "TriggerEvent" (callback lists, scripts).
#include <string>

#include "engine/core/Component.h"
#include "engine/services/AnalyticsParameters.h"

namespace engine {

class AnalyticsTracker : public Component {
  KESTREL_COMPONENT(AnalyticsTracker)

 public:
  std::string eventName;
  AnalyticsParameters parameters;

  /// Sends the configured event through the runtime's Analytics. An empty name sends
  /// nothing and logs an engine warning.
  void TriggerEvent();

  static void Describe(TypeBuilder<AnalyticsTracker>& t);
};

}  // namespace engine
