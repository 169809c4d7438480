/*
 * Finds the runner's next press by working back from the end of the horizon to the present over a
 * grid of time steps and runner states. Prepare sizes the grid and marks which combinations of
 * step, x-span and vertical state touch a hazard, pass close to one or take coins. Moves tabulates
 * where the presses lead from a state, and Plan scores those moves against the marks. Decide must
 * run them in that order, because they share the sizes and mark arrays held in members; it then
 * reads off the first action and replays the plan to count its coins.
 */
#include "app/AutopilotPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace app {
namespace {

// A lane change counts as done once the runner is this close to its lane, as a fraction of
// the lane distance.
constexpr float kSettled = 0.05f;
constexpr float kDeath = -1.0e6f;
// Added once per step survived. A hit at step 3 scores -970000 and at step 4 -960000, so one more
// step alive is worth ten coins.
constexpr float kLaterDeath = 1.0e4f;  // dying later beats dying sooner
// Outweighs all the small terms together: 26 steps at 10 for closeness and 3 for presses come to
// 338, so no berth or press cost makes the plan give up a coin.
constexpr float kCoin = 1000.0f;
constexpr float kClose = 10.0f;
constexpr float kLaneCost = 1.0f;
constexpr float kJumpCost = 2.0f;
constexpr float kSlideCost = 2.0f;
// Must stay below kLaneCost, or the planner would press a key just to finish in the middle.
constexpr float kMiddleAtEnd = 0.5f;  // ties go to the lane with room on both sides

struct Action {
  int lane;      // -1, 0, +1
  int vertical;  // 0 none, 1 jump, 2 slide
};
// Doing nothing comes first, so a tie keeps still.
constexpr std::array<Action, 9> kActions = {
    {{0, 0}, {0, 1}, {0, 2}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, 2}, {1, 2}}};

// The comparisons are strict, so boxes that only touch do not overlap. The body lo..hi is widened
// by grow on both sides of each axis.
bool Overlaps(const TrackBox& box, const glm::vec3& lo, const glm::vec3& hi,
              const glm::vec3& grow) {
  return box.max.x > lo.x - grow.x && box.min.x < hi.x + grow.x && box.max.y > lo.y - grow.y &&
         box.min.y < hi.y + grow.y && box.max.z > lo.z - grow.z && box.min.z < hi.z + grow.z;
}

// Pair spans: lanes 0-1, 1-2 and 0-2.
int PairSpan(int a, int b) {
  // Sorting the pair gives a change from 0 to 1 the same span as one from 1 to 0. Callers pass two
  // different lanes.
  const int lo = std::min(a, b);
  const int hi = std::max(a, b);
  if (lo == 0 && hi == 1) return 3;
  if (lo == 1 && hi == 2) return 4;
  return 5;
}

constexpr int kSpanCount = 6;

// Directed lane pairs of a lane change.
constexpr std::array<std::array<int, 2>, 6> kPairs = {
    {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {0, 2}, {2, 0}}};

// The position in kPairs selects a block of lateral states in LateralIndex, so direction matters
// here, unlike in PairSpan.
int PairIndex(int from, int to) {
  for (size_t i = 0; i < kPairs.size(); ++i)
    if (kPairs[i][0] == from && kPairs[i][1] == to) return static_cast<int>(i);
  return 0;
}

}  // namespace

// Holds an x range for lanes in Prepare and a height range for the air steps in JumpSpans.
struct AutopilotPlanner::Span {
  float lo, hi;
};

// The body of a vertical state, relative to the runner's standing height.
struct AutopilotPlanner::Body {
  float bottom, top, radius;
};

// With the default values, 2 * 6.3 / 15 gives 0.84 s. Gravity of zero or less gives 0 instead of a
// division by zero.
float RunnerReach::AirSeconds() const {
  return gravity > 0.0f ? 2.0f * jumpSpeed / gravity : 0.0f;
}
float RunnerReach::JumpHeight() const {
  return gravity > 0.0f ? jumpSpeed * jumpSpeed / (2.0f * gravity) : 0.0f;
}
float RunnerReach::JumpLength() const {
  return AirSeconds() * speed;
}
float RunnerReach::SlideLength() const {
  return slideSeconds * speed;
}
// The sideways gap shrinks exponentially at laneRate, so reaching 5% of it takes ln(20) /
// laneRate, about 0.2 s at a rate of 15.
float RunnerReach::LaneChangeSeconds() const {
  return laneRate > 0.0f ? std::log(1.0f / kSettled) / laneRate : 0.0f;
}

