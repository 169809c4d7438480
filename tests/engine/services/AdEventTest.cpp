#include "engine/services/AdEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"

namespace engine {
namespace {

TEST(AdEventTest, HandlersHearEveryEventInSubscriptionOrderWithItsArguments) {
  AdEvent event;
  std::vector<std::string> heard;
  event.Subscribe(
      [&](const std::string& n, const std::string& p) { heard.push_back("a " + n + " " + p); });
  event.Subscribe([&](const std::string& n, const std::string&) { heard.push_back("b " + n); });
  event.Raise("net", "place");
  event.Raise("net2", "place2");
  EXPECT_EQ(heard, (std::vector<std::string>{"a net place", "b net", "a net2 place2", "b net2"}));
}

TEST(AdEventTest, IdsAreDistinctAndNeverZero) {
  AdEvent event;
  const int a = event.Subscribe([](const std::string&, const std::string&) {});
  const int b = event.Subscribe([](const std::string&, const std::string&) {});
  EXPECT_NE(a, 0);
  EXPECT_NE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(event.Subscribe(nullptr), 0);
  EXPECT_EQ(event.handlerCount(), 2u);
}

TEST(AdEventTest, UnsubscribedHandlersAreNotCalledAndUnknownIdsAreIgnored) {
  AdEvent event;
  int calls = 0;
  const int id = event.Subscribe([&](const std::string&, const std::string&) { ++calls; });
  EXPECT_TRUE(event.Unsubscribe(id));
  EXPECT_FALSE(event.Unsubscribe(id));
  EXPECT_FALSE(event.Unsubscribe(0));
  EXPECT_FALSE(event.Unsubscribe(12345));
  event.Raise("n", "p");
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(event.IsSubscribed(id));
}

TEST(AdEventTest, AHandlerRemovedDuringADeliveryIsNotCalledLaterInIt) {
  AdEvent event;
  std::vector<std::string> heard;
  int second = 0;
  event.Subscribe([&](const std::string&, const std::string&) {
    heard.push_back("first");
    event.Unsubscribe(second);
  });
  second =
      event.Subscribe([&](const std::string&, const std::string&) { heard.push_back("second"); });
  event.Subscribe([&](const std::string&, const std::string&) { heard.push_back("third"); });
  event.Raise("n", "p");
  event.Raise("n", "p");
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "third", "first", "third"}));
  EXPECT_EQ(event.handlerCount(), 2u);
}

TEST(AdEventTest, AHandlerMayRemoveItselfAndOneAddedDuringADeliveryHearsTheNextEvent) {
  AdEvent event;
  std::vector<std::string> heard;
  int self = 0;
  self = event.Subscribe([&](const std::string&, const std::string&) {
    heard.push_back("once");
    event.Unsubscribe(self);
    event.Subscribe([&](const std::string&, const std::string&) { heard.push_back("added"); });
  });
  event.Raise("n", "p");
  EXPECT_EQ(heard, (std::vector<std::string>{"once"}));
  event.Raise("n", "p");
  EXPECT_EQ(heard, (std::vector<std::string>{"once", "added"}));
}

TEST(AdEventTest, AFailingHandlerIsLoggedAndTheOthersStillHearTheEvent) {
  LogCapture log;
  AdEvent event;
  bool later = false;
  event.Subscribe([](const std::string&, const std::string&) { throw std::runtime_error("boom"); });
  event.Subscribe([&](const std::string&, const std::string&) { later = true; });
  event.Raise("n", "p");
  EXPECT_TRUE(later);
  EXPECT_TRUE(log.Contains("boom"));
}

}  // namespace
}  // namespace engine
