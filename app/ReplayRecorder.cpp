/*
 * Turns a live run into replay entries by standing between the real input source and the runtime.
 * Poll lets the source fill the input state while a journal notes its events, then appends what
 * the frame brought; advertisement answers and script commands add their own entries as they
 * happen. Write stamps the last frame and saves the result.
 */
#include "app/ReplayRecorder.h"

#include "app/VirtualTime.h"
#include "engine/core/Runtime.h"
#include "engine/services/Advertising.h"

namespace app {

// file_ is declared before screen_, so screen_ can take its first value from the start data
// already moved in.
ReplayRecorder::ReplayRecorder(engine::Runtime& runtime, const VirtualTime& clock, ReplayFile start)
    : runtime_(runtime), clock_(clock), file_(std::move(start)), screen_(file_.screen) {
  // An answer, from the script or the overlay, is delivered at an input step: it is
  // recorded at that frame and given again at the same frame's input step.
  auto& ads = engine::Advertising::Of(runtime);
  auto watch = [this](engine::AdEvent& event, bool completed) {
    const int id = event.Subscribe(
        [this, completed](const std::string&, const std::string&) { RecordAd(completed); });
    subscriptions_.push_back({&event, id});
  };
  watch(ads.rewardedAdCompleted(), true);
  watch(ads.rewardedAdSkipped(), false);
  watch(ads.interstitialAdCompleted(), true);
}

ReplayRecorder::~ReplayRecorder() {
  // The handlers hold this, so they must go before the recorder does; the events have to live
  // until then.
  for (const auto& s : subscriptions_) s.event->Unsubscribe(s.id);
}

ReplayFile::Entry& ReplayRecorder::Add(uint64_t frame, ReplayFile::Entry::Kind kind) {
  ReplayFile::Entry& e = file_.entries.emplace_back();
  e.frame = frame;
  e.kind = kind;
  return e;
}

void ReplayRecorder::RecordAd(bool completed) {
  Add(runtime_.time().frameCount, ReplayFile::Entry::Kind::Ad).flag = completed;
}

void ReplayRecorder::RecordCommand(const std::string& line) {
  // With 119 frames run the line is filed under 120, the frame ReplayPlayer::Step takes as next.
  Add(runtime_.time().frameCount + 1, ReplayFile::Entry::Kind::Command).command = line;
}

void ReplayRecorder::Poll(engine::InputState& state, std::vector<bool>& focusChanges) {
  const uint64_t frame = runtime_.time().frameCount;
  using Kind = ReplayFile::Entry::Kind;
  // The time goes in before the source is polled, since ReplayPlayer::Step looks for it directly
  // after the commands. It is added only when it changes.
  if (clock_.lastStep() != lastSeconds_) {
    lastSeconds_ = clock_.lastStep();
    Add(frame, Kind::FrameTime).seconds = lastSeconds_;
  }
  const size_t focusBefore = focusChanges.size();
  journal_.clear();
  state.SetJournal(&journal_);
  if (source_) source_->Poll(state, focusChanges);
  state.SetJournal(nullptr);
  // A new size is filed ahead of the inputs, so playback sets it before applying them.
  if (runtime_.screenSize() != screen_) {
    screen_ = runtime_.screenSize();
    Add(frame, Kind::Screen).size = screen_;
  }
  for (const auto& event : journal_) Add(frame, Kind::Input).input = event;
  for (size_t i = focusBefore; i < focusChanges.size(); ++i)
    Add(frame, Kind::Focus).flag = focusChanges[i];
}

bool ReplayRecorder::Write(const std::filesystem::path& file, const std::vector<std::string>& dumps,
                           std::string& error) {
  file_.dumps = dumps;
  file_.endFrame = runtime_.time().frameCount;
  return file_.Write(file, error);
}

}  // namespace app
