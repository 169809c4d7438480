// Watchers of an object's placement: told after each change, in the order they began, and
// each knows what it watches through the list alone, however it leaves it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

std::vector<std::string>& Told() {
  static std::vector<std::string> told;
  return told;
}

class NamedWatcher : public TransformWatcher {
 public:
  explicit NamedWatcher(std::string label) : label_(std::move(label)) {}
  ~NamedWatcher() { StopWatching(); }
  void OnPlacementChanged(Object& object) override {
    Told().push_back(label_ + "@" + object.name());
    if (whenTold) whenTold();
  }
  void Stop() { StopWatching(); }
  std::function<void()> whenTold;

 private:
  std::string label_;
};

class TransformWatcherTest : public CoreTest {
 protected:
  TransformWatcherTest() { Told().clear(); }
  std::vector<std::string> Move(Object& object) {
    Told().clear();
    object.transform().SetLocalPosition(object.transform().localPosition() + glm::vec3(1.0f));
    return Told();
  }
  Runtime runtime{FixtureConfig()};
};

using Labels = std::vector<std::string>;

TEST_F(TransformWatcherTest, WatchersAreToldInTheOrderTheyBegan) {
  Object& o = runtime.CreateObject("O");
  NamedWatcher a("a"), b("b"), c("c");
  o.AddTransformWatcher(a);
  o.AddTransformWatcher(b);
  o.AddTransformWatcher(c);
  EXPECT_EQ(Move(o), (Labels{"a@O", "b@O", "c@O"}));
}

struct LeaveCase {
  int leaving;         // first, middle or last of three
  bool throughObject;  // RemoveTransformWatcher, or the watcher's own StopWatching
  std::vector<std::string> left;
};

class WatcherLeaves : public TransformWatcherTest,
                      public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(WatcherLeaves, TheOthersStayInOrder) {
  Object& o = runtime.CreateObject("O");
  NamedWatcher w[] = {NamedWatcher("a"), NamedWatcher("b"), NamedWatcher("c")};
  for (auto& x : w) o.AddTransformWatcher(x);
  NamedWatcher& leaving = w[GetParam().leaving];
  if (GetParam().throughObject)
    o.RemoveTransformWatcher(leaving);
  else
    leaving.Stop();
  EXPECT_EQ(Move(o), GetParam().left);
  // Leaving twice, or asking another object to drop it, changes nothing.
  leaving.Stop();
  runtime.CreateObject("Other").RemoveTransformWatcher(w[(GetParam().leaving + 1) % 3]);
  EXPECT_EQ(Move(o), GetParam().left);
  // It can join again, at the end.
  o.AddTransformWatcher(leaving);
  Labels again = GetParam().left;
  again.push_back(std::string(1, char('a' + GetParam().leaving)) + "@O");
  EXPECT_EQ(Move(o), again);
}

INSTANTIATE_TEST_SUITE_P(
    FirstMiddleLast, WatcherLeaves,
    ::testing::Values(LeaveCase{0, true, {"b@O", "c@O"}}, LeaveCase{1, true, {"a@O", "c@O"}},
                      LeaveCase{2, true, {"a@O", "b@O"}}, LeaveCase{0, false, {"b@O", "c@O"}},
                      LeaveCase{1, false, {"a@O", "c@O"}}, LeaveCase{2, false, {"a@O", "b@O"}}));

TEST_F(TransformWatcherTest, AWatcherWatchesOneObjectAtATime) {
  Object& first = runtime.CreateObject("First");
  Object& second = runtime.CreateObject("Second");
  NamedWatcher a("a"), b("b");
  first.AddTransformWatcher(a);
  first.AddTransformWatcher(b);
  second.AddTransformWatcher(a);  // leaves the first
  EXPECT_EQ(Move(first), Labels{"b@First"});
  EXPECT_EQ(Move(second), Labels{"a@Second"});
  first.RemoveTransformWatcher(a);  // not the first's any more: nothing changes
  EXPECT_EQ(Move(second), Labels{"a@Second"});
}

TEST_F(TransformWatcherTest, AWatcherMayStopWhileItIsTold) {
  Object& o = runtime.CreateObject("O");
  NamedWatcher a("a"), b("b"), c("c");
  o.AddTransformWatcher(a);
  o.AddTransformWatcher(b);
  o.AddTransformWatcher(c);
  b.whenTold = [&] { b.Stop(); };
  EXPECT_EQ(Move(o), (Labels{"a@O", "b@O", "c@O"}));
  EXPECT_EQ(Move(o), (Labels{"a@O", "c@O"}));
}

TEST_F(TransformWatcherTest, WatchersOfAnObjectThatGoesWatchNothing) {
  NamedWatcher a("a"), b("b");
  {
    Runtime other{FixtureConfig()};
    Object& o = other.CreateObject("O");
    o.AddTransformWatcher(a);
    o.AddTransformWatcher(b);
  }
  // Safe after the object went, and free to watch another.
  a.Stop();
  Object& next = runtime.CreateObject("Next");
  next.AddTransformWatcher(b);
  EXPECT_EQ(Move(next), Labels{"b@Next"});
}

}  // namespace
}  // namespace engine::coretest
