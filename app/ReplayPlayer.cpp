/*
 * Replays a recorded run with one cursor over its entries, which Step and Poll share and move only
 * forward. Step runs the coming frame's commands and then has the frame stepper run that frame;
 * Poll, at the frame's input step, applies what is left of its entries. This relies on the entries
 * being in frame order, with a frame's commands first and its time next.
 */
#include "app/ReplayPlayer.h"

#include "app/ScriptRunner.h"
#include "engine/core/Runtime.h"
#include "engine/services/Advertising.h"

namespace app {

using Kind = ReplayFile::Entry::Kind;

ReplayPlayer::ReplayPlayer(engine::Runtime& runtime, const ReplayFile& file, ScriptRunner& runner,
                           FrameStepper& frames)
    : runtime_(runtime), file_(file), runner_(runner), frames_(frames) {}

bool ReplayPlayer::Step() {
  const auto& entries = file_.entries;
  const uint64_t next = runtime_.time().frameCount + 1;
  if (!error_.empty() || next > file_.endFrame) return false;
  while (cursor_ < entries.size() && entries[cursor_].frame == next &&
         entries[cursor_].kind == Kind::Command) {
    // The cursor moves on before the command runs, because a nested Step would otherwise run the
    // same command again.
    const std::string& command = entries[cursor_++].command;
    std::string problem;
    // A command may run this frame itself (scene), through this same Step.
    if (!runner_.ExecuteText(command, *this, problem)) {
      error_ = "the replay went another way at frame " + std::to_string(next) + ": \"" + command +
               "\" failed: " + problem;
      return false;
    }
  }
  // A nested Step that ran the frame has raised frameCount to next; going on would run one frame
  // too many.
  if (runtime_.time().frameCount >= next) return true;
  // The time entry is only looked at here and skipped later by Poll; without one the frame keeps
  // the last seconds_.
  if (cursor_ < entries.size() && entries[cursor_].frame == next &&
      entries[cursor_].kind == Kind::FrameTime)
    seconds_ = entries[cursor_].seconds;
  return frames_.StepWith(seconds_);
}

void ReplayPlayer::Poll(engine::InputState& state, std::vector<bool>& focusChanges) {
  const auto& entries = file_.entries;
  const uint64_t frame = runtime_.time().frameCount;
  for (; cursor_ < entries.size() && entries[cursor_].frame <= frame; ++cursor_) {
    const auto& e = entries[cursor_];
    switch (e.kind) {
      case Kind::Input:
        e.input.ApplyTo(state);
        break;
      case Kind::Focus:
        focusChanges.push_back(e.flag);
        break;
      case Kind::Screen:
        runtime_.SetScreenSize(e.size);
        break;
      case Kind::Ad: {
        // A window's overlay may already have taken the same answer from the same clicks.
        auto& ads = engine::Advertising::Of(runtime_);
        std::string ignored;
        if (ads.HasPending()) ads.AnswerPending(e.flag, ignored);
        break;
      }
      case Kind::FrameTime:
      case Kind::Command:
        break;
    }
  }
}

}  // namespace app
