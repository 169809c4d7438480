/*
 * Sends one background request at scene start, polls it every frame and turns the reply into a
 * flag. The blocking GetHtmlFromUri shares its request limits and its reading of the reply, so
 * both judge a page alike.
 */
#include "game/services/InternetConnection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {

void InternetConnection::Describe(engine::TypeBuilder<InternetConnection>& t) {
  t.Field("connection", &InternetConnection::connection);
}

engine::HttpRequestOptions InternetConnection::RequestOptions(double timeoutSeconds) {
  engine::HttpRequestOptions options;
  options.timeoutSeconds = timeoutSeconds;
  options.connectTimeoutSeconds = timeoutSeconds;
  // Only the first characters are looked at: the transfer stops there.
  options.maxBodyBytes = kHtmlLength;
  return options;
}

std::string InternetConnection::HtmlFrom(const engine::HttpResponse& response) {
  // Empty means failure only: a good reply with an empty body still gives 80 zero characters,
  // which Apply does not take for a lost connection.
  if (!response.ok() || response.status < 200 || response.status > 298) return {};
  std::string html(kHtmlLength, '\0');
  std::copy_n(response.body.begin(), std::min(response.body.size(), kHtmlLength), html.begin());
  return html;
}

std::string InternetConnection::GetHtmlFromUri(const std::string& resource) {
  const auto& settings = engine::HttpService::Of(runtime()).connectivity();
  return HtmlFrom(engine::HttpClient::Get(resource, RequestOptions(settings.timeoutSeconds)));
}

void InternetConnection::OnStart() {
  auto& http = engine::HttpService::Of(runtime());
  const engine::ConnectivityConfig& settings = http.connectivity();
  marker_ = settings.marker;
  pending_ = http.GetInBackground(settings.url, RequestOptions(settings.timeoutSeconds));
}

void InternetConnection::OnUpdate() {
  if (!pending_ || !pending_->done()) return;
  const std::string html = HtmlFrom(pending_->response());
  // Dropping the request ends checking() and keeps later frames from applying the same reply
  // again.
  pending_.reset();
  Apply(html);
}

void InternetConnection::Apply(const std::string& html) {
  if (html.empty()) {
    engine::Log::Message("No Connection");
    connection = false;
    return;
  }
  // The marker must lie wholly within the first 80 characters; a page without it leaves
  // `connection` as it was.
  if (html.find(marker_) != std::string::npos) {
    connection = true;
    engine::Log::Message("Connection found");
  }
}

}  // namespace game