// Ground takes 0, slides follow and air comes last. With 9 slide steps, air phase 0 is index 11.
// Bodies and Moves fill their arrays in this same layout.
int AutopilotPlanner::VerticalIndex(const Vertical& v) const {
  switch (v.kind) {
    case Vertical::Ground:
      return 0;
    case Vertical::Slide:
      return v.phase;  // 1 .. slideSteps_ + 1
    case Vertical::Air:
      return slideSteps_ + 2 + v.phase;
  }
  return 0;
}

// Settled lanes take 0 to 2, then each directed pair has changeSteps_ slots. With 2 change steps,
// going from 1 to 2 with 2 left gives 3 + 2 * 2 + 1 = 8.
int AutopilotPlanner::LateralIndex(const Lateral& l) const {
  if (l.left <= 0) return l.to;
  return 3 + PairIndex(l.from, l.to) * changeSteps_ + (l.left - 1);
}

// A runner changing lanes is taken to fill the whole width between both lanes until the change
// ends, which errs towards seeing a hit.
int AutopilotPlanner::SpanIndex(const Lateral& l) const {
  return l.left <= 0 ? l.to : PairSpan(l.from, l.to);
}

// The jump as the runner moves it, frame by frame: one frame on the ground after the press,
// then up at the jump speed and down under gravity. The heights each step of the air covers.
std::vector<AutopilotPlanner::Span> AutopilotPlanner::JumpSpans(const RunnerReach& reach,
                                                                float frame) {
  const float step = kStepSeconds;
  std::vector<float> times{0.0f, frame};
  std::vector<float> heights{0.0f, 0.0f};
  float y = 0.0f;
  float vy = reach.jumpSpeed;
  float t = frame;
  // The limit ends the loop when gravity never brings the runner down.
  for (int guard = 0; guard < 100000; ++guard) {
    // Height moves by the old speed before gravity lowers it, which lengthens the flight slightly.
    // At 60 frames per second the defaults land after 53 frames, 0.883 s, instead of 0.84 s, and
    // fill 9 steps.
    y += vy * frame;
    t += frame;
    vy -= reach.gravity * frame;
    times.push_back(t);
    heights.push_back(std::max(y, 0.0f));
    if (y <= 0.0f) break;
  }
  const float landing = times.back();
  std::vector<Span> air(
      static_cast<size_t>(std::max(1, static_cast<int>(std::ceil(landing / step)))));
  for (size_t a = 0; a < air.size(); ++a) {
    const float t0 = static_cast<float>(a) * step;
    const float t1 = t0 + step;
    float lo = 1e9f, hi = -1e9f;
    for (size_t k = 0; k + 1 < times.size(); ++k) {
      // Segments that merely meet the window's edge count too, so a step's range can only come out
      // wider.
      if (times[k + 1] < t0 || times[k] > t1) continue;
      lo = std::min({lo, heights[k], heights[k + 1]});
      hi = std::max({hi, heights[k], heights[k + 1]});
    }
    if (lo > hi) lo = hi = 0.0f;
    air[a] = {lo, hi};
  }
  return air;
}

std::vector<AutopilotPlanner::Body> AutopilotPlanner::Bodies(const RunnerReach& reach,
                                                             const std::vector<Span>& air) const {
  std::vector<Body> bodies(static_cast<size_t>(verticalCount_));
  const Body standing{reach.standBottom, reach.standTop, reach.radius};
  bodies[0] = standing;
  // The highest slide phase is the step in which the press is made; the runner is still judged at
  // standing size there and is low only from the next phase on.
  for (int p = 1; p <= slideSteps_ + 1; ++p)
    bodies[static_cast<size_t>(p)] =
        p == slideSteps_ + 1 ? standing
                             : Body{reach.slideBottom, reach.slideTop, reach.slideRadius};
  for (int a = 0; a < airSteps_; ++a) {
    const Span& s = air[static_cast<size_t>(a)];
    // Feet at the lowest and head at the highest point of the step, so the body covers everything
    // swept during it.
    bodies[static_cast<size_t>(slideSteps_ + 2 + a)] = {reach.standBottom + s.lo,
                                                        reach.standTop + s.hi, reach.radius};
  }
  return bodies;
}

