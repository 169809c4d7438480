// Children and placement through re-parenting: an object's list of children exists only once
// it has had one, and each transform follows its own object's parent chain.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

// Compares each component within an absolute 1e-5, as values that went through a parent's scale
// and back may differ by rounding.
bool Near(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::epsilonEqual(a, b, 1e-5f));
}

class ParentingTest : public CoreTest {
 protected:
  Runtime runtime{FixtureConfig()};
};

TEST_F(ParentingTest, ChildlessObjectsShareOneEmptyList) {
  Object& a = runtime.CreateObject("A");
  Object& b = runtime.CreateObject("B");
  EXPECT_TRUE(a.children().empty());
  // Compares addresses: both objects hand out the very same empty list.
  EXPECT_EQ(&a.children(), &b.children());
  EXPECT_EQ(a.FindChild("X"), nullptr);
  EXPECT_EQ(a.GetComponentInChildren<Probe>(), nullptr);
}

TEST_F(ParentingTest, ReparentingMovesTheObjectBetweenListsAndKeepsItsPlace) {
  Object& parent = runtime.CreateObject("Parent");
  Object& other = runtime.CreateObject("Other");
  Object& child = runtime.CreateObject("Child");
  parent.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  parent.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
  child.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});

  child.SetParent(&parent);  // the parent's first child makes its list
  ASSERT_EQ(parent.children().size(), 1u);
  EXPECT_EQ(parent.children()[0].get(), &child);
  EXPECT_EQ(parent.FindChild("Child"), &child);
  EXPECT_EQ(child.Path(), "Parent/Child");
  EXPECT_TRUE(Near(child.transform().position(), {1.0f, 2.0f, 3.0f})) << "kept in the world";
  // The local place is the world place seen from the parent: (1 - 10) / 2 = -4.5, 2 / 2 = 1 and 3
  // / 2 = 1.5. The local scale is likewise 1 / 2 = 0.5.
  EXPECT_TRUE(Near(child.transform().localPosition(), {-4.5f, 1.0f, 1.5f}));
  EXPECT_TRUE(Near(child.transform().lossyScale(), {1.0f, 1.0f, 1.0f})) << "its size too";
  EXPECT_TRUE(Near(child.transform().localScale(), {0.5f, 0.5f, 0.5f}));

  parent.transform().SetLocalPosition({20.0f, 0.0f, 0.0f});  // the child follows
  // The local values stay fixed, so x becomes 20 + 2 * -4.5 = 11.
  EXPECT_TRUE(Near(child.transform().position(), {11.0f, 2.0f, 3.0f}));

  child.SetParent(&other, /*keepWorld=*/false);
  EXPECT_TRUE(parent.children().empty()) << "its last child left";
  ASSERT_EQ(other.children().size(), 1u);
  // Other sits at the origin with no scaling, so the local values the child brought along now read
  // as its world place.
  EXPECT_TRUE(Near(child.transform().position(), {-4.5f, 1.0f, 1.5f})) << "local values kept";
  EXPECT_TRUE(Near(child.transform().localScale(), {0.5f, 0.5f, 0.5f}));

  // The child already hangs under other, so this would make other its own ancestor.
  other.SetParent(&child);  // would make a loop: refused
  EXPECT_EQ(other.parent(), nullptr);
  child.SetParent(nullptr);
  EXPECT_TRUE(other.children().empty());
  EXPECT_EQ(child.parent(), nullptr);
  bool isRoot = false;
  // With no parent the object must be listed among the scene's roots; it is matched by address,
  // not by name.
  for (const auto& root : runtime.activeScene().roots()) isRoot |= root.get() == &child;
  EXPECT_TRUE(isRoot);
}

}  // namespace
}  // namespace engine::coretest
