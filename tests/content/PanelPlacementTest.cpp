// The lose and pause panels of a level at the window shapes players use: each stays clear of
// the runner and of the coin count, below the banner, inside the screen, with buttons big
// enough to press; the lose panel with and without Continue.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <glm/glm.hpp>
#include <initializer_list>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiPlacement.h"
#include "game/play/GameController.h"
#include "game/play/SavedKeys.h"
#include "game/runner/PlayerController.h"
#include "tests/game/GameTestHarness.h"

namespace kestrel::content {
namespace {

/// A rectangle of screen pixels, origin bottom-left.
struct Box {
  glm::vec2 min{FLT_MAX}, max{-FLT_MAX};
  void Add(glm::vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool Overlaps(const Box& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  std::string Text() const {
    return "(" + std::to_string(int(min.x)) + "," + std::to_string(int(min.y)) + ")-(" +
           std::to_string(int(max.x)) + "," + std::to_string(int(max.y)) + ")";
  }
};

struct Shape {
  int width, height;
  bool withContinue;
};

class PanelPlacementTest : public game::test::GameTest,
                           public ::testing::WithParamInterface<Shape> {
 protected:
  /// Level1 run into its first hurdle, or through the half-way checkpoint into a crate in the
  /// left lane, and left a second and a half for the camera to settle.
  void Crash(bool pastCheckpoint) {
    game::SavedKeys::tutorial_trigger.Write(runtime.prefs(), 1);
    game::SavedKeys::HeadPhone.Write(runtime.prefs(), 1);
    ASSERT_TRUE(runtime.LoadSceneImmediately("Level1")) << runtime.lastLoadError();
    auto& runner = Get<game::PlayerController>("herolevel1");
    ASSERT_TRUE(StepUntil([&] { return runner.isRunning; }, 400));
    if (pastCheckpoint) {
      runner.desiredLane = 0;
      Place("herolevel1", {-1.0f, -0.2f, 139.0f});
    }
    auto& controller = Get<game::GameController>("GameController");
    ASSERT_TRUE(StepUntil([&] { return controller.IsDead; }, 2000));
    StepSeconds(1.5f);
  }

  Box OnScreen(const char* name) {
    const engine::UiPlacement at = engine::Canvas::PlacementOf(Obj(name));
    Box box;
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
      const glm::vec2 local =
          glm::vec2(at.rect.x, at.rect.y) + corner * glm::vec2(at.rect.z, at.rect.w);
      box.Add(glm::vec2(at.toScreen * glm::vec3(local, 1.0f)));
    }
    return box;
  }

  /// The corners of every shown part of the runner's model, seen by the main camera.
  Box Runner() {
    engine::Camera* camera = engine::Camera::main(runtime);
    Box box;
    if (!camera) return box;
    Visit(Obj("herolevel1"), [&](engine::Object& part) {
      if (!part.GetComponent<engine::MeshRenderer>() || !part.activeInHierarchy()) return;
      const glm::mat4 world = part.transform().localToWorld();
      const glm::vec3 half = HalfExtents(part.GetComponent<engine::MeshRenderer>()->mesh);
      for (int c = 0; c < 8; ++c) {
        const glm::vec3 corner = half * glm::vec3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
        box.Add(glm::vec2(camera->WorldToScreenPoint(glm::vec3(world * glm::vec4(corner, 1.0f)))));
      }
    });
    return box;
  }

  /// The card clears the runner and the coin count, sits below the banner and inside the
  /// screen, and holds its shown buttons, each big enough to press.
  void ExpectClear(const char* cardName, std::initializer_list<const char*> buttons) {
    const glm::ivec2 screen = runtime.screenSize();
    const Box card = OnScreen(cardName);
    const Box runner = Runner();
    SCOPED_TRACE(std::string(cardName) + " " + card.Text() + ", runner " + runner.Text());
    ASSERT_LT(runner.min.x, runner.max.x) << "no runner on screen";
    EXPECT_FALSE(card.Overlaps(runner));
    EXPECT_FALSE(card.Overlaps(OnScreen("CoinPill")));
    const float unit = Get<engine::Canvas>("Canvas").ScaleFactor(screen);
    EXPECT_LE(card.max.y, static_cast<float>(screen.y) - 150.0f * unit);  // the banner's band
    EXPECT_GE(card.min.y, 0.0f);
    EXPECT_GE(card.min.x, 0.0f);
    EXPECT_LE(card.max.x, static_cast<float>(screen.x));
    for (const char* name : buttons) {
      if (!Obj(name).activeInHierarchy()) continue;
      SCOPED_TRACE(name);
      const Box button = OnScreen(name);
      EXPECT_GE(button.min.y, card.min.y);
      EXPECT_LE(button.max.y, card.max.y);
      EXPECT_GE(button.max.y - button.min.y, 48.0f);  // a comfortable press at every shape
    }
  }

  /// Half the size of each generated mesh along its own axes.
  static glm::vec3 HalfExtents(const std::string& mesh) {
    if (mesh == "capsule" || mesh == "cylinder") return {0.5f, 1.0f, 0.5f};
    if (mesh == "torus") return {0.5f, 0.1f, 0.5f};
    return glm::vec3(0.5f);
  }

  template <typename F>
  static void Visit(engine::Object& object, const F& visit) {
    visit(object);
    for (const auto& child : object.children()) Visit(*child, visit);
  }
};

TEST_P(PanelPlacementTest, TheLoseCardStaysClearOfTheRunnerWithItsButtonsInReach) {
  const Shape shape = GetParam();
  runtime.SetScreenSize({shape.width, shape.height});
  Crash(shape.withContinue);
  ASSERT_TRUE(Obj("LosePanel").activeInHierarchy());
  ASSERT_EQ(Obj("ContinueButton").activeSelf(), shape.withContinue);

  ExpectClear("LosePanel", {"ContinueButton", "PlayAgainButton", "MenuButton"});
}

/// The pause at the three shapes (a pause has no Continue).
class PausePlacementTest : public PanelPlacementTest {};

TEST_P(PausePlacementTest, ThePauseCardStaysClearOfTheRunnerWithItsButtonsInReach) {
  const Shape shape = GetParam();
  runtime.SetScreenSize({shape.width, shape.height});
  game::SavedKeys::tutorial_trigger.Write(runtime.prefs(), 1);
  game::SavedKeys::HeadPhone.Write(runtime.prefs(), 1);
  ASSERT_TRUE(runtime.LoadSceneImmediately("Level1")) << runtime.lastLoadError();
  auto& runner = Get<game::PlayerController>("herolevel1");
  ASSERT_TRUE(StepUntil([&] { return runner.isRunning; }, 400));
  StepSeconds(1.0f);
  Press({engine::Key::Escape});
  Step(2);
  ASSERT_TRUE(Obj("PauseMenu").activeInHierarchy());
  ExpectClear("PauseCard", {"ResumeButton", "PauseSettingsButton", "PauseMenuButton"});
}

INSTANTIATE_TEST_SUITE_P(Shapes, PanelPlacementTest,
                         ::testing::Values(Shape{540, 960, false}, Shape{540, 960, true},
                                           Shape{1280, 720, false}, Shape{1280, 720, true},
                                           Shape{1920, 1080, false}, Shape{1920, 1080, true}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) +
                                  (info.param.withContinue ? "WithContinue" : "WithoutContinue");
                         });

INSTANTIATE_TEST_SUITE_P(Shapes, PausePlacementTest,
                         ::testing::Values(Shape{540, 960, false}, Shape{1280, 720, false},
                                           Shape{1920, 1080, false}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace kestrel::content