void AutopilotPlanner::Prepare(const RunnerReach& reach, const RunnerState& runner,
                               const TrackView& view) {
  const float step = kStepSeconds;
  const float frame = runner.frameSeconds > 0.0f ? runner.frameSeconds : 1.0f / 60.0f;
  steps_ = static_cast<int>(std::ceil(kHorizonSeconds / step));
  // The press acts after this frame's move; the last partial step is left out.
  slideSteps_ = std::max(1, static_cast<int>(std::floor((reach.slideSeconds - frame) / step)));
  // The defaults give 2 steps, rounded up so that the runner is not thought settled too early.
  changeSteps_ = std::max(1, static_cast<int>(std::ceil(reach.LaneChangeSeconds() / step)));
  const std::vector<Span> air = JumpSpans(reach, frame);
  airSteps_ = static_cast<int>(air.size());
  // Ground, the slide steps with their press step, and the air steps: 1 + 10 + 9 = 20 with the
  // defaults at 60 frames per second.
  verticalCount_ = 1 + (slideSteps_ + 1) + airSteps_;
  lateralCount_ = 3 + static_cast<int>(kPairs.size()) * changeSteps_;

  // Lane 1 lies at world x = 0, with the side lanes one laneDistance away.
  auto laneX = [&](int lane) { return static_cast<float>(lane - 1) * reach.laneDistance; };
  std::array<Span, kSpanCount> spans{};
  for (int l = 0; l < 3; ++l) spans[static_cast<size_t>(l)] = {laneX(l), laneX(l)};
  spans[3] = {laneX(0), laneX(1)};
  spans[4] = {laneX(1), laneX(2)};
  spans[5] = {laneX(0), laneX(2)};

  const size_t cells = static_cast<size_t>(steps_) * kSpanCount * verticalCount_;
  hit_.assign(cells, 0);
  close_.assign(cells, 0);
  coin_.assign(cells, 0);
  const std::vector<Body> bodies = Bodies(reach, air);
  std::vector<const TrackBox*> near;
  std::vector<const TrackBox*> coinsHere;
  for (int i = 0; i < steps_; ++i) {
    // Forward speed is taken as constant; at 5 units per second a step covers half a unit.
    const float z0 = runner.position.z + reach.speed * step * static_cast<float>(i);
    const float z1 = z0 + reach.speed * step;
    near.clear();
    // A coarse filter by z. Its extra 1.0 must stay larger than kSafety + kBerth, or MarkCell
    // would miss close passes.
    for (const TrackBox& box : view.hazards)
      if (box.max.z > z0 - reach.radius - 1.0f && box.min.z < z1 + reach.radius + 1.0f)
        near.push_back(&box);
    coinsHere.clear();
    for (const TrackBox& box : view.coins) {
      const float cz = (box.min.z + box.max.z) * 0.5f;
      // The half-open range puts a coin's centre in a single step, so no coin is counted in two.
      if (cz >= z0 && cz < z1) coinsHere.push_back(&box);
    }
    if (near.empty() && coinsHere.empty()) continue;
    for (int s = 0; s < kSpanCount; ++s)
      for (int v = 0; v < verticalCount_; ++v) {
        const Body& b = bodies[static_cast<size_t>(v)];
        const Span& x = spans[static_cast<size_t>(s)];
        const glm::vec3 lo(x.lo - b.radius, runner.restY + b.bottom, z0 - b.radius);
        const glm::vec3 hi(x.hi + b.radius, runner.restY + b.top, z1 + b.radius);
        // This index must match CellOf and the in-step cell stored by Moves.
        MarkCell((static_cast<size_t>(i) * kSpanCount + static_cast<size_t>(s)) *
                         static_cast<size_t>(verticalCount_) +
                     static_cast<size_t>(v),
                 lo, hi, near, s < 3 ? &coinsHere : nullptr);
      }
  }
}

