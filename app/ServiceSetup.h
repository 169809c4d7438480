#pragma once
// Connects the engine's services (sound, advertising, interface controls) to the command
// line and to the script commands that answer or press them.
namespace engine {
class Runtime;
}

namespace app {

struct Options;
class ScriptRunner;

/// Opens the sound device (windowed) and the WAV capture, configures the advertising
/// network and gives the script its `ad` and `click` commands. `windowed` also draws
/// advertisements as an overlay the player answers.
void SetUpServices(engine::Runtime& runtime, const Options& options, ScriptRunner& runner,
                   bool windowed);

}  // namespace app
