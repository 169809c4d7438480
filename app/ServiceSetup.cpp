/*
 * Turns the parsed options and a few environment variables into settings for the engine's sound,
 * advertising, connection check and shared services, then gives the script runner commands that
 * act on those services while a run goes on. The helpers only build values; SetUpServices applies
 * them to the systems it gets from the runtime. The `ads` command starts from the configuration
 * applied there, so what the options chose stays in force until a script changes it. A flag shared
 * by that command and a frame hook carries the skip mode from one frame to the next.
 */
#include "app/ServiceSetup.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ObjectSelector.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Advertising.h"
#include "engine/services/HttpService.h"
#include "engine/services/RemoteServices.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

// An overlay choice in the options wins; without one the overlay follows `windowed`. Of the `ads`
// values, "ready" and "never" set only the fill mode, "simulated" keeps the config's defaults, and
// anything else is read as a fill rate, so "0.25" gives 0.25.
engine::AdvertisingConfig AdConfigFrom(const Options& options, bool windowed) {
  engine::AdvertisingConfig config;
  config.loadSeconds = options.adLoadSeconds;
  config.overlay = options.adOverlay.value_or(windowed);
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

/// A fill rate 0..1 written as a plain decimal; nullopt for anything else.
std::optional<float> FillRate(const std::string& text) {
  float rate = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), rate);
  // The whole text must be consumed, so "0.5x" is refused, as is an empty text. The range test is
  // written as a negation so that a NaN, which fails both comparisons, is refused too.
  if (ec != std::errc() || end != text.data() + text.size() || !(rate >= 0.0f && rate <= 1.0f))
    return std::nullopt;
  return rate;
}

}  // namespace

engine::ConnectivityConfig ConnectivityConfigFrom(const Options& options, const char* envUrl,
                                                  const char* envMarker) {
  engine::ConnectivityConfig config;
  if (options.connectivityUrl)
    config.url = *options.connectivityUrl;
  else if (envUrl && *envUrl)
    config.url = envUrl;
  // The marker is chosen independently of the page: one may come from an option while the other
  // comes from the environment or keeps its default.
  if (options.connectivityMarker)
    config.marker = *options.connectivityMarker;
  else if (envMarker && *envMarker)
    config.marker = envMarker;
  return config;
}

std::optional<engine::ServiceEndpoint> ServicesEndpointFrom(const Options& options,
                                                            const char* env) {
  std::string error;
  // Once the option is given the environment is not consulted, even if the option does not parse.
  if (options.services) return engine::ServiceEndpoint::Parse(*options.services, error);
  if (env == nullptr || *env == '\0') return std::nullopt;
  auto endpoint = engine::ServiceEndpoint::Parse(env, error);
  if (!endpoint)
    engine::Log::EngineWarning("services: KESTREL_SERVICES ignored, " + error +
                               "; scores and events stay in the data folder");
  return endpoint;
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
  if (const auto endpoint = ServicesEndpointFrom(options, std::getenv("KESTREL_SERVICES")))
    engine::RemoteServices::Of(runtime).Connect(*endpoint);
  // The handlers and the hook hold references to the advertising service and the runtime, so both
  // must still exist whenever the runner calls them.
  runner.SetHandler("ad", [&ads](const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 1 || (args[0] != "complete" && args[0] != "skip")) {
      error = "ad needs complete or skip";
      return false;
    }
    return ads.AnswerPending(args[0] == "complete", error);
  });
  // `ads skip`: always one ready, and whoever watches skips it at the next frame.
  auto skipping = std::make_shared<bool>(false);
  runner.AddFrameHook([&ads, skipping] {
    std::string error;
    // Answers with false, the same answer `ad skip` gives. The check for a pending advertisement
    // comes first because this runs every frame, usually with nothing to answer.
    if (*skipping && ads.HasPending()) ads.AnswerPending(false, error);
  });
  runner.SetHandler(
      "ads", [&ads, skipping](const std::vector<std::string>& args, std::string& error) {
        engine::AdvertisingConfig config = ads.config();
        const std::string mode = args.size() == 1 ? args[0] : "";
        // The copied config may still hold the mode of an earlier `ads` command. Resetting it here
        // lets a bare rate take effect: after `ads ready`, `ads 0.3` ends up simulated at 0.3.
        config.fill = engine::AdFill::Simulated;
        if (mode == "ready" || mode == "skip") {
          config.fill = engine::AdFill::AlwaysReady;
        } else if (mode == "never") {
          config.fill = engine::AdFill::NeverReady;
        } else if (const auto rate = FillRate(mode)) {
          config.fillRate = *rate;
        } else if (mode == "simulated") {
          config.fillRate = 1.0f;
        } else {
          // Returning here, before the flag and Configure are touched, leaves the previous mode
          // fully in place after a bad argument.
          error = "ads needs ready, never, skip, simulated or a fill rate between 0 and 1";
          return false;
        }
        *skipping = mode == "skip";
        ads.Configure(config);
        return true;
      });
  runner.SetHandler("click", [&runtime](const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 1) {
      error = "click needs one control name or path (quote names with spaces)";
      return false;
    }
    // A plain name or path goes straight to the interface system; a type selector is first
    // resolved to an object, and a failed lookup ends the command before the pointer is used.
    if (!ObjectSelector::IsTypeSelector(args[0]))
      return engine::UiSystem::Click(runtime, args[0], error);
    engine::Object* object = ObjectSelector::Find(runtime, args[0], error);
    return object && engine::UiSystem::Click(runtime, *object, error);
  });
}

}  // namespace app