void AutopilotPlanner::MarkCell(size_t cell, const glm::vec3& lo, const glm::vec3& hi,
                                const std::vector<const TrackBox*>& near,
                                const std::vector<const TrackBox*>* coins) {
  const glm::vec3 safety(kSafety);
  // The extra berth applies to height and z only; sideways, a hazard in the next lane is not held
  // against a plan.
  const glm::vec3 berth(kSafety, kSafety + kBerth, kSafety + kBerth);
  for (const TrackBox* box : near) {
    if (Overlaps(*box, lo, hi, safety)) hit_[cell] = 1;
    if (Overlaps(*box, lo, hi, berth)) close_[cell] = 1;
  }
  if (!coins) return;  // coins are taken in a lane, not between two
  int taken = 0;
  // The coin's own z range is used because Prepare has already assigned it to this step, leaving x
  // and height to decide.
  for (const TrackBox* box : *coins)
    if (Overlaps(*box, {lo.x, lo.y, box->min.z}, {hi.x, hi.y, box->max.z}, glm::vec3(0.0f)))
      ++taken;
  coin_[cell] = static_cast<unsigned char>(std::min(taken, 255));
}

AutopilotPlanner::Vertical AutopilotPlanner::StartVertical(const RunnerReach& reach,
                                                           const RunnerState& runner) const {
  const float step = kStepSeconds;
  if (runner.grounded) {
    // Rounds down, so the runner is never assumed low for longer than it will be: 0.35 s left
    // gives 3 steps, and under one step counts as standing.
    const int left = static_cast<int>(std::floor(runner.slideLeft / step));
    if (runner.slideLeft > 0.0f && left >= 1) return {Vertical::Slide, std::min(left, slideSteps_)};
    return {};
  }
  // Time since take-off is read from the speed lost: at 3.3 up, (6.3 - 3.3) / 15 = 0.2 s. The
  // added frame matches the ground frame that opens JumpSpans.
  const float since =
      reach.gravity > 0.0f ? (reach.jumpSpeed - runner.verticalSpeed) / reach.gravity : 0.0f;
  const int phase = static_cast<int>(std::floor((since + runner.frameSeconds) / step));
  return {Vertical::Air, std::clamp(phase, 0, airSteps_ - 1)};
}

AutopilotPlanner::Lateral AutopilotPlanner::StartLateral(const RunnerReach& reach,
                                                         const RunnerState& runner) const {
  const int target = std::clamp(runner.desiredLane, 0, 2);
  const float targetX = static_cast<float>(target - 1) * reach.laneDistance;
  const float gap = std::abs(runner.position.x - targetX);
  const float lane = std::max(reach.laneDistance, 1e-3f);
  if (gap <= kSettled * lane) return {target, target, 0};
  // The 0.01 keeps a gap a hair over one lane from counting as two.
  const int lanesAway = std::max(1, static_cast<int>(std::ceil(gap / lane - 0.01f)));
  const int from =
      std::clamp(target + (runner.position.x > targetX ? lanesAway : -lanesAway), 0, 2);
  // Solves the same exponential for the remaining gap: 0.6 of a lane at rate 15 needs ln(12) / 15,
  // about 0.17 s, so 2 steps.
  const float seconds =
      reach.laneRate > 0.0f ? std::log(gap / (kSettled * lane)) / reach.laneRate : 0.0f;
  const int left = std::clamp(static_cast<int>(std::ceil(seconds / kStepSeconds)), 1, changeSteps_);
  // Clamping can make both lanes equal when the runner is outside an outer lane; it then counts as
  // settled there.
  if (from != target) return {from, target, left};
  return {target, target, 0};
}

int AutopilotPlanner::StateIndex(const Lateral& l, const Vertical& v) const {
  return LateralIndex(l) * verticalCount_ + VerticalIndex(v);
}

size_t AutopilotPlanner::CellOf(int step, const Lateral& l, const Vertical& v) const {
  return (static_cast<size_t>(step) * kSpanCount + static_cast<size_t>(SpanIndex(l))) *
             static_cast<size_t>(verticalCount_) +
         static_cast<size_t>(VerticalIndex(v));
}

