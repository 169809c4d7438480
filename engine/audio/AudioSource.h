#pragma once
// Plays a clip on an object: play, pause, stop, playback position, pitch, volume, loop,
// and one-shot clips layered on top.
//
// Sources are advanced by the audio system with real frame time, never by game time: a
// held game (time scale 0) pauses sound only where the game pauses it. The position is
// kept in whole sample frames of the clip, so it reads back as frames / sample rate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
  KESTREL_COMPONENT(AudioSource)
 public:
  /// Scene field "clip": name of the clip in the content ("Song1", "hit").
  std::string clipName;
  /// 0 .. 1; below 0 is silence, above 1 plays as 1.
  float volume = 1.0f;
  /// Playback-rate factor: 2 plays twice as fast (and an octave higher); 0 holds.
  float pitch = 1.0f;
  bool loop = false;
  /// Play as soon as the component is enabled.
  bool playOnAwake = false;
  /// Silent, but the position still advances.
  bool mute = false;
  /// The mix group whose level scales this source ("music", "effects"); empty: none.
  std::string mixGroup;
  // Scene and script field "time": the playback position, as time() and SetTime().

  static void Describe(TypeBuilder<AudioSource>& t);

  /// Starts the clip from the start, or goes on from where Pause left it. Playing a
  /// playing source starts it again from the start.
  void Play();
  /// Holds the clip (and the one-shots) where they are.
  void Pause();
  /// Goes on after Pause; does nothing otherwise.
  void UnPause();
  /// Stops the clip and the one-shots and rewinds to the start.
  void Stop();
  /// The mix of the frame under way leaves the clip where it is: for a start or a
  /// resumption decided after what the sound goes with has made this frame's move (a
  /// deferred call, a later per-frame step), so that both go on from the next frame.
  /// Between frames the next frame's mix is not held.
  void FromNextFrame();
  /// Plays `clip` once on top of whatever plays, at volume × volumeScale, without
  /// interrupting it.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  /// Playback position in seconds (whole sample frames / the clip's sample rate).
  float time() const;
  /// Moves the playback position; past the clip's end it is clamped to the end.
  void SetTime(float seconds);
  /// Playback position in whole sample frames of the clip.
  int64_t timeSamples() const { return voice_.frame(); }
  void SetTimeSamples(int64_t frames);

  /// The clip to play; a different clip stops the source first.
  void SetClip(std::shared_ptr<AudioClip> clip);
  std::shared_ptr<AudioClip> clip() const;
  /// One-shots still sounding.
  size_t oneShotCount() const { return oneShots_.size(); }

  /// The mixer's step: adds `frames` stereo frames to `out` (or only advances when null).
  void Mix(float* out, int frames, int outputRate);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };
  float groupGain_ = 1.0f;  // the mix group's level, set by the mixer before each mix
  bool CanPlay(const char* what) const;
  std::shared_ptr<AudioClip> Resolve(std::shared_ptr<AudioClip> clip) const;
  const std::shared_ptr<AudioClip>& CurrentClip() const;
  float Gain() const;

  State state_ = State::Stopped;
  /// The frame whose mix leaves the clip where it is.
  uint64_t heldInFrame_ = UINT64_MAX;
  bool registered_ = false;  ///< in the audio system's list of sources to mix
  mutable AudioVoice voice_;
  mutable std::string resolvedName_;
  mutable bool resolved_ = false;
  std::vector<AudioVoice> oneShots_;
};

}  // namespace engine
