// A reference reads its target while the target is held, and empty from the moment it is
// gone, whichever way it was made and however often it was copied.
#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

TEST(RefTest, AReferenceReadsItsTargetUntilItIsGoneThenEmpty) {
  Runtime runtime{FixtureConfig()};
  Object& o = runtime.CreateObject("O");
  Probe* probe = o.AddComponent<Probe>();
  const ObjectRef byPointer(&o);
  const ObjectRef byShare(o.shared_from_this());
  const Ref<Probe> component(probe);
  ObjectRef copy = byPointer;
  const Ref<Probe> componentCopy = component;
  for (const ObjectRef* r : std::initializer_list<const ObjectRef*>{&byPointer, &byShare, &copy})
    EXPECT_EQ(r->get(), &o);
  EXPECT_EQ(component.get(), probe);
  EXPECT_EQ(componentCopy.get(), probe);
  EXPECT_EQ(&component->transform(), &o.transform());

  runtime.Destroy(o);
  runtime.Frame(kDt);
  for (const ObjectRef* r : std::initializer_list<const ObjectRef*>{&byPointer, &byShare, &copy}) {
    EXPECT_EQ(r->get(), nullptr);
    EXPECT_FALSE(*r);
    EXPECT_THROW((*r)->name(), EmptyReference);
  }
  EXPECT_EQ(component.get(), nullptr);
  EXPECT_EQ(componentCopy.get(), nullptr);
  EXPECT_THROW(component->transform(), EmptyReference);
  // A reference set again reads its new target.
  Object& other = runtime.CreateObject("Other");
  copy = ObjectRef(&other);
  EXPECT_EQ(copy.get(), &other);
  EXPECT_EQ(ObjectRef(nullptr).get(), nullptr);
}

}  // namespace
}  // namespace engine::coretest
