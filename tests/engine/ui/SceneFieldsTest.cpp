/*
 * Checks how values written in scene JSON reach Text and Image components. Accepted alignments go
 * through Build and are read back from the live component, while refused ones go through
 * LoadError, which hands back the message instead of failing the test. Picture names are set
 * directly on a built Image and judged by the shape it reports and the warnings in the fixture's
 * log.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::uitest {
namespace {

// The label is spliced in as raw JSON members after the type, so it must be a valid fragment;
// malformed text makes the parse throw.
std::string LoadError(Runtime& runtime, std::string_view label) {
  std::string error;
  SceneLoader loader(ContentDir() / "prefabs");
  const auto text = std::string(R"({"objects": [{"name": "L", "components": [{"type": "Text", )") +
                    std::string(label) + "}]}]}";
  auto data = loader.LoadJson("Test", nlohmann::json::parse(text), "test.json", error);
  // A refusal can come from either stage: the loader fills error, while the runtime keeps its own
  // message. An empty result means the scene loaded.
  if (!data) return error;
  return runtime.LoadSceneData(data) ? "" : runtime.lastLoadError();
}

TEST_F(UiTest, AlignmentIsWrittenByNameOrNumber) {
  struct Case {
    const char* written;
    TextAlignment read;
  };
  for (const Case& c :
       {Case{"\"UpperLeft\"", TextAlignment::UpperLeft},
        Case{"\"center\"", TextAlignment::MiddleCenter},
        Case{"\"BottomRight\"", TextAlignment::LowerRight}, Case{"2", TextAlignment::UpperRight}}) {
    Build(
        runtime,
        std::string(R"({"objects": [{"name": "L", "components": [{"type": "Text", "alignment": )") +
            c.written + "}]}]}");
    EXPECT_EQ(On<Text>(runtime, "L").alignment, c.read) << c.written;
  }
  EXPECT_NE(
      LoadError(runtime, R"("alignment": "Sideways")").find("expected a text alignment (UpperLeft"),
      std::string::npos);
  EXPECT_NE(LoadError(runtime, R"("alignment": 12)").find("no text alignment numbered 12"),
            std::string::npos);
}

TEST_F(UiTest, UnknownPictureNameWarnsOnceAndDrawsARectangle) {
  Build(runtime, R"({"objects": [{"name": "Pic", "components": [{"type": "Image"}]}]})");
  Image& image = On<Image>(runtime, "Pic");
  image.texture = "hexagon";
  EXPECT_EQ(image.shape(), ImageShape::Rectangle);
  // Asked twice on purpose: a warning given per call would make the count below 2.
  EXPECT_EQ(image.shape(), ImageShape::Rectangle);
  int warnings = 0;
  for (const auto& e : log.entries()) warnings += e.text.find("\"hexagon\"") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  image.texture = "star";
  EXPECT_EQ(image.shape(), ImageShape::Star);
}

}  // namespace
}  // namespace engine::uitest
