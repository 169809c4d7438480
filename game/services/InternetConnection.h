#pragma once
// Checks once, at scene start, whether a known web page can be fetched, and records the
// answer. The page and the text it must carry come from the runtime's HTTP facade
// (engine::HttpService::connectivity()). The fetch runs off the main loop with a time-out;
// its result is applied in the first frame after it arrives, so frames go on meanwhile.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/HttpService.h"

namespace game {

class InternetConnection : public engine::Component {
  KESTREL_COMPONENT(InternetConnection)
 public:
  static constexpr size_t kHtmlLength = 80;

  /// True once the check has found the page.
  bool connection = false;

  /// The first 80 characters of the page at `resource`, padded with zero characters when
  /// it has fewer, or the empty text when the fetch fails or the status is not 200 to 298.
  /// Blocks until the page answers or the check's time-out passes: not for the main loop.
  std::string GetHtmlFromUri(const std::string& resource);

  /// The check is running.
  bool checking() const { return pending_ != nullptr; }

  void OnStart() override;
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<InternetConnection>& t);

 private:
  static engine::HttpRequestOptions RequestOptions(double timeoutSeconds);
  static std::string HtmlFrom(const engine::HttpResponse& response);
  void Apply(const std::string& html);

  std::shared_ptr<const engine::HttpService::Request> pending_;
  std::string marker_;
};

}  // namespace game
