// The engine's systems are made by every runtime at construction, one per slot of the
// written order, whatever a game asks for first.
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SystemRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/OverlayList.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Advertising.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

TEST(SystemOrderTest, EverySlotOfTheOrderHasExactlyOneSystemAndTheyComeInThatOrder) {
  const auto entries = SystemRegistry::Instance().InOrder();
  ASSERT_EQ(entries.size(), static_cast<size_t>(SystemOrder::Analytics) + 1);
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(static_cast<size_t>(entries[i]->order), i);
}

TEST(SystemOrderTest, AFreshRuntimeHoldsEverySystemBeforeAnyoneAsks) {
  Runtime runtime{FixtureConfig()};
  EXPECT_NE(runtime.FindSystem<InputSystem>(), nullptr);
  EXPECT_NE(runtime.FindSystem<UiSystem>(), nullptr);
  EXPECT_NE(runtime.FindSystem<Advertising>(), nullptr);
  EXPECT_NE(runtime.FindSystem<PhysicsWorld>(), nullptr);
  EXPECT_NE(runtime.FindSystem<AnimationSystem>(), nullptr);
  EXPECT_NE(runtime.FindSystem<AudioSystem>(), nullptr);
  EXPECT_NE(runtime.FindSystem<OverlayList>(), nullptr);
  EXPECT_NE(runtime.FindSystem<RenderSystem>(), nullptr);
  // The input state components read is the input system's.
  EXPECT_EQ(&runtime.input(), &runtime.GetSystem<InputSystem>().state());
}

// Systems of a test's own, made on first ask; each notes what it still finds as it goes.
struct Found {
  bool earlier = false;
  bool later = false;
};
struct MadeFirst;
struct MadeSecond;
struct MadeFirst : System {
  MadeFirst(Runtime& r) : runtime(r) {}  // NOLINT: made by GetSystem
  ~MadeFirst() override;
  Runtime& runtime;
  Found* found = nullptr;
};
struct MadeSecond : System {
  MadeSecond(Runtime& r) : runtime(r) {}  // NOLINT: made by GetSystem
  ~MadeSecond() override {
    if (found) found->earlier = runtime.FindSystem<MadeFirst>() != nullptr;
  }
  Runtime& runtime;
  Found* found = nullptr;
};
MadeFirst::~MadeFirst() {
  if (found) found->later = runtime.FindSystem<MadeSecond>() != nullptr;
}

TEST(SystemOrderTest, EachRuntimeFindsItsOwnSystemsAndNoneThatHasGone) {
  Found first;
  Found second;
  {
    Runtime one(FixtureConfig());
    Runtime two(FixtureConfig());
    MadeFirst& a = one.GetSystem<MadeFirst>();
    MadeSecond& b = one.GetSystem<MadeSecond>();
    EXPECT_EQ(&one.GetSystem<MadeFirst>(), &a);  // asked again: the same one
    EXPECT_EQ(&one.GetSystem<MadeSecond>(), &b);
    EXPECT_EQ(one.FindSystem<MadeSecond>(), &b);
    EXPECT_EQ(two.FindSystem<MadeFirst>(), nullptr) << "not made in the other runtime";
    EXPECT_NE(&two.GetSystem<MadeFirst>(), &a);
    a.found = &first;
    b.found = &second;
  }
  // The last made goes first: it still finds the earlier one, which no longer finds it.
  EXPECT_TRUE(second.earlier);
  EXPECT_FALSE(first.later);
}

}  // namespace
}  // namespace engine::coretest
