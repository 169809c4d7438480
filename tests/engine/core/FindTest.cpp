// Finds by name, path, tag and component type: shown objects only, first in scene order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

// Each test starts from one small scene, built in the constructor, and compares lookups with a
// path, a component value or a label. The scene repeats names, tags and component types, and puts
// a hidden Button ahead of the visible one, so a lookup that ignored visibility or scene order
// would give a different answer. One test queries the untouched scene, one changes it between
// queries, and one searches from a single object instead of the runtime. The fixture is built anew
// for each test, so the changes made in one do not reach another.
class FindTest : public CoreTest {
 protected:
  // The runtime member is declared below but is initialised before this body runs, so Build gets a
  // finished runtime. The inner Button of Panel is active itself and hidden just through its
  // parent.
  FindTest() {
    Build(runtime, R"({"objects": [
      {"name": "Canvas", "children": [
        {"name": "Panel", "active": false, "tag": "UI", "children": [
          {"name": "Button", "tag": "UI", "components": [{"type": "Probe", "label": "hidden"}]}]},
        {"name": "Bar", "tag": "UI", "children": [
          {"name": "Button", "tag": "UI", "components": [{"type": "Probe", "label": "bar"}]}]}]},
      {"name": "Player", "tag": "Player", "components": [{"type": "Inert", "value": 1}]},
      {"name": "Player", "tag": "Player", "components": [{"type": "Inert", "value": 2}]},
      {"name": "Ghost", "tag": "Player", "active": false,
       "components": [{"type": "Inert", "value": 3}]}]})");
  }
  // Turns a null result into text, so found and not found can share one expected column and a
  // failure prints readable paths.
  static std::string PathOf(const Object* o) { return o ? o->Path() : "(none)"; }
  Runtime runtime{FixtureConfig()};
};

TEST_F(FindTest, FindsSkipHiddenObjects) {
  struct Case {
    const char* query;
    std::function<Object*(Runtime&)> find;
    const char* expected;
  };
  // A plain name matches at any depth, while a path is followed from a root: "Bar/Button" finds
  // nothing although Bar exists under Canvas.
  const Case cases[] = {
      {"Find name", [](Runtime& r) { return r.Find("Button"); }, "Canvas/Bar/Button"},
      {"Find path", [](Runtime& r) { return r.Find("Canvas/Bar/Button"); }, "Canvas/Bar/Button"},
      {"Find hidden path", [](Runtime& r) { return r.Find("Canvas/Panel/Button"); }, "(none)"},
      {"Find path not from a root", [](Runtime& r) { return r.Find("Bar/Button"); }, "(none)"},
      {"Find hidden name", [](Runtime& r) { return r.Find("Ghost"); }, "(none)"},
      {"Find unknown", [](Runtime& r) { return r.Find("Nobody"); }, "(none)"},
      {"FindIncludingHidden path",
       [](Runtime& r) { return r.FindIncludingHidden("Canvas/Panel/Button"); },
       "Canvas/Panel/Button"},
      {"FindIncludingHidden name", [](Runtime& r) { return r.FindIncludingHidden("Button"); },
       "Canvas/Panel/Button"},
      {"FindIncludingHidden hidden root", [](Runtime& r) { return r.FindIncludingHidden("Ghost"); },
       "Ghost"},
      {"FindWithTag", [](Runtime& r) { return r.FindWithTag("UI"); }, "Canvas/Bar"},
      {"FindWithTag unknown", [](Runtime& r) { return r.FindWithTag("Nope"); }, "(none)"},
      {"FindComponent",
       [](Runtime& r) {
         Probe* p = r.FindComponent<Probe>();
         // The null check must come before object() is called; a null then goes on to PathOf as
         // "(none)".
         return p ? &p->object() : nullptr;
       },
       "Canvas/Bar/Button"},
  };
  for (const auto& c : cases) EXPECT_EQ(PathOf(c.find(runtime)), c.expected) << c.query;

  std::vector<std::string> ui;
  // Four objects carry the tag UI. Panel and the Button under it are hidden, which leaves two,
  // parent before child.
  for (Object* o : runtime.FindAllWithTag("UI")) ui.push_back(o->Path());
  EXPECT_THAT(ui, ::testing::ElementsAre("Canvas/Bar", "Canvas/Bar/Button"));
  std::vector<int> values;
  // Ghost holds the value 3 but is hidden, so the list ends at 2.
  for (Inert* i : runtime.FindComponents<Inert>()) values.push_back(i->value);
  EXPECT_THAT(values, ::testing::ElementsAre(1, 2));
  EXPECT_EQ(runtime.FindWithTag("Player")->GetComponent<Inert>()->value, 1);
  EXPECT_EQ(runtime.Find("Player")->GetComponent<Inert>()->value, 1);
  EXPECT_EQ(runtime.FindComponent<Inert>()->value, 1);
}

