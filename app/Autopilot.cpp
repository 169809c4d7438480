#include "app/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SafeCall.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/play/GameController.h"
#include "game/runner/Coin.h"
#include "game/runner/PlayerController.h"

namespace app {
namespace {

// The height the track's proximity risers lift themselves to once the runner is near.
// They are known by their type names, so this builds whether or not they are linked in.
struct Riser {
  const char* type;
  float liftedY;
};
constexpr std::array<Riser, 2> kRisers = {{{"HurdleController", 0.5f}, {"LogAppear", 1.5f}}};

// A tutorial prompt: its type, the flag set while it holds the run, and the control
// method that lets it go (empty for the jump prompt, which wants a swipe up).
struct Prompt {
  const char* type;
  const char* holding;
  const char* control;
};
constexpr std::array<Prompt, 3> kPrompts = {{{"UpTutor", "up", ""},
                                             {"LeftArrow", "left", "ClickedLeft"},
                                             {"RightTutor", "right", "ClickedRight"}}};

// A swipe as the scripts make one: a drag from the screen centre, 25 px a frame.
constexpr float kSwipeStepPixels = 25.0f;
constexpr int kSwipeMoves = 3;
// Frames left to an answered prompt to let go before it is looked at again.
constexpr int kPromptPauseFrames = 12;

bool IsDangerous(const engine::Object& object) {
  return object.CompareTag("Obstacle") || object.CompareTag("Hurdle");
}

engine::Object* PromptControl(engine::Runtime& runtime, const Prompt& prompt) {
  engine::Object* found = nullptr;
  runtime.ForEachObject(
      [&](engine::Object& o) {
        if (found) return;
        const auto* button = o.GetComponent<engine::Button>();
        if (!button || !button->enabled() || !button->interactable) return;
        for (const auto& entry : button->onClick.entries)
          if (entry.component == prompt.type && entry.method == prompt.control) found = &o;
      },
      false);
  return found;
}

}  // namespace

Autopilot::Autopilot(engine::Runtime& runtime) : runtime_(runtime) {}

void Autopilot::SetEnabled(bool on) {
  enabled_ = on;
  promptPause_ = 0;
}

bool Autopilot::Command(const std::vector<std::string>& args, std::string& error) {
  if (args.empty() || (args.size() == 1 && args[0] == "on")) {
    SetEnabled(true);
    return true;
  }
  if (args.size() == 1 && args[0] == "off") {
    SetEnabled(false);
    return true;
  }
  error = "usage: autopilot | autopilot off";
  return false;
}

void Autopilot::Poll(engine::InputState& state, std::vector<bool>& focusChanges) {
  // Its own keys go up first, so a key the source presses this frame stays down.
  for (engine::Key key : pressed_) state.ReleaseKey(key);
  pressed_.clear();
  if (source_) source_->Poll(state, focusChanges);

  // A swipe under way is finished even if the autopilot was switched off meanwhile.
  const bool swiping = !swipe_.empty();
  if (swiping) {
    const auto [down, at] = swipe_.front();
    swipe_.erase(swipe_.begin());
    state.SetPointerPosition(at);
    if (down)
      state.PressPointer();
    else
      state.ReleasePointer();
  }
  if (!enabled_) return;
  if (promptPause_ > 0) --promptPause_;
  // A prompt holds the game at time scale 0; only then is there one to answer.
  if (!swiping && runtime_.timeScale() <= 0.0f && promptPause_ == 0 && AnswerPrompt()) return;

  const auto decision = Think();
  if (!decision) return;
  auto press = [&](engine::Key key) {
    state.PressKey(key);
    pressed_.push_back(key);
  };
  if (decision->laneStep < 0) press(engine::Key::Left);
  if (decision->laneStep > 0) press(engine::Key::Right);
  if (decision->jump) press(engine::Key::Up);
  if (decision->slide) {
    press(engine::Key::Down);
    slideUntil_ = runtime_.time().time + reach_.slideSeconds;
  }
}

bool Autopilot::AnswerPrompt() {
  const auto& registry = engine::TypeRegistry::Instance();
  for (const Prompt& prompt : kPrompts) {
    const engine::TypeInfo* type = registry.Find(prompt.type);
    const engine::FieldInfo* flag = type ? type->FindField(prompt.holding) : nullptr;
    if (!flag) continue;
    engine::Component* holding = nullptr;
    runtime_.ForEachObject(
        [&](engine::Object& o) {
          if (holding) return;
          engine::Component* c = o.GetComponent(*type);
          if (!c) return;
          const nlohmann::json value = flag->read(*c);
          if (value.is_boolean() && value.get<bool>()) holding = c;
        },
        false);
    if (!holding) continue;

    promptPause_ = kPromptPauseFrames;
    if (std::string(prompt.control).empty()) {
      const glm::vec2 centre = glm::vec2(runtime_.screenSize()) * 0.5f;
      swipe_.push_back({true, centre});
      for (int i = 1; i <= kSwipeMoves; ++i)
        swipe_.push_back(
            {true, centre + glm::vec2(0.0f, kSwipeStepPixels * static_cast<float>(i))});
      swipe_.push_back({false, centre + glm::vec2(0.0f, kSwipeStepPixels * kSwipeMoves)});
      return true;
    }
    // The on-screen control that answers it, pressed as a tap would; a scene without one
    // gets the control's call made directly.
    std::string error;
    if (engine::Object* control = PromptControl(runtime_, prompt))
      if (engine::UiSystem::Click(runtime_, *control, error)) return true;
    if (const engine::MethodInfo* method = type->FindMethod(prompt.control)) {
      engine::SafeCall(*holding, prompt.control, [&] { method->call(*holding, nullptr, nullptr); });
      return true;
    }
    engine::Log::EngineWarning(std::string("autopilot: no control answers the ") + prompt.type +
                               " prompt");
  }
  return false;
}

std::optional<AutopilotDecision> Autopilot::Think() {
  engine::Object* player = runtime_.FindWithTag("Player");
  auto* runner = player ? player->GetComponent<game::PlayerController>() : nullptr;
  if (!runner || !runner->isRunning || runtime_.timeScale() <= 0.0f) return std::nullopt;
  if (const game::GameController* level = game::GameController::Instance.get())
    if (level->IsDead || level->levelFinished) return std::nullopt;
  MeasureReach(*runner);
  RunnerState state;
  TrackView view;
  if (!Observe(*runner, state, view)) return std::nullopt;
  return planner_.Decide(reach_, state, view);
}

void Autopilot::MeasureReach(game::PlayerController& runner) {
  const engine::CharacterController* capsule = runner.characterController();
  if (measured_ != &runner) {
    measured_ = &runner;
    standHeight_ = 0.0f;
    slideUntil_ = -1.0;
    restY_ = runner.transform().position().y;
    lastBottom_.clear();
  }
  if (capsule && capsule->height >= standHeight_) {
    standHeight_ = capsule->height;
    standCenter_ = capsule->center;
  }
  reach_.speed = runner.speed;
  reach_.laneDistance = runner.LANE_DISTANCE;
  reach_.laneRate = 3.0f * runner.speed;
  if (!capsule) return;
  const float half = standHeight_ * 0.5f;
  reach_.radius = std::min(capsule->radius, half);
  reach_.standBottom = standCenter_.y - half;
  reach_.standTop = standCenter_.y + half;
  // A slide keeps a third of the height around half the centre's height.
  const float slideHalf = standHeight_ / 6.0f;
  const float slideCenter = standCenter_.y * 0.5f;
  reach_.slideRadius = std::min(capsule->radius, slideHalf);
  reach_.slideBottom = slideCenter - slideHalf;
  reach_.slideTop = slideCenter + slideHalf;
}

bool Autopilot::Foresee(const engine::Collider& collider, TrackBox& box) {
  const engine::Bounds bounds = collider.bounds();
  box = {bounds.min, bounds.max};
  const glm::vec3 size = box.max - box.min;
  // Folded away to nothing: not there to see.
  if (size.x < 1e-4f || size.y < 1e-4f || size.z < 1e-4f) return false;

  const float bottom = box.min.y;
  const auto last = lastBottom_.find(&collider);
  const bool falling = last != lastBottom_.end() && bottom < last->second - 1e-4f;
  lastBottom_[&collider] = bottom;

  for (const engine::Object* o = &collider.object(); o; o = o->parent()) {
    for (size_t r = 0; r < kRisers.size(); ++r) {
      const Riser& riser = kRisers[r];
      const engine::TypeInfo* type = riserTypes_[r];
      if (!type || !o->GetComponent(*type)) continue;
      const float lift = riser.liftedY - o->transform().position().y;
      if (lift > 0.0f) {
        box.min.y += lift;
        box.max.y += lift;
      }
      return true;
    }
  }
  // Something coming down lands on the track where it is.
  if (falling && bottom > restY_) {
    const float drop = bottom - restY_;
    box.min.y -= drop;
    box.max.y -= drop;
  }
  return true;
}

bool Autopilot::Observe(game::PlayerController& runner, RunnerState& state, TrackView& view) {
  auto* world = runtime_.FindSystem<engine::PhysicsWorld>();
  if (!world) return false;
  const glm::vec3 at = runner.transform().position();
  if (runner.isGrounded) restY_ = at.y;
  const engine::CharacterController* capsule = runner.characterController();

  state.position = at;
  state.restY = restY_;
  state.desiredLane = runner.desiredLane;
  state.grounded = runner.isGrounded;
  state.verticalSpeed = runner.verticalSpeed();
  const bool low = capsule && capsule->height < standHeight_ * 0.9f;
  const double now = runtime_.time().time;
  state.slideLeft = low && slideUntil_ > now ? static_cast<float>(slideUntil_ - now) : 0.0f;
  state.frameSeconds = runtime_.time().deltaTime;

  const float side = 3.0f * std::abs(reach_.laneDistance) + 2.0f;
  engine::Bounds ahead;
  ahead.min = {at.x - side, restY_ - 3.0f, at.z - 2.0f};
  ahead.max = {at.x + side, restY_ + 12.0f, at.z + kViewDistance};
  std::vector<engine::Collider*> seen;
  world->Overlapping(ahead, seen);
  for (size_t r = 0; r < kRisers.size(); ++r)
    riserTypes_[r] = engine::TypeRegistry::Instance().Find(kRisers[r].type);

  std::unordered_map<const engine::Collider*, float> stillSeen;
  for (engine::Collider* collider : seen) {
    if (!collider || !collider->registered() || !collider->enabled()) continue;
    engine::Object& object = collider->object();
    if (&object == &runner.object() || !object.activeInHierarchy()) continue;
    if (collider->isTrigger) {
      const auto* coin = object.GetComponent<game::Coin>();
      if (!coin) continue;
      const engine::Bounds b = collider->bounds();
      TrackBox box{b.min, b.max};
      const float lift = game::Coin::kCollectHeight - object.transform().position().y;
      if (lift > 0.0f) {
        box.min.y += lift;
        box.max.y += lift;
      }
      view.coins.push_back(box);
      continue;
    }
    if (runner.GodMode || !IsDangerous(object)) continue;
    TrackBox box;
    if (Foresee(*collider, box)) view.hazards.push_back(box);
    if (const auto last = lastBottom_.find(collider); last != lastBottom_.end())
      stillSeen.insert(*last);
  }
  // Only colliders in view keep their history, so a removed one leaves nothing behind.
  lastBottom_ = std::move(stillSeen);
  return true;
}

}  // namespace app
