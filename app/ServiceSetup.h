#pragma once
// Connects the engine's services (advertising, interface controls) to the command line
// and to the script commands that answer or press them.
namespace engine {
class Runtime;
}

namespace app {

struct Options;
class ScriptRunner;

/// Configures the advertising network from the options and gives the script its `ad`
/// and `click` commands. `windowed` draws advertisements as an overlay the player answers.
void SetUpServices(engine::Runtime& runtime, const Options& options, ScriptRunner& runner,
                   bool windowed);

}  // namespace app
