/*
 * Passes a failed check's message and source position to one process-wide handler or, while none
 * is set, to AbortHandler, which prints them and ends the process; a handler that returns lets
 * That return false to its caller.
 */
#include "engine/core/EngineAssert.h"

#include <cstdlib>
#include <iostream>

namespace engine {

EngineAssert::Handler& EngineAssert::Current() {
  // Built on first use, so checks made while other statics are being initialised find a valid,
  // empty handler.
  static Handler handler;
  return handler;
}

bool EngineAssert::That(bool ok, std::string_view message, std::source_location where) {
  if (!ok) Fail(message, where);
  return ok;
}

void EngineAssert::Fail(std::string_view message, std::source_location where) {
  const AssertFailure failure{std::string(message), where.file_name(),
                              static_cast<int>(where.line())};
  // A copy: a handler may replace itself while it runs.
  const Handler handler = Current();
  if (handler)
    handler(failure);
  else
    AbortHandler(failure);
}

EngineAssert::Handler EngineAssert::SetHandler(Handler handler) {
  Handler previous = std::move(Current());
  Current() = std::move(handler);
  return previous;
}

std::string EngineAssert::Describe(const AssertFailure& failure) {
  return "engine misuse: " + failure.message + " (" + failure.file + ":" +
         std::to_string(failure.line) + ")";
}

void EngineAssert::AbortHandler(const AssertFailure& failure) {
  std::cerr << Describe(failure) << std::endl;
  std::abort();
}

}  // namespace engine
