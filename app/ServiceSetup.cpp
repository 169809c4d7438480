#include "app/ServiceSetup.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/ObjectSelector.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/services/Advertising.h"
#include "engine/services/HttpService.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

engine::AdvertisingConfig AdConfigFrom(const Options& options, bool windowed) {
  engine::AdvertisingConfig config;
  config.loadSeconds = options.adLoadSeconds;
  config.overlay = windowed;
  config.seed = options.seed;
  if (options.ads == "ready") {
    config.fill = engine::AdFill::AlwaysReady;
  } else if (options.ads == "never") {
    config.fill = engine::AdFill::NeverReady;
  } else if (options.ads != "simulated") {
    config.fillRate = std::stof(options.ads);  // checked when the options were read
  }
  return config;
}

}  // namespace

engine::ConnectivityConfig ConnectivityConfigFrom(const Options& options, const char* envUrl,
                                                  const char* envMarker) {
  engine::ConnectivityConfig config;
  if (options.connectivityUrl)
    config.url = *options.connectivityUrl;
  else if (envUrl && *envUrl)
    config.url = envUrl;
  if (options.connectivityMarker)
    config.marker = *options.connectivityMarker;
  else if (envMarker && *envMarker)
    config.marker = envMarker;
  return config;
}

void SetUpServices(engine::Runtime& runtime, const Options& options, ScriptRunner& runner,
                   bool windowed) {
  auto& audio = runtime.GetSystem<engine::AudioSystem>();
  // Headless runs mix silently at the driver's pace; only a window plays to a device.
  audio.SetDeviceEnabled(windowed);
  if (!options.wavOutput.empty()) audio.StartCapture(options.wavOutput);

  auto& ads = engine::Advertising::Of(runtime);
  ads.Configure(AdConfigFrom(options, windowed));
  engine::HttpService::Of(runtime).ConfigureConnectivity(
      ConnectivityConfigFrom(options, std::getenv("KESTREL_CONNECTIVITY_URL"),
                             std::getenv("KESTREL_CONNECTIVITY_MARKER")));
  runner.SetHandler("ad", [&ads](const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 1 || (args[0] != "complete" && args[0] != "skip")) {
      error = "ad needs complete or skip";
      return false;
    }
    return ads.AnswerPending(args[0] == "complete", error);
  });
  runner.SetHandler("click", [&runtime](const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 1) {
      error = "click needs one control name or path (quote names with spaces)";
      return false;
    }
    if (!ObjectSelector::IsTypeSelector(args[0]))
      return engine::UiSystem::Click(runtime, args[0], error);
    engine::Object* object = ObjectSelector::Find(runtime, args[0], error);
    return object && engine::UiSystem::Click(runtime, *object, error);
  });
}

}  // namespace app
