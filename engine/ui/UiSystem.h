#pragma once
// The interface system: lays out every canvas, routes the pointer and fingers to its
// controls right after input each frame (topmost first, consuming the presses it takes),
// runs the interface's own motions (popups scaling in, screen fades) on real time, and in
// a window draws all canvases as one overlay over the 3D view.
//
// Canvases register themselves when enabled, so a scene with a canvas brings the system
// in. Drawing starts once a GL context is current (EnableDrawing, or found at the first
// frame drawn); headless runs never touch GL.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/OverlayPass.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Canvas;
class FontLibrary;
class InputState;
class Object;
class Runtime;
class UiRenderer;

class UiSystem : public System, public OverlayPass {
 public:
  explicit UiSystem(Runtime& runtime);
  ~UiSystem() override;

  /// Windowed drivers: draw the interface as an overlay (call with the GL context current).
  static void EnableDrawing(Runtime& runtime);
  /// Presses a button as a tap on it would (scripts' `click NAME`). False with `error` when
  /// the object is missing, hidden, not a button, not interactable or covered by another
  /// control (an open popup, say).
  static bool Click(Runtime& runtime, std::string_view objectNameOrPath, std::string& error);
  static bool Click(Runtime& runtime, Object& object, std::string& error);

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  /// Canvases in drawing order (sortingOrder, then scene order).
  const std::vector<Canvas*>& canvases();

  /// Lays every canvas out now (done each frame before hit tests and before drawing).
  void Layout();
  /// The last layout; its nodes point at objects and are good until the frame ends.
  const UiLayout& layout() const { return layout_; }
  /// The topmost object that takes the pointer at a screen point, laid out as it is now.
  Object* ObjectAt(glm::vec2 screenPoint);
  /// The keyboard's focus on the topmost focus group.
  const KeyboardFocus& keyboard() const { return keyboard_; }
  /// Pixels a press must move before it drags a scroll view.
  float dragThreshold() const;

  // Motions, on real time ----------------------------------------------------------------
  /// Grows the object from `fromScale` of its scale to its scale, overshooting a little.
  void ScaleIn(Object& object, float duration = 0.25f, float fromScale = 0.6f);
  /// Fades the screen to `color` over `duration`, loads `scene`, then fades back in.
  void FadeToScene(std::string scene, glm::vec4 color, float duration);
  bool fading() const { return fade_.phase != FadePhase::None; }
  /// The colour over the whole screen now (alpha 0 when no fade runs).
  glm::vec4 fadeColor() const;

  void OnInput() override;
  void OnRender() override;
  void OnSceneUnloading(Scene& scene) override;

  void DrawOverlay(int widthPx, int heightPx) override;
  int overlayOrder() const override { return 100; }
  /// Lays out for the frame's drawing; true under an opaque full-screen image or fade.
  bool CoversScreen(int widthPx, int heightPx) override;

 private:
  static bool ClickAs(Runtime& runtime, Object& object, std::string_view nameOrPath,
                      std::string& error);
  enum class FadePhase { None, Out, Hold, In };
  struct Fade {
    FadePhase phase = FadePhase::None;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    float duration = 0.0f;
    float elapsed = 0.0f;
    std::string scene;
  };
  struct Growth {
    std::weak_ptr<Object> object;
    glm::vec3 scale{1.0f};
    float from = 0.6f;
    float duration = 0.25f;
    float elapsed = 0.0f;
  };

  /// The input step has nothing to do this frame.
  bool Idle();
  /// The input step: motions, layout, the pointer and the keys.
  void Route();
  /// Comes back to the drawing step, which looks for a drawing context, until drawing starts.
  void LookForContext();
  void Animate(float unscaledDt);
  void AdvanceLooks(float unscaledDt);
  void AdvanceFade(float unscaledDt);
  void SortCanvases();
  void StartDrawing();
  /// The GL renderer, made on first need; false when it cannot be (said once in the log).
  bool MakeRenderer();

  Runtime& runtime_;
  const InputState* input_ = nullptr;
  std::vector<std::weak_ptr<Component>> registered_;
  std::vector<Canvas*> ordered_;
  bool orderDirty_ = true;
  UiLayout layout_;
  PointerRouter router_;
  KeyboardFocus keyboard_;
  Fade fade_;
  std::vector<Growth> growths_;
  bool drawing_ = false;
  bool laidOutToDraw_ = false;   // CoversScreen laid out just before this frame's drawing
  bool rendererFailed_ = false;  // said once; the game goes on undrawn
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<UiRenderer> renderer_;
  UiDrawList drawList_;  // kept to reuse its memory frame to frame
};

}  // namespace engine
