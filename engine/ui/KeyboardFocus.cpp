/*
 * Moves a keyboard focus among the buttons of the topmost focus group and presses the focused one.
 * Each Update finds the group anew, gathers its reachable buttons, settles the focus on one of
 * them and lets Navigate act on the keys; Escape comes last. The group, the focused button, moved_
 * and ringShown_ carry over between calls.
 */
#include "engine/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

bool Take(InputState& input, Key key) {
  if (!input.GetKeyDown(key)) return false;
  input.TakeKeyDown(key);
  return true;
}

glm::vec2 Unit(KeyboardFocus::Direction d) {
  switch (d) {
    case KeyboardFocus::Direction::Left:
      return {-1.0f, 0.0f};
    case KeyboardFocus::Direction::Right:
      return {1.0f, 0.0f};
    case KeyboardFocus::Direction::Up:
      return {0.0f, 1.0f};
    case KeyboardFocus::Direction::Down:
      break;
  }
  return {0.0f, -1.0f};
}

}  // namespace

const UiNode* KeyboardFocus::TopGroupNode(const UiLayout& layout) {
  const auto& nodes = layout.nodes();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (it->kind != UiNode::Kind::Element) continue;
    const auto* group = it->object->GetComponent<FocusGroup>();
    if (group && group->isActiveAndEnabled()) return &*it;
  }
  return nullptr;
}

std::vector<KeyboardFocus::Candidate> KeyboardFocus::Candidates(const UiLayout& layout,
                                                                const UiNode& groupNode) {
  std::vector<Candidate> all;
  const auto& nodes = layout.nodes();
  // groupNode has to be an element of this layout's nodes, not a copy, because its index comes
  // from its address.
  const size_t first = static_cast<size_t>(&groupNode - nodes.data());
  // A subtree is one unbroken run of nodes ending before subtreeEnd; the group's own node is
  // included.
  for (size_t i = first; i < groupNode.subtreeEnd && i < nodes.size(); ++i) {
    const UiNode& node = nodes[i];
    if (node.kind != UiNode::Kind::Element) continue;
    auto* button = node.object->GetComponent<Button>();
    if (!button || !button->isActiveAndEnabled() || !button->interactable) continue;
    const glm::vec2 center = node.placement.ToScreen(node.placement.center());
    // Scrolled out of its view: not visible, so not reachable.
    if (node.clip.x >= node.clip.z || node.clip.y >= node.clip.w || !node.ClipContains(center))
      continue;
    all.push_back({button, center});
  }
  return all;
}

Button* KeyboardFocus::Toward(const std::vector<Candidate>& all, const Candidate& from,
                              Direction d) {
  const glm::vec2 dir = Unit(d);
  Button* best = nullptr;
  float bestScore = 0.0f;
  for (const Candidate& c : all) {
    if (c.button == from.button) continue;
    const glm::vec2 delta = c.center - from.center;
    const float along = glm::dot(delta, dir);
    // Leaves out what lies behind or level with the start, up to one pixel ahead.
    if (along <= 1.0f) continue;
    const float across = std::abs(delta.x * dir.y - delta.y * dir.x);
    // Straight ahead beats a nearer button off to the side.
    const float score = along + 2.0f * across;
    // Going right from (0, 0), a button at (200, 0) scores 200 and one at (100, 60) scores 100 +
    // 120 = 220, so the first wins. On a tie the earlier one stays.
    if (!best || score < bestScore) {
      best = c.button;
      bestScore = score;
    }
  }
  return best;
}

void KeyboardFocus::Update(InputState& input, const UiLayout& layout) {
  if (input.GetMouseButtonDown(0)) ringShown_ = false;

  const UiNode* groupNode = TopGroupNode(layout);
  FocusGroup* group = groupNode ? groupNode->object->GetComponent<FocusGroup>() : nullptr;
  if (group != group_.get()) {
    group_ = group;
    focused_ = nullptr;
    moved_ = false;
  }
  if (!group) {
    focused_ = nullptr;
    return;
  }

  if (group->navigation) {
    const auto all = Candidates(layout, *groupNode);
    const auto has = [&](const Button* b) {
      return b &&
             std::any_of(all.begin(), all.end(), [b](const Candidate& c) { return c.button == b; });
    };
    // Until a key moves it, the focus follows the default: a panel sliding in shows its
    // buttons one by one, and the first one on screen is not the one meant.
    if (!moved_ || !has(focused_.get())) {
      Button* first = nullptr;
      if (Object* chosen = group->firstSelected.get()) first = chosen->GetComponent<Button>();
      // firstSelected counts only while it is reachable; otherwise the first button in drawing
      // order stands in.
      if (!has(first)) first = all.empty() ? nullptr : all.front().button;
      focused_ = first;
    }
    Navigate(input, all);
  } else {
    focused_ = nullptr;
  }

  // Take runs first, so the top group uses Escape up even when its onCancel is empty.
  if (Take(input, Key::Escape) && !group->onCancel.empty()) group->onCancel.Invoke();
}

void KeyboardFocus::Navigate(InputState& input, const std::vector<Candidate>& all) {
  // Returns before any key is taken, so a group without reachable buttons leaves them alone.
  if (all.empty()) return;
  const auto at = std::find_if(all.begin(), all.end(),
                               [&](const Candidate& c) { return c.button == focused_.get(); });
  const size_t index = at == all.end() ? 0 : static_cast<size_t>(at - all.begin());

  std::optional<Direction> step;
  // Each arrow pressed in this frame is taken; with several, the last test wins, so Down beats Up.
  if (Take(input, Key::Left)) step = Direction::Left;
  if (Take(input, Key::Right)) step = Direction::Right;
  if (Take(input, Key::Up)) step = Direction::Up;
  if (Take(input, Key::Down)) step = Direction::Down;
  const bool tab = Take(input, Key::Tab);

  if (step || tab) {
    // The first key only shows where the focus is.
    if (!ringShown_) {
      ringShown_ = true;
    } else if (tab) {
      const bool back = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
      const size_t n = all.size();
      // With three buttons, Tab from index 2 gives 3 % 3 = 0, and going back from 0 gives 2 % 3 =
      // 2; adding n - 1 avoids an unsigned value below zero.
      focused_ = all[(index + (back ? n - 1 : 1)) % n].button;
      moved_ = true;
    } else if (Button* next = Toward(all, all[index], *step)) {
      focused_ = next;
      moved_ = true;
    }
  }

  // Comes after the move, so an arrow and Return in one frame press the newly focused button.
  // Space is not taken when spacePresses is off.
  const bool press = Take(input, Key::Return) ||
                     (group_.get() && group_.get()->spacePresses && Take(input, Key::Space));
  if (press && focused_.get()) {
    ringShown_ = true;
    focused_.get()->Click();
  }
}

// The next Update sees any group as new and starts from its default; ringShown_ is left as it was.
void KeyboardFocus::Cancel() {
  moved_ = false;
  group_ = nullptr;
  focused_ = nullptr;
}

}  // namespace engine
