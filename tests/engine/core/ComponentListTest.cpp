// An object's list of components: kept in order as it grows, copied whole (callers walk a
// copy while steps may add more), and its components let go of when it goes.
#include "engine/core/ComponentList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PoolAllocator.h"
#include "engine/core/TypeBuilder.h"

namespace engine {
namespace {

// Numbers of the destroyed components, in the order they went. It is static and shared by the
// tests, so each one clears it first.
std::vector<int>& Gone() {
  static std::vector<int> gone;
  return gone;
}

class Numbered : public Component {
  KESTREL_COMPONENT(Numbered)
 public:
  ~Numbered() override { Gone().push_back(number); }
  int number = 0;
};

std::shared_ptr<Component> Make(int number) {
  auto c = MakePooled<Numbered>();
  c->number = number;
  return c;
}

// The cast is unchecked and holds only because these tests put nothing but Numbered into a list.
std::vector<int> Numbers(const ComponentList& list) {
  std::vector<int> numbers;
  for (const auto& c : list) numbers.push_back(static_cast<const Numbered&>(*c).number);
  return numbers;
}

TEST(ComponentListTest, KeepsOrderAsItGrowsAndCopiesWhole) {
  Gone().clear();
  ComponentList list;
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.begin(), list.end());
  std::vector<int> expected;
  for (int i = 0; i < 37; ++i) {  // past several growths
    list.push_back(Make(i));
    expected.push_back(i);
    // Comparing after every addition shows at which size a growth lost or reordered something.
    ASSERT_EQ(Numbers(list), expected);
  }
  EXPECT_EQ(list.size(), 37u);
  EXPECT_EQ(static_cast<const Numbered&>(*list.front()).number, 0);
  EXPECT_EQ(static_cast<const Numbered&>(*list.back()).number, 36);
  EXPECT_EQ(static_cast<const Numbered&>(*list[5]).number, 5);

  const ComponentList copy = list;
  list.push_back(Make(99));
  // The list has its own storage for the copy, but the components are shared, not cloned.
  EXPECT_EQ(Numbers(copy), expected) << "the copy does not see later additions";
  EXPECT_EQ(copy[3].get(), list[3].get()) << "and holds the same components";

  ComponentList assigned;
  assigned.push_back(Make(-1));
  assigned = copy;
  EXPECT_EQ(Numbers(assigned), expected);
  // Only -1 had no other owner. The rest are still held by list, copy and assigned.
  EXPECT_EQ(Gone(), std::vector<int>{-1}) << "what it held before was let go of";
}

TEST(ComponentListTest, MovingHandsOverAndGoingLetsGoFirstToLast) {
  Gone().clear();
  std::weak_ptr<Component> watched;
  {
    ComponentList list;
    for (int i = 0; i < 3; ++i) list.push_back(Make(i));
    // A weak reference, so watching the component does not keep it alive.
    watched = list[1];
    ComponentList moved = std::move(list);
    EXPECT_TRUE(list.empty());  // NOLINT: a moved-from list is empty
    EXPECT_EQ(Numbers(moved), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Gone().empty());
    ComponentList target;
    target.push_back(Make(7));
    // Assigning by move first lets go of component 7, then takes over the three without destroying
    // them.
    target = std::move(moved);
    EXPECT_EQ(Gone(), std::vector<int>{7});
    Gone().clear();
    EXPECT_FALSE(watched.expired());
  }
  EXPECT_TRUE(watched.expired());
  // When the block ends only target still holds components, so this order is that of a single list
  // going.
  EXPECT_EQ(Gone(), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace engine
