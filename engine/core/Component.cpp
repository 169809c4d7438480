/*
 * Connects a component to the runtime: its switch, its routines and its deferred calls. The
 * component itself keeps only flags; the scheduler holds the pending work and is given the
 * component each time, so that stopping or cancelling reaches this component's work.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SafeCall.h"

namespace engine {

const std::string& Component::name() const {
  return object_->name();
}

bool Component::isActiveAndEnabled() const {
  // Reads the delivered flag, so the answer stays false until the enabling step has run, even if
  // the switch is on.
  return enableDelivered_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Outside a scene or under a hidden object only the switch changes, and the runtime is not told.
  if (!object_ || !object_->scene() || !object_->activeInHierarchy()) return;
  if (enabled)
    runtime().EnableComponent(*this);
  else
    runtime().DisableComponent(*this, /*stopRoutines=*/false);
}

void Component::StartRoutine(Routine routine) {
  if (!object_ || !object_->activeInHierarchy() || object_->destroyed()) {
    Log::EngineError("A routine of " + type().name + " on '" + name() +
                     "' cannot start: its object is hidden or removed");
    return;
  }
  const Time& t = runtime().time();
  runtime().scheduler().StartRoutine(*this, std::move(routine), t.time, t.frameCount);
}

void Component::StopAllRoutines() {
  runtime().scheduler().StopRoutines(*this);
}

void Component::Invoke(std::string_view method, float seconds) {
  // At game time 10 a delay of 2.5 falls due at 12.5. The name is copied because the view may not
  // outlive this call.
  runtime().scheduler().Schedule(*this, std::string(method), runtime().time().time + seconds);
}

bool Component::IsInvoking(std::string_view method) const {
  return runtime().scheduler().IsInvoking(*this, method);
}

void Component::CancelInvoke() {
  runtime().scheduler().CancelCalls(*this);
}

void Component::CancelInvoke(std::string_view method) {
  runtime().scheduler().CancelCalls(*this, method);
}

void ReportComponentFault(const Component& component, std::string_view step,
                          std::string_view what) {
  Log::EngineError(std::string(component.type().name) + " on '" + component.name() + "', " +
                   std::string(step) + ": " + std::string(what));
}

}  // namespace engine
