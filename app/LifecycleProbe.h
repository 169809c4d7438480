#pragma once
// A diagnostic component: logs each lifecycle step it receives as "<label> <step>", so a
// scene and a script can show the engine's order of steps end to end.
#include <string>

#include "engine/core/Component.h"

namespace app {

class LifecycleProbe : public engine::Component {
  KESTREL_COMPONENT(LifecycleProbe)

 public:
  /// Shown in each line; the object's name when empty.
  std::string label;
  /// Log every per-frame step too (noisy); off by default.
  bool logUpdates = false;
  int updates = 0;

  void OnCreate() override { Say("create"); }
  void OnEnable() override { Say("enable"); }
  void OnStart() override { Say("start"); }
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDisable() override { Say("disable"); }
  void OnDestroy() override { Say("destroy"); }
  void OnAppPause(bool paused) override { Say(paused ? "focus lost" : "focus gained"); }
  void OnTriggerEnter(engine::Collider&) override { Say("trigger enter"); }

  /// Logs "<label> ping" now; for callback lists and deferred calls.
  void Ping() { Say("ping"); }
  /// Logs "<label> says <text>".
  void Say(const std::string& step);
  void SayLater(float seconds) { Invoke("Ping", seconds); }
  engine::Routine CountDown(int from);
  void StartCountDown(int from) { StartRoutine(CountDown(from)); }

  static void Describe(engine::TypeBuilder<LifecycleProbe>& t) {
    t.Field("label", &LifecycleProbe::label)
        .Field("logUpdates", &LifecycleProbe::logUpdates)
        .Field("updates", &LifecycleProbe::updates)
        .Method("Ping", &LifecycleProbe::Ping)
        .Method("SayLater", &LifecycleProbe::SayLater)
        .Method("StartCountDown", &LifecycleProbe::StartCountDown);
  }
};

}  // namespace app
