// Audio playback as the engine offers it: voices that play one clip each and can be paused,
// resumed, stopped, re-levelled and muted while they last. The engine starts with the silent,
// recording output (headless runs and tests); the desktop and browser front-ends install the
// OpenAL one (backends/audio) when a device opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Names one started voice; 0 is never a voice.
using VoiceId = uint32_t;

struct VoiceSettings {
  std::string clip;     // clip name, as the sound assets give it
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed factor
  bool loop = false;
  bool mute = false;
  float spatialBlend = 0.0f;  // 0 plays flat, above 0 placed in 3-D
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // Starts a voice and returns its id. Calls on a finished or unknown id do nothing.
  virtual VoiceId Play(const VoiceSettings& settings) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetMute(VoiceId voice, bool mute) = 0;
  // True from Play until the voice is stopped or its clip ends (paused voices are not playing).
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Prepares a clip before its first play (decoding it); false when it cannot play, which the
  // output has logged naming the file. A clip that cannot play stays silent when played.
  virtual bool Load(const std::string& clip) { return !clip.empty(); }
};

// Plays nothing and records the requests, for tests; headless runs play through it too. A voice
// plays until it is stopped or a test calls Finish(); paused voices report not playing. The
// record holds the latest requests only (at least the last kRequestsKept), so that a long run's
// memory stays flat.
class NullAudioOutput final : public AudioOutput {
 public:
  enum class Action { Play, Stop, Pause, Resume, SetVolume, SetMute };
  struct Request {
    Action action;
    VoiceId voice;
    VoiceSettings settings;  // for Play; volume / mute for SetVolume / SetMute
  };

  VoiceId Play(const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetMute(VoiceId voice, bool mute) override;
  bool IsPlaying(VoiceId voice) const override;

  static constexpr std::size_t kRequestsKept = 4096;

  void Finish(VoiceId voice);  // the clip ends by itself (unless it loops)
  // Oldest first: every request while fewer than 2 * kRequestsKept were made, else at least the
  // last kRequestsKept.
  const std::vector<Request>& requests() const { return requests_; }
  // The current settings of a voice that has not finished; null otherwise. Valid until the
  // next call on this object.
  const VoiceSettings* Voice(VoiceId voice) const;

 private:
  struct Live {
    VoiceId id;
    VoiceSettings settings;
    bool paused = false;
  };
  Live* Find(VoiceId voice);
  const Live* Find(VoiceId voice) const;
  void Record(Request request);

  std::vector<Request> requests_;
  std::vector<Live> live_;
  VoiceId nextId_ = 1;
};

}  // namespace platform
