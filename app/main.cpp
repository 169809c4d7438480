// kestrel: Kestrel Run. `kestrel --help` lists the options (docs/command-line.md).
#include <exception>
#include <iostream>

#include "app/Game.h"
#include "app/Options.h"

namespace {

// An error nothing else caught: said plainly instead of an abort.
constexpr int kInternalFaultExit = 5;

}  // namespace

int main(int argc, char** argv) {
  try {
    app::Options options;
    if (auto code = app::ParseOptions(argc, argv, options)) return *code;
    app::Game game(options);
    return game.Run();
  } catch (const std::exception& e) {
    std::cerr << "kestrel: internal error: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "kestrel: internal error of an unknown kind\n";
  }
  return kInternalFaultExit;
}
