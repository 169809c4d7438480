#pragma once
// Connects the engine's services (sound, advertising, interface controls) to the command
// line and to the script commands that answer or press them.
#include <optional>

#include "engine/services/ConnectivityConfig.h"
#include "engine/services/ServiceEndpoint.h"

namespace engine {
class Runtime;
}

namespace app {

struct Options;
class ScriptRunner;

/// Opens the sound device (windowed) and the WAV capture, configures the advertising
/// network and the connection check (options, then the environment) and gives the script its `ad`
/// and `click` commands. `windowed` also draws advertisements as an overlay the player answers.
void SetUpServices(engine::Runtime& runtime, const Options& options, ScriptRunner& runner,
                   bool windowed);

/// The connection check's page and marker: an option wins over its environment variable
/// (`envUrl`, `envMarker`; null or empty when unset), which wins over the default.
engine::ConnectivityConfig ConnectivityConfigFrom(const Options& options, const char* envUrl,
                                                  const char* envMarker);

/// The shared services' address: the option wins over the environment variable (`env`,
/// null or empty when unset). Empty when neither names one; a bad variable is reported in
/// the engine log and ignored, so the game keeps its local files.
std::optional<engine::ServiceEndpoint> ServicesEndpointFrom(const Options& options,
                                                            const char* env);

}  // namespace app
