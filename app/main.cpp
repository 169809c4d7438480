// kestrel: Kestrel Run. `kestrel --help` lists the options (docs/command-line.md).
#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  app::Options options;
  if (auto code = app::ParseOptions(argc, argv, options)) return *code;
  app::Game game(options);
  return game.Run();
}
