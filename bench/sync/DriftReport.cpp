/*
 * Turns the samples of one run into drift figures by comparing the runner's z with the z that the
 * song's position calls for. `Of` finds the first sample with the song playing, fixes a reference
 * z there, works out how late the song began, then walks the remaining samples once for drift,
 * respawns and holds. Samples must be in frame order, since each is compared with the one before
 * it.
 */
#include "bench/sync/DriftReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestrel::bench {

DriftReport DriftReport::Of(const std::vector<SyncSample>& samples, double speed, double pitch,
                            int songRate, double triggerStart) {
  DriftReport r;
  // Written as negations so that NaN is turned away too. The report then keeps its defaults, and
  // `Describe` says the song never started.
  if (!(speed > 0.0) || !(pitch > 0.0) || songRate <= 0) return r;
  // At speed 10 and pitch 2 the song covers two of its seconds per second of play, so the runner
  // covers 5 units per song second.
  const double perSongSecond = speed / pitch;
  size_t first = 0;
  while (first < samples.size() && !samples[first].songPlaying) ++first;
  if (first == samples.size()) return r;
  r.songStarted = true;
  // With no earlier sample the start is worked back from the song's position: z 12 after 22050
  // frames at 44100 Hz and 10 units per second gives 12 - 5 = 7.
  const double z0 = first > 0 ? samples[first - 1].z
                              : samples[first].z - static_cast<double>(samples[first].songFrames) /
                                                       songRate * perSongSecond;
  if (std::isfinite(triggerStart)) {
    for (size_t i = 0; i <= first; ++i) {
      if (samples[i].front < triggerStart) continue;
      r.framesToStart = static_cast<int64_t>(samples[first].frame - samples[i].frame);
      // Where the runner's z stood when its front met the trigger's start.
      const double touch = triggerStart - (samples[i].front - samples[i].z);
      // With the trigger at 20, front 20.5 and z 20, the touch was at z 19.5; a z0 of 20 at 10
      // units per second then gives 50 ms.
      r.startMs = (z0 - touch) / perSongSecond * 1000.0;
      break;
    }
  }

  std::vector<double> drifts;
  for (size_t i = first; i < samples.size(); ++i) {
    const SyncSample& s = samples[i];
    // A step back of more than half a unit counts as a respawn. The flag stays set, so this frame
    // and all later ones go to the part after the respawn, still measured from the same z0.
    if (i > first && s.z < samples[i - 1].z - 0.5) r.respawned = true;
    // Only the change to zero counts, so a pause of many frames is one hold.
    if (i > first && s.timeScale == 0.0f && samples[i - 1].timeScale != 0.0f) ++r.holds;
    if (!s.songPlaying) continue;
    const double position = static_cast<double>(s.songFrames) / songRate;
    const double ms = std::abs(s.z - (z0 + position * perSongSecond)) / perSongSecond * 1000.0;
    drifts.push_back(ms);
    if (ms > r.largestMs) {
      r.largestMs = ms;
      r.largestFrame = s.frame;
    }
    double& part = r.respawned ? r.largestAfterRespawnMs : r.largestBeforeRespawnMs;
    part = std::max(part, ms);
  }
  r.frames = drifts.size();
  if (!drifts.empty()) {
    std::sort(drifts.begin(), drifts.end());
    const size_t n = drifts.size();
    r.medianMs = n % 2 ? drifts[n / 2] : (drifts[n / 2 - 1] + drifts[n / 2]) / 2.0;
  }
  return r;
}

std::string DriftReport::Describe() const {
  if (!songStarted) return "the song never started";
  char text[360];
  std::snprintf(text, sizeof text,
                "song started %lld frame(s) after the runner reached its trigger (%.2f ms of "
                "song after the touch); drift over %zu frames: largest %.3f ms (frame %llu), "
                "median %.3f ms; %d hold(s); before the respawn %.3f ms, after it %s",
                static_cast<long long>(framesToStart), startMs, frames, largestMs,
                static_cast<unsigned long long>(largestFrame), medianMs, holds,
                largestBeforeRespawnMs,
                respawned ? (std::to_string(largestAfterRespawnMs) + " ms").c_str() : "none");
  return text;
}

}  // namespace kestrel::bench
