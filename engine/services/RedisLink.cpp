/*
 * Moves commands from the callers to a Redis server through one worker thread. Post fills the
 * inbox; the worker shifts it into the outbox, sends from the front in batches and removes what
 * was answered. The inbox, the messages and the stop flag are shared under mutex_, while the
 * outbox and the connection belong to the worker until Stop has joined it. The worker does not
 * log: it queues lines that the owner fetches with TakeMessages.
 */
#include "engine/services/RedisLink.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

timeval ToTimeval(std::chrono::milliseconds duration) {
  timeval value{};
  value.tv_sec = static_cast<decltype(value.tv_sec)>(duration.count() / 1000);
  // The remainder goes into microseconds, which must stay below one million: 1500 ms becomes 1 s
  // and 500,000 us.
  value.tv_usec = static_cast<decltype(value.tv_usec)>((duration.count() % 1000) * 1000);
  return value;
}

}  // namespace

RedisLink::RedisLink(Settings settings)
    : settings_(std::move(settings)), outbox_(settings_.outboxFile, settings_.outboxLimit) {
  // Started in the body, when all members exist, because Run uses the outbox and the mutex at
  // once.
  worker_ = std::thread([this] { Run(); });
}

RedisLink::~RedisLink() {
  Stop();
}

void RedisLink::Stop() {
  {
    // Set under the mutex so that the worker cannot miss it between testing its wait condition and
    // falling asleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  // The worker uses the context without a lock, so it may be freed here only after the join. A
  // second Stop finds nothing to join or free.
  if (context_ != nullptr) {
    redisFree(context_);
    context_ = nullptr;
    connected_ = false;
  }
}

void RedisLink::Post(ServiceOutbox::Command command) {
  {
    std::lock_guard lock(mutex_);
    inbox_.push_back(std::move(command));
    // Counted under the same lock as the push: TakeInbox may subtract dropped commands from this
    // unsigned count, so they must be in it by then.
    ++waiting_;
  }
  wake_.notify_one();
}

std::vector<std::string> RedisLink::TakeMessages() {
  std::lock_guard lock(mutex_);
  return std::exchange(messages_, {});
}

void RedisLink::Run() {
  outbox_.Load();
  waiting_ += outbox_.size();
  CollectOutboxMessages();
  auto pause = settings_.firstRetry;
  while (true) {
    TakeInbox();
    bool stopping = false;
    {
      std::unique_lock lock(mutex_);
      stopping = stopping_;
      if (!stopping && inbox_.empty() && outbox_.size() == 0) {
        wake_.wait(lock, [this] { return stopping_ || !inbox_.empty(); });
        continue;
      }
    }
    if (outbox_.size() == 0) break;  // stopping with nothing left to send
    // On the way out, a server that is not there already is not waited for.
    if (stopping && context_ == nullptr) break;
    if (Connect() && SendBatch()) {
      pause = settings_.firstRetry;
      continue;
    }
    if (stopping) break;
    PauseBeforeRetry(pause);
    // With the default settings the pauses are 100, 200, 400, 800, 1600 and then 2000 ms; a batch
    // that goes through starts them again at 100.
    pause = std::min(pause * 2, settings_.longestRetry);
  }
  TakeInbox();  // whatever came in last is kept for the next run
  CollectOutboxMessages();
}

void RedisLink::TakeInbox() {
  std::vector<ServiceOutbox::Command> taken;
  {
    std::lock_guard lock(mutex_);
    // Swapping keeps the lock short, so Post does not wait while the outbox stores the commands.
    taken.swap(inbox_);
  }
  if (taken.empty()) return;
  // If the outbox holds 9,999 commands, 3 come in and it ends with 10,000, waiting_ goes down by
  // 2.
  const size_t before = outbox_.size() + taken.size();
  outbox_.Push(std::move(taken));
  waiting_ -= before - outbox_.size();  // dropped because the outbox was full
  CollectOutboxMessages();
}

bool RedisLink::Connect() {
  if (context_ != nullptr) return true;
  const timeval timeout = ToTimeval(settings_.connectTimeout);
  redisContext* context = redisConnectWithTimeout(settings_.endpoint.host().c_str(),
                                                  settings_.endpoint.port(), timeout);
  if (context == nullptr || context->err != 0) {
    // Copied before redisFree, since errstr lives inside the context.
    const std::string reason = context != nullptr ? context->errstr : "out of memory";
    if (context != nullptr) redisFree(context);
    Disconnect(reason);
    return false;
  }
  const timeval commandTimeout = ToTimeval(settings_.commandTimeout);
  redisSetTimeout(context, commandTimeout);
  context_ = context;
  connected_ = true;
  // Tested first, so a server that was down at the start is announced as back, not as newly
  // connected.
  if (reportedDown_) {
    Say("services: redis at " + settings_.endpoint.ToText() + " is back; sending " +
        std::to_string(outbox_.size()) + " waiting command(s)");
  } else if (!everConnected_) {
    Say("services: connected to redis at " + settings_.endpoint.ToText());
  }
  reportedDown_ = false;
  everConnected_ = true;
  return true;
}

// Queues up to a batch of commands, then reads one reply for each, so a batch costs about one
// round trip: 600 waiting commands go out as 256, 256 and 88.
bool RedisLink::SendBatch() {
  const size_t count = std::min(settings_.batch, outbox_.size());
  for (size_t i = 0; i < count; ++i) {
    const auto& command = outbox_.commands()[i];
    std::vector<const char*> words;
    std::vector<size_t> lengths;
    for (const auto& word : command) {
      words.push_back(word.data());
      // Explicit lengths let a word hold spaces or zero bytes without being split or cut.
      lengths.push_back(word.size());
    }
    redisAppendCommandArgv(context_, static_cast<int>(words.size()), words.data(), lengths.data());
  }
  size_t answered = 0;
  size_t refused = 0;
  std::string refusal;
  while (answered < count) {
    void* raw = nullptr;
    if (redisGetReply(context_, &raw) != REDIS_OK || raw == nullptr) break;
    auto* reply = static_cast<redisReply*>(raw);
    if (reply->type == REDIS_REPLY_ERROR) {
      // The server will not take it however often it is sent: drop it, say why.
      ++refused;
      refusal.assign(reply->str, reply->len);
    }
    freeReplyObject(reply);
    ++answered;
  }
  const std::string broken = answered < count ? std::string(context_->errstr) : std::string();
  if (answered > 0) {
    // Replies come in the order of the commands, so the answered ones are at the front: with 4 of
    // 10 answered, those 4 leave and the other 6 are sent again after reconnecting.
    outbox_.DropFront(answered);
    waiting_ -= answered;
    // Refused commands are no longer waiting but do not count as sent: 10 answers with 2 refusals
    // add 8 here.
    sent_ += answered - refused;
    CollectOutboxMessages();
  }
  if (refused > 0)
    Say("services: redis refused " + std::to_string(refused) + " command(s): " + refusal);
  if (answered < count) {
    Disconnect(broken.empty() ? "the connection broke" : broken);
    return false;
  }
  return true;
}

void RedisLink::Disconnect(const std::string& reason) {
  if (context_ != nullptr) {
    redisFree(context_);
    context_ = nullptr;
  }
  connected_ = false;
  // One line per outage: failed retries stay silent until Connect clears the flag.
  if (reportedDown_) return;
  reportedDown_ = true;
  Say("services: redis at " + settings_.endpoint.ToText() + " is not reachable (" + reason +
      "); scores and events wait in the outbox until it is back");
}

void RedisLink::PauseBeforeRetry(std::chrono::milliseconds pause) {
  // The deadline is fixed once, so new commands wake the thread to be stored but do not move the
  // retry: after a wake-up at 150 of 400 ms it waits the remaining 250.
  const auto until = std::chrono::steady_clock::now() + pause;
  while (true) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait_until(lock, until, [this] { return stopping_ || !inbox_.empty(); });
      if (stopping_ || std::chrono::steady_clock::now() >= until) return;
    }
    // Called outside the block above because TakeInbox locks mutex_ itself, and locking it twice
    // on one thread would hang.
    TakeInbox();  // onto the disk at once, even while the server is away
  }
}

void RedisLink::Say(std::string message) {
  std::lock_guard lock(mutex_);
  messages_.push_back(std::move(message));
}

void RedisLink::CollectOutboxMessages() {
  for (auto& message : outbox_.TakeMessages()) Say(std::move(message));
}

}  // namespace engine