bool AutopilotPlanner::Apply(const Lateral& l, const Vertical& v, int lane, int vertical,
                             Lateral& lOut, Vertical& vOut) const {
  lOut = l;
  vOut = v;
  if (lane != 0) {
    if (l.left == 0) {
      const int to = l.to + lane;
      if (to < 0 || to > 2) return false;
      lOut = {l.to, to, changeSteps_};
    } else {
      // Pressing on in the same direction reaches the far lane.
      const int dir = l.to > l.from ? 1 : -1;
      // Extending a change keeps the original lane as its start and restarts the full step count.
      // Turning back midway is refused.
      const int to = l.to + lane;
      if (lane != dir || to < 0 || to > 2) return false;
      lOut = {l.from, to, changeSteps_};
    }
  }
  if (vertical != 0) {
    // Neither a jump nor a slide can start in the air, while a slide may be cut short by a jump or
    // begun afresh.
    if (v.kind == Vertical::Air) return false;
    vOut = vertical == 1 ? Vertical{Vertical::Air, 0} : Vertical{Vertical::Slide, slideSteps_ + 1};
  }
  return true;
}

void AutopilotPlanner::Advance(Lateral& l, Vertical& v) const {
  // Must run after the step's cell has been looked up, since it moves the state on to the next
  // step.
  if (l.left > 0 && --l.left == 0) l.from = l.to;
  if (v.kind == Vertical::Slide && --v.phase <= 0) v = {Vertical::Ground, 0};
  if (v.kind == Vertical::Air && ++v.phase >= airSteps_) v = {Vertical::Ground, 0};
}

std::vector<AutopilotPlanner::Move> AutopilotPlanner::Moves() const {
  // Every state of a step, by index.
  std::vector<Lateral> laterals(static_cast<size_t>(lateralCount_));
  for (int l = 0; l < 3; ++l) laterals[static_cast<size_t>(l)] = {l, l, 0};
  for (size_t p = 0; p < kPairs.size(); ++p)
    for (int k = 1; k <= changeSteps_; ++k)
      laterals[static_cast<size_t>(LateralIndex({kPairs[p][0], kPairs[p][1], k}))] = {
          kPairs[p][0], kPairs[p][1], k};
  std::vector<Vertical> verticals(static_cast<size_t>(verticalCount_));
  verticals[0] = {Vertical::Ground, 0};
  for (int p = 1; p <= slideSteps_ + 1; ++p)
    verticals[static_cast<size_t>(p)] = {Vertical::Slide, p};
  for (int a = 0; a < airSteps_; ++a)
    verticals[static_cast<size_t>(VerticalIndex({Vertical::Air, a}))] = {Vertical::Air, a};

  // One table serves all time steps, because a move does not depend on when it is made. The
  // defaults give 15 * 20 = 300 states with 9 actions each.
  const int states = lateralCount_ * verticalCount_;
  std::vector<Move> moves(static_cast<size_t>(states) * kActions.size());
  for (int l = 0; l < lateralCount_; ++l)
    for (int v = 0; v < verticalCount_; ++v)
      for (size_t a = 0; a < kActions.size(); ++a) {
        Lateral ls;
        Vertical vs;
        if (!Apply(laterals[static_cast<size_t>(l)], verticals[static_cast<size_t>(v)],
                   kActions[a].lane, kActions[a].vertical, ls, vs))
          continue;
        Move& m = moves[static_cast<size_t>(l * verticalCount_ + v) * kActions.size() + a];
        // The cell comes from the state after the press but before Advance, so a lane change
        // already occupies both lanes in the step it starts.
        m.cell = SpanIndex(ls) * verticalCount_ + VerticalIndex(vs);
        if (kActions[a].lane != 0) m.cost += kLaneCost;
        if (kActions[a].vertical == 1) m.cost += kJumpCost;
        if (kActions[a].vertical == 2) m.cost += kSlideCost;
        Advance(ls, vs);
        m.next = StateIndex(ls, vs);
      }
  return moves;
}

