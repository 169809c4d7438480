#pragma once
// Runs one step of a component so that a fault in it is logged and the frame goes on.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

class Component;

void ReportComponentFault(const Component& component, std::string_view step, std::string_view what);

template <typename F>
bool SafeCall(const Component& component, std::string_view step, F&& f) {
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::exception& e) {
    ReportComponentFault(component, step, e.what());
  } catch (...) {
    ReportComponentFault(component, step, "unknown failure");
  }
  return false;
}

}  // namespace engine
