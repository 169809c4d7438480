#pragma once
// The runtime's HTTP facade: GET requests that run on threads of their own while the frames
// go on, and the settings of the game's connection check.
//
// One per runtime (HttpService::Of). A request is started on the main loop and polled there
// (done(), then response()); nothing is called back, so game code never runs off the main
// loop. The threads belong to the service: finished ones are joined at the next input step,
// and the service waits for any still running when it goes (their time-out bounds the wait).
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/System.h"
#include "engine/services/ConnectivityConfig.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"

namespace engine {

class Runtime;

class HttpService : public System {
 public:
  /// One GET under way; the service fills it in from its thread.
  class Request {
   public:
    bool done() const { return done_.load(std::memory_order_acquire); }
    /// Good only once done() is true.
    const HttpResponse& response() const { return response_; }

   private:
    friend class HttpService;
    std::atomic<bool> done_{false};
    HttpResponse response_;
  };

  explicit HttpService(Runtime& runtime);
  ~HttpService() override;
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  /// The runtime's facade, made on first use.
  static HttpService& Of(Runtime& runtime);

  /// Starts a GET of `url` (HttpClient::Get) on a thread of its own and returns at once.
  std::shared_ptr<const Request> GetInBackground(std::string url,
                                                 const HttpRequestOptions& options = {});
  /// Requests whose thread has not been joined yet.
  size_t running() const { return workers_.size(); }

  /// A time-out that is not a positive number keeps the default one.
  void ConfigureConnectivity(ConnectivityConfig config);
  const ConnectivityConfig& connectivity() const { return connectivity_; }

  /// Joins the threads of finished requests.
  void OnInput() override;

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<const Request> request;
  };

  std::vector<Worker> workers_;
  ConnectivityConfig connectivity_;
};

}  // namespace engine