TEST_F(FindTest, FindsFollowShowingHidingAndRemoval) {
  // The pointer is kept because Find stops returning this object once it is hidden, and the end of
  // the test needs it again.
  Object* first = runtime.Find("Player");
  first->SetActive(false);
  EXPECT_EQ(runtime.Find("Player")->GetComponent<Inert>()->value, 2);
  EXPECT_EQ(runtime.FindWithTag("Player")->GetComponent<Inert>()->value, 2);
  EXPECT_EQ(runtime.FindComponent<Inert>()->value, 2);
  // Three objects have the tag; the first Player and Ghost are both hidden now, so one is left.
  EXPECT_EQ(runtime.FindAllWithTag("Player").size(), 1u);

  // Panel stands before Bar, so showing it changes the answer for "Button" from the one under Bar
  // to the one under Panel.
  runtime.FindIncludingHidden("Canvas/Panel")->SetActive(true);
  EXPECT_EQ(PathOf(runtime.Find("Button")), "Canvas/Panel/Button");
  EXPECT_EQ(runtime.FindComponent<Probe>()->label, "hidden");

  runtime.Destroy(*runtime.Find("Canvas"));
  // The first Player is still hidden, so this finds and destroys the second. The frame that
  // follows is needed for the removals to take effect.
  runtime.Destroy(*runtime.Find("Player"));
  runtime.Frame(kDt);
  EXPECT_EQ(runtime.Find("Button"), nullptr);
  EXPECT_EQ(runtime.FindWithTag("UI"), nullptr);
  EXPECT_EQ(runtime.FindComponent<Probe>(), nullptr);
  EXPECT_EQ(runtime.Find("Player"), nullptr);
  // The first Player was hidden, not destroyed, so showing it makes the old pointer the answer
  // again.
  first->SetActive(true);
  EXPECT_EQ(runtime.Find("Player"), first);
}

TEST_F(FindTest, ChildFindsAndComponentLookupsOnAnObject) {
  Object& canvas = *runtime.Find("Canvas");
  // Panel is hidden here, yet the path through it resolves: FindChild does not skip hidden
  // children.
  EXPECT_EQ(PathOf(canvas.FindChild("Panel/Button")), "Canvas/Panel/Button");
  EXPECT_EQ(canvas.FindChild("Button"), nullptr);  // children only, not grandchildren
  // Without the argument the search passes over the hidden Panel and reaches Bar's Button; with
  // true it stops at Panel's, which comes first.
  EXPECT_EQ(canvas.GetComponentInChildren<Probe>()->label, "bar");
  EXPECT_EQ(canvas.GetComponentInChildren<Probe>(true)->label, "hidden");
  // The search starts at a hidden object, so the Probe below it is not returned either.
  EXPECT_EQ(runtime.FindIncludingHidden("Canvas/Panel")->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(canvas.GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(runtime.Find("Player")->CompareTag("Player"));
}

}  // namespace
}  // namespace engine::coretest
