// Tags and layers are shared texts: equal texts are one string, and objects read them back
// exactly as set, from any number of objects.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/InternedName.h"
#include "engine/core/Runtime.h"
#include "tests/support/EngineContent.h"

namespace engine {
namespace {

// The first test checks the name type alone: equal texts must lead to the same stored string,
// compared by address. The second checks tags and layers on objects, where sharing must not let a
// change to one object show on another.
TEST(InternedNameTest, EqualTextsShareOneStringAndCompareAsText) {
  // The text is put together at run time in its own buffer, so equal addresses below cannot come
  // from the compiler merging two literals.
  const std::string built = std::string("Ob") + "stacle";
  const InternedName a("Obstacle");
  const InternedName b(built);
  EXPECT_EQ(&a.str(), &b.str());
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == std::string_view("Obstacle"));
  // One text is the beginning of the other, so a match on the prefix alone would fail here.
  EXPECT_FALSE(a == std::string_view("Obstacles"));
  const InternedName none;
  const InternedName empty("");
  EXPECT_EQ(none.str(), "");
  EXPECT_TRUE(none == empty);
}

TEST(InternedNameTest, ObjectsKeepTheirTagsAndLayersApart) {
  Runtime runtime{kestrel::test::EngineContentConfig()};
  Object& coin = runtime.CreateObject("Coin");
  Object& rock = runtime.CreateObject("Rock");
  EXPECT_EQ(coin.layer(), "Default");
  EXPECT_EQ(coin.tag(), "");
  coin.SetTag("Coin");
  rock.SetTag(std::string("Obstacle"));
  rock.SetLayer("Obstacles");
  EXPECT_EQ(coin.tag(), "Coin");
  EXPECT_TRUE(rock.CompareTag("Obstacle"));
  EXPECT_FALSE(coin.CompareTag("Obstacle"));
  EXPECT_EQ(rock.layer(), "Obstacles");
  EXPECT_EQ(coin.layer(), "Default");
  EXPECT_EQ(runtime.FindWithTag("Obstacle"), &rock);
  Object& copy = runtime.Instantiate(rock);
  EXPECT_EQ(copy.tag(), "Obstacle");
  EXPECT_EQ(copy.layer(), "Obstacles");
  // Setting a layer gives the copy another name and leaves the shared string alone, so the
  // original keeps its layer.
  copy.SetLayer("Default");
  EXPECT_EQ(rock.layer(), "Obstacles");
}

}  // namespace
}  // namespace engine
