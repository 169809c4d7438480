/*
 * Turns lifecycle calls into log lines that go through Say, and counts updates whether or not they
 * are logged.
 */
#include "app/LifecycleProbe.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextFormat.h"

namespace app {

void LifecycleProbe::Say(const std::string& step) {
  engine::Log::Message((label.empty() ? name() : label) + " " + step);
}

void LifecycleProbe::OnUpdate() {
  ++updates;
  if (logUpdates) Say("update " + std::to_string(runtime().time().frameCount));
}

void LifecycleProbe::OnLateUpdate() {
  if (logUpdates) Say("late update " + std::to_string(runtime().time().frameCount));
}

// From 3 it logs 3, 2 and 1 with a second's wait after each, then the done line; 0 or less logs
// only the done line.
engine::Routine LifecycleProbe::CountDown(int from) {
  for (int i = from; i > 0; --i) {
    Say("count " + std::to_string(i));
    co_await engine::WaitSeconds(1.0);
  }
  Say("count done");
}

}  // namespace app
