#include "engine/services/HttpService.h"

#include <cmath>
#include <system_error>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/SystemRegistry.h"

namespace engine {

KESTREL_SYSTEM(HttpService, SystemOrder::Http);

HttpService::HttpService(Runtime&) {}

HttpService::~HttpService() {
  for (Worker& worker : workers_)
    if (worker.thread.joinable()) worker.thread.join();
}

HttpService& HttpService::Of(Runtime& runtime) {
  return runtime.GetSystem<HttpService>();
}

std::shared_ptr<const HttpService::Request> HttpService::GetInBackground(
    std::string url, const HttpRequestOptions& options) {
  auto request = std::make_shared<Request>();
  try {
    // The thread holds the request too, so a caller that lets go early costs nothing.
    std::thread thread([request, url = std::move(url), options] {
      request->response_ = HttpClient::Get(url, options);
      request->done_.store(true, std::memory_order_release);
    });
    workers_.push_back({std::move(thread), request});
    TakePart(SystemPhase::Input, true);
  } catch (const std::system_error& e) {
    request->response_.error = std::string("no thread for the request: ") + e.what();
    request->done_.store(true, std::memory_order_release);
  }
  return request;
}

void HttpService::ConfigureConnectivity(ConnectivityConfig config) {
  if (!(config.timeoutSeconds > 0.0) || !std::isfinite(config.timeoutSeconds))
    config.timeoutSeconds = ConnectivityConfig{}.timeoutSeconds;
  connectivity_ = std::move(config);
}

void HttpService::OnInput() {
  // A finished request's thread has only its return left: joining it is immediate.
  std::erase_if(workers_, [](Worker& worker) {
    if (!worker.request->done()) return false;
    worker.thread.join();
    return true;
  });
  if (workers_.empty()) TakePart(SystemPhase::Input, false);  // back with the next request
}

}  // namespace engine
