#include "engine/ui/UiSystem.h"
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SdlLibrary.h"
#include "engine/core/SystemRegistry.h"
#include "engine/render/OverlayList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/PopupBackdrop.h"
#include "engine/ui/UiCover.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

KESTREL_SYSTEM(UiSystem, SystemOrder::Interface);

namespace {

/// 0 → 1 with a small overshoot, as popups land.
float EaseOutBack(float t) {
  constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
  const float u = t - 1.0f;
  return 1.0f + c3 * u * u * u + c1 * u * u;
}

float Smooth(float t) {
  return t * t * (3.0f - 2.0f * t);
}

std::string Quoted(std::string_view name) {
  return "'" + std::string(name) + "'";
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {}

UiSystem::~UiSystem() {
  auto* overlays = runtime_.FindSystem<OverlayList>();
  if (drawing_ && overlays) overlays->Remove(this);
  renderer_.reset();
}

void UiSystem::EnableDrawing(Runtime& runtime) {
  runtime.GetSystem<UiSystem>().StartDrawing();
}

void UiSystem::StartDrawing() {
  if (drawing_) return;
  drawing_ = true;
  OverlayList::Of(runtime_).Add(this);
  TakePart(SystemPhase::Render, false);  // its drawing step only looked for a context
  // Built before the frame's drawing begins, with the other passes' programs: the renderer
  // then lets the shader compiler go before its first frame fills memory.
  MakeRenderer();
}

bool UiSystem::MakeRenderer() {
  if (renderer_) return true;
  if (rendererFailed_) return false;
  std::string error;
  renderer_ = UiRenderer::Create(error);
  if (!renderer_) {
    rendererFailed_ = true;
    Log::EngineError("the interface is not drawn: " + error);
    return false;
  }
  return true;
}

// Canvases ----------------------------------------------------------------------------------

void UiSystem::AddCanvas(Canvas& canvas) {
  auto self = canvas.shared_from_this();
  for (const auto& weak : registered_)
    if (weak.lock() == self) return;
  registered_.push_back(self);
  orderDirty_ = true;
  LookForContext();
}

void UiSystem::LookForContext() {
  if (!drawing_) TakePart(SystemPhase::Render, true);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  const Component* gone = &canvas;
  std::erase_if(registered_, [gone](const std::weak_ptr<Component>& weak) {
    auto c = weak.lock();
    return !c || c.get() == gone;
  });
  orderDirty_ = true;
}

void UiSystem::SortCanvases() {
  std::erase_if(registered_, [](const std::weak_ptr<Component>& weak) { return weak.expired(); });
  ordered_.clear();
  for (const auto& weak : registered_)
    if (auto c = weak.lock()) ordered_.push_back(static_cast<Canvas*>(c.get()));
  orderDirty_ = false;
  // Numbering the scene is only needed to order two or more (a level holds many objects).
  if (ordered_.size() < 2) return;
  std::unordered_map<const Object*, int> sceneOrder;
  int next = 0;
  runtime_.ForEachObject([&](Object& o) { sceneOrder[&o] = next++; });
  std::stable_sort(ordered_.begin(), ordered_.end(), [&](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return sceneOrder[&a->object()] < sceneOrder[&b->object()];
  });
}

const std::vector<Canvas*>& UiSystem::canvases() {
  // A sorting order changed by code shows at once.
  if (!orderDirty_)
    for (size_t i = 1; i < ordered_.size(); ++i)
      if (ordered_[i - 1]->sortingOrder > ordered_[i]->sortingOrder) orderDirty_ = true;
  if (orderDirty_) SortCanvases();
  return ordered_;
}

void UiSystem::Layout() {
  layout_.Build(canvases(), runtime_.screenSize());
}

Object* UiSystem::ObjectAt(glm::vec2 screenPoint) {
  Layout();
  const UiNode* hit = layout_.HitTest(screenPoint);
  return hit ? hit->object : nullptr;
}

float UiSystem::dragThreshold() const {
  const glm::ivec2 screen = runtime_.screenSize();
  return std::max(6.0f, 0.012f * static_cast<float>(std::min(screen.x, screen.y)));
}

// The frame ---------------------------------------------------------------------------------

bool UiSystem::Idle() {
  // Nothing laid out, held, moving or fading, and no pointer to route: the step would
  // change nothing. The keyboard needs a focus group, so it has nothing either.
  if (!registered_.empty() || !layout_.nodes().empty() || router_.pressing() || !growths_.empty() ||
      fade_.phase != FadePhase::None)
    return false;
  if (!input_) input_ = &runtime_.input();  // the runtime finds its input after making systems
  const InputState& input = *input_;
  return input.touchCount() == 0 && !input.GetMouseButtonDown(0) && !input.GetMouseButton(0) &&
         !input.GetMouseButtonUp(0);
}

void UiSystem::OnInput() {
  if (!Idle()) Route();
}

void UiSystem::Route() {
  const float dt = runtime_.time().unscaledDeltaTime;
  Animate(dt);
  Layout();
  AdvanceLooks(dt);
  router_.Update(runtime_.input(), layout_, dragThreshold(), fade_.phase == FadePhase::Out);
  // Keys go to no panel while the screen fades out to another scene.
  if (fade_.phase != FadePhase::Out) keyboard_.Update(runtime_.input(), layout_);
}

void UiSystem::OnRender() {
  // With nothing to draw there is no context to look for until a canvas or a fade comes.
  if (registered_.empty() && fade_.phase == FadePhase::None) {
    TakePart(SystemPhase::Render, false);
    return;
  }
  // A window's context appeared without the driver saying so: draw from now on.
  // Asked only once video is up: a headless run never starts it, and the question costs.
  if (drawing_) return;
  const SdlLibrary* sdl = SdlLibrary::Loaded();
  if (sdl && sdl->WasInit(SDL_INIT_VIDEO) && sdl->GL_GetCurrentContext()) StartDrawing();
}

void UiSystem::OnSceneUnloading(Scene&) {
  router_.Cancel();
  keyboard_.Cancel();
  layout_.Clear();
  orderDirty_ = true;
}

void UiSystem::AdvanceLooks(float dt) {
  for (const UiNode& node : layout_.nodes()) {
    if (node.kind == UiNode::Kind::Backdrop) {
      if (auto* backdrop = node.object->GetComponent<PopupBackdrop>()) backdrop->Advance(dt);
    } else if (auto* button = node.object->GetComponent<Button>()) {
      button->AdvanceLook(dt);
    }
  }
}

void UiSystem::Animate(float dt) {
  std::erase_if(growths_, [dt](Growth& g) {
    auto object = g.object.lock();
    if (!object || object->destroyed()) return true;
    g.elapsed += dt;
    const float t = g.duration > 0.0f ? std::clamp(g.elapsed / g.duration, 0.0f, 1.0f) : 1.0f;
    const float k = g.from + (1.0f - g.from) * EaseOutBack(t);
    object->transform().SetLocalScale(g.scale * k);
    return t >= 1.0f;
  });
  AdvanceFade(dt);
}

void UiSystem::ScaleIn(Object& object, float duration, float fromScale) {
  auto shared = object.shared_from_this();
  glm::vec3 scale = object.transform().localScale();
  for (auto it = growths_.begin(); it != growths_.end(); ++it)
    if (it->object.lock() == shared) {
      scale = it->scale;  // opened again mid-growth: aim at the same size
      growths_.erase(it);
      break;
    }
  Growth g;
  g.object = shared;
  g.scale = scale;
  g.from = fromScale;
  g.duration = duration;
  growths_.push_back(g);
  if (duration > 0.0f) object.transform().SetLocalScale(scale * fromScale);
}

// Fades -------------------------------------------------------------------------------------

void UiSystem::FadeToScene(std::string scene, glm::vec4 color, float duration) {
  if (fade_.phase == FadePhase::Out || fade_.phase == FadePhase::Hold) return;  // already leaving
  fade_.scene = std::move(scene);
  fade_.color = color;
  fade_.duration = std::max(0.0f, duration);
  fade_.elapsed = fade_.phase == FadePhase::In ? fade_.duration * (1.0f - fadeColor().a) : 0.0f;
  fade_.phase = FadePhase::Out;
  LookForContext();
  if (fade_.duration == 0.0f) AdvanceFade(0.0f);
}

void UiSystem::AdvanceFade(float dt) {
  switch (fade_.phase) {
    case FadePhase::None:
      return;
    case FadePhase::Out:
      fade_.elapsed += dt;
      if (fade_.elapsed >= fade_.duration) {
        runtime_.LoadScene(fade_.scene);
        fade_.phase = FadePhase::Hold;  // the new scene comes at the end of this frame
        fade_.elapsed = 0.0f;
      }
      return;
    case FadePhase::Hold:
      fade_.phase = FadePhase::In;
      return;
    case FadePhase::In:
      fade_.elapsed += dt;
      if (fade_.elapsed >= fade_.duration) fade_.phase = FadePhase::None;
      return;
  }
}

glm::vec4 UiSystem::fadeColor() const {
  float a = 0.0f;
  const float t =
      fade_.duration > 0.0f ? std::clamp(fade_.elapsed / fade_.duration, 0.0f, 1.0f) : 1.0f;
  switch (fade_.phase) {
    case FadePhase::None:
      a = 0.0f;
      break;
    case FadePhase::Out:
      a = Smooth(t);
      break;
    case FadePhase::Hold:
      a = 1.0f;
      break;
    case FadePhase::In:
      a = 1.0f - Smooth(t);
      break;
  }
  return {glm::vec3(fade_.color), fade_.color.a * a};
}

// Scripts -----------------------------------------------------------------------------------

bool UiSystem::Click(Runtime& runtime, std::string_view nameOrPath, std::string& error) {
  Object* object = runtime.Find(nameOrPath);
  if (!object) {
    error = runtime.FindIncludingHidden(nameOrPath) ? Quoted(nameOrPath) + " is hidden"
                                                    : "no object " + Quoted(nameOrPath);
    return false;
  }
  return ClickAs(runtime, *object, nameOrPath, error);
}

bool UiSystem::Click(Runtime& runtime, Object& object, std::string& error) {
  return ClickAs(runtime, object, object.Path(), error);
}

bool UiSystem::ClickAs(Runtime& runtime, Object& object, std::string_view nameOrPath,
                       std::string& error) {
  if (!object.activeInHierarchy()) {
    error = Quoted(nameOrPath) + " is hidden";
    return false;
  }
  Button* button = nullptr;
  for (Object* o = &object; o && !button; o = o->parent()) {
    button = o->GetComponent<Button>();
    if (o->GetComponent<Canvas>()) break;
  }
  if (!button) {
    error = Quoted(nameOrPath) + " is not a button";
    return false;
  }
  if (!button->enabled()) {
    error = "the button of " + Quoted(nameOrPath) + " is switched off";
    return false;
  }
  if (!button->interactable) {
    error = Quoted(nameOrPath) + " is not interactable";
    return false;
  }
  UiSystem& ui = runtime.GetSystem<UiSystem>();
  ui.Layout();
  const auto& nodes = ui.layout_.nodes();
  if (const UiNode* node = ui.layout_.NodeOf(button->object())) {
    // As a tap: something drawn over the button's centre (an open popup) takes it instead.
    const glm::vec2 center = node->placement.ToScreen(node->placement.center());
    for (size_t i = node->subtreeEnd; i < nodes.size(); ++i) {
      const UiNode& over = nodes[i];
      if (over.blocks && over.ClipContains(center) && over.placement.Contains(center)) {
        error = Quoted(nameOrPath) + " is covered by " + Quoted(over.object->Path());
        return false;
      }
    }
  }
  button->Click();
  return true;
}

// Drawing -----------------------------------------------------------------------------------

bool UiSystem::CoversScreen(int widthPx, int heightPx) {
  Layout();
  laidOutToDraw_ = true;
  return UiCover::CoversScreen(layout_, fadeColor(), glm::ivec2(widthPx, heightPx));
}

void UiSystem::DrawOverlay(int widthPx, int heightPx) {
  if (!MakeRenderer()) return;
  if (!fonts_) fonts_ = std::make_unique<FontLibrary>();
  // The frame's code has moved things since input: lay out again for what is drawn.
  if (!laidOutToDraw_) Layout();
  laidOutToDraw_ = false;
  const Button* ring = keyboard_.highlighted();
  drawList_.Build(layout_, fonts_.get(), fadeColor(), glm::ivec2(widthPx, heightPx),
                  ring ? &ring->object() : nullptr);
  renderer_->Draw(drawList_, fonts_->available() ? &fonts_->atlas() : nullptr, widthPx, heightPx);
}

}  // namespace engine