std::vector<unsigned char> AutopilotPlanner::Plan(const std::vector<Move>& moves, float frame) {
  const int states = lateralCount_ * verticalCount_;
  // The extra row holds the values at the end of the horizon, from which the loop works backwards.
  value_.assign(static_cast<size_t>(steps_ + 1) * static_cast<size_t>(states), 0.0f);
  std::vector<unsigned char> best(static_cast<size_t>(steps_) * static_cast<size_t>(states), 0);
  const int middle = LateralIndex({1, 1, 0});  // settled in the middle lane
  for (int l = 0; l < lateralCount_; ++l)
    for (int v = 0; v < verticalCount_; ++v)
      value_[static_cast<size_t>(steps_) * states + static_cast<size_t>(l * verticalCount_ + v)] =
          l == middle ? kMiddleAtEnd : 0.0f;
  // Nothing new can be pressed until the next frame: with long frames (a slow window) the
  // steps inside this one keep still.
  const int heldSteps = static_cast<int>(std::ceil(frame / kStepSeconds - 1e-3f));
  const size_t cellsPerStep = static_cast<size_t>(kSpanCount) * static_cast<size_t>(verticalCount_);
  for (int i = steps_ - 1; i >= 0; --i) {
    const size_t cellBase = static_cast<size_t>(i) * cellsPerStep;
    const float* later = &value_[static_cast<size_t>(i + 1) * static_cast<size_t>(states)];
    const float death = kDeath + kLaterDeath * static_cast<float>(i);
    for (int s = 0; s < states; ++s) {
      float top = -1e30f;
      unsigned char choice = 0;
      const Move* m = &moves[static_cast<size_t>(s) * kActions.size()];
      // Step 0 is this frame's press and stays open. A frame of 0.25 s holds 3 steps, so steps 1
      // and 2 allow only action 0, which must therefore remain the idle one.
      const size_t open = i > 0 && i < heldSteps ? 1 : kActions.size();
      for (size_t a = 0; a < open; ++a, ++m) {
        if (m->next < 0) continue;
        const size_t cell = cellBase + static_cast<size_t>(m->cell);
        // A hit drops the later value, so nothing beyond a death can make up for it.
        const float score =
            hit_[cell] ? death
                       : kCoin * coin_[cell] - kClose * close_[cell] - m->cost + later[m->next];
        // Strictly greater, so the earlier action in kActions wins a tie. Idling is open from
        // every state, so some choice is always found.
        if (score > top) {
          top = score;
          choice = static_cast<unsigned char>(a);
        }
      }
      value_[static_cast<size_t>(i) * static_cast<size_t>(states) + static_cast<size_t>(s)] = top;
      best[static_cast<size_t>(i) * static_cast<size_t>(states) + static_cast<size_t>(s)] = choice;
    }
  }
  return best;
}

AutopilotDecision AutopilotPlanner::Decide(const RunnerReach& reach, const RunnerState& runner,
                                           const TrackView& view) {
  // Open track: nothing to do.
  const float reachZ = runner.position.z + reach.speed * kHorizonSeconds + reach.radius + 1.0f;
  // Without anything in reach, the default decision is returned: no press, survival true and no
  // coins.
  auto inReach = [&](const TrackBox& b) { return b.min.z < reachZ; };
  if (std::none_of(view.hazards.begin(), view.hazards.end(), inReach) &&
      std::none_of(view.coins.begin(), view.coins.end(), inReach))
    return {};
  Prepare(reach, runner, view);
  const Lateral l0 = StartLateral(reach, runner);
  const Vertical v0 = StartVertical(reach, runner);
  const float frame = runner.frameSeconds > 0.0f ? runner.frameSeconds : 1.0f / 60.0f;
  const std::vector<unsigned char> best = Plan(Moves(), frame);

  AutopilotDecision decision;
  const int states = lateralCount_ * verticalCount_;
  const int s0 = StateIndex(l0, v0);
  // Row 0 of the plan is the present step, so the state index alone finds its action.
  const Action first = kActions[best[static_cast<size_t>(s0)]];
  decision.laneStep = first.lane;
  decision.jump = first.vertical == 1;
  decision.slide = first.vertical == 2;
  // A death at the last step, 25, still scores -750000 before coins, well under the -500000 limit.
  // A longer horizon or larger kLaterDeath would narrow that gap.
  decision.survives = value_[static_cast<size_t>(s0)] > kDeath * 0.5f;
  // Follow the plan to count what it takes.
  Lateral l = l0;
  Vertical v = v0;
  for (int i = 0; i < steps_; ++i) {
    const Action a =
        kActions[best[static_cast<size_t>(i) * states + static_cast<size_t>(StateIndex(l, v))]];
    Lateral ls;
    Vertical vs;
    if (!Apply(l, v, a.lane, a.vertical, ls, vs)) break;
    const size_t cell = CellOf(i, ls, vs);
    // Coins past a hit are not counted, just as Plan gives them no value.
    if (hit_[cell]) break;
    decision.coins += coin_[cell];
    Advance(ls, vs);
    l = ls;
    v = vs;
  }
  return decision;
}

}  // namespace app
