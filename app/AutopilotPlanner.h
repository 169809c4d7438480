#pragma once
// Chooses the runner's next presses from what lies ahead: which lane to be in, when to
// jump and when to slide. It plans over the next few seconds in short steps and keeps the
// plan that survives, takes the most coins and keeps the widest berth, then acts on its
// first step; called every frame, it keeps re-planning as the track comes into view.
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace app {

/// What the runner can do: its scene values and the constants of its own motion.
struct RunnerReach {
  float speed = 5.0f;         ///< forward, units per second
  float laneDistance = 1.0f;  ///< middle lane to each side lane, units
  float jumpSpeed = 6.3f;     ///< upward speed a jump gives, units per second
  float gravity = 15.0f;      ///< downward acceleration while airborne, units per second²
  float slideSeconds = 1.0f;  ///< how long one slide keeps the runner low
  float laneRate = 15.0f;     ///< sideways gap closed per second, as a fraction (3 × speed)
  // The capsule relative to the runner's position, standing and sliding (units).
  float radius = 0.3f;
  float standBottom = 0.2f;
  float standTop = 1.4f;
  float slideRadius = 0.2f;
  float slideBottom = 0.2f;
  float slideTop = 0.6f;

  /// Seconds from take-off to landing back at the same height.
  float AirSeconds() const;
  /// Highest rise of a jump above the take-off height.
  float JumpHeight() const;
  /// Ground covered from take-off to landing.
  float JumpLength() const;
  /// Ground covered while one slide lasts.
  float SlideLength() const;
  /// Seconds a lane change takes to come within 5% of the lane distance.
  float LaneChangeSeconds() const;
};

/// An axis-aligned box in the world.
struct TrackBox {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

/// The runner as it is this frame.
struct RunnerState {
  glm::vec3 position{0.0f};  ///< the runner object's position
  float restY = 0.0f;        ///< its height when standing on the track
  int desiredLane = 1;       ///< 0 left, 1 middle, 2 right
  bool grounded = true;
  float verticalSpeed = 0.0f;
  float slideLeft = 0.0f;             ///< seconds of slide still to run; 0 standing
  float frameSeconds = 1.0f / 60.0f;  ///< this frame's game time; a press acts after it
};

/// What a player sees ahead: boxes that end the run on touch, and coins.
struct TrackView {
  std::vector<TrackBox> hazards;
  std::vector<TrackBox> coins;
};

/// The presses for this frame.
struct AutopilotDecision {
  int laneStep = 0;  ///< -1 one lane left, +1 one lane right
  bool jump = false;
  bool slide = false;
  bool survives = true;  ///< some plan over the horizon avoids every hazard
  int coins = 0;         ///< coins the chosen plan takes

  bool operator==(const AutopilotDecision&) const = default;
};

class AutopilotPlanner {
 public:
  /// Length of one planning step, seconds.
  static constexpr float kStepSeconds = 0.1f;
  /// How far ahead the planner looks, seconds.
  static constexpr float kHorizonSeconds = 2.6f;
  /// Kept between the runner and a hazard on every side, units.
  static constexpr float kSafety = 0.06f;
  /// A hazard closer than this (beyond kSafety) counts against a plan, units.
  static constexpr float kBerth = 0.25f;

  AutopilotDecision Decide(const RunnerReach& reach, const RunnerState& runner,
                           const TrackView& view);

 private:
  struct Vertical {
    enum Kind { Ground, Slide, Air } kind = Ground;
    int phase = 0;  // slide: steps left; air: steps since take-off
  };
  struct Lateral {
    int from = 1;
    int to = 1;
    int left = 0;  // steps of the lane change still to run; 0 settled in `to`
  };

  struct Span;
  struct Body;
  // A state's move under one action: the cell the step is spent in (span * verticalCount_
  // + vertical, within a step), the state after it and the cost of the presses; -1 where
  // the move is not open.
  struct Move {
    int cell = -1;
    int next = -1;
    float cost = 0.0f;
  };

  int VerticalIndex(const Vertical& v) const;
  int LateralIndex(const Lateral& l) const;
  /// Index of the x-span a lateral state covers: 0..2 a lane, 3.. a pair of lanes.
  int SpanIndex(const Lateral& l) const;
  int StateIndex(const Lateral& l, const Vertical& v) const;
  size_t CellOf(int step, const Lateral& l, const Vertical& v) const;

  // Marking what each step, span and body meets.
  void Prepare(const RunnerReach& reach, const RunnerState& runner, const TrackView& view);
  static std::vector<Span> JumpSpans(const RunnerReach& reach, float frame);
  std::vector<Body> Bodies(const RunnerReach& reach, const std::vector<Span>& air) const;
  /// `coins` only for a span of one lane.
  void MarkCell(size_t cell, const glm::vec3& lo, const glm::vec3& hi,
                const std::vector<const TrackBox*>& near,
                const std::vector<const TrackBox*>* coins);

  // Planning from the runner's state now.
  Vertical StartVertical(const RunnerReach& reach, const RunnerState& runner) const;
  Lateral StartLateral(const RunnerReach& reach, const RunnerState& runner) const;
  /// The state an action (lane -1..1, vertical 0 none, 1 jump, 2 slide) taken at the start
  /// of a step spends the step in; false when the action is not open from this state.
  bool Apply(const Lateral& l, const Vertical& v, int lane, int vertical, Lateral& lOut,
             Vertical& vOut) const;
  /// The state after a step.
  void Advance(Lateral& l, Vertical& v) const;
  std::vector<Move> Moves() const;
  /// The best action of every step and state, latest first, with its value in value_.
  std::vector<unsigned char> Plan(const std::vector<Move>& moves, float frame);

  // Sizes of this plan.
  int steps_ = 0;
  int slideSteps_ = 0;
  int airSteps_ = 0;
  int changeSteps_ = 0;
  int verticalCount_ = 0;
  int lateralCount_ = 0;
  // Per step, span and vertical state: touching a hazard, passing close, coins taken.
  std::vector<unsigned char> hit_;
  std::vector<unsigned char> close_;
  std::vector<unsigned char> coin_;
  std::vector<float> value_;
};

}  // namespace app
