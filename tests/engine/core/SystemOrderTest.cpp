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

}  // namespace
}  // namespace engine::coretest
