// The recording stand-in for audio playback.
#include "platform/services/audio_output.h"

#include <algorithm>
#include <utility>

namespace platform {

// Keeps a list of live voices and a separate record of requests, and plays no sound. Play adds a
// voice under a new id; the other requests are recorded first and then change the voice found by
// id, so a request for an unknown id is still on record but changes nothing. Stop and Finish take
// the voice out of the list, after which lookups give null.
NullAudioOutput::Live* NullAudioOutput::Find(VoiceId voice) {
  const auto it =
      std::find_if(live_.begin(), live_.end(), [voice](const Live& v) { return v.id == voice; });
  return it == live_.end() ? nullptr : &*it;
}

const NullAudioOutput::Live* NullAudioOutput::Find(VoiceId voice) const {
  return const_cast<NullAudioOutput*>(this)->Find(voice);
}

void NullAudioOutput::Record(Request request) {
  // The older half goes when the record is full: the cost stays constant per request.
  if (requests_.size() >= 2 * kRequestsKept)
    requests_.erase(requests_.begin(), requests_.end() - kRequestsKept);
  // With 8192 requests held, the erase above leaves the newest 4096 and this one makes 4097.
  requests_.push_back(std::move(request));
}

VoiceId NullAudioOutput::Play(const VoiceSettings& settings) {
  // Ids count up from 1, which leaves 0 free to mean no voice.
  const VoiceId id = nextId_++;
  live_.push_back(Live{id, settings});
  Record(Request{Action::Play, id, settings});
  return id;
}

void NullAudioOutput::Stop(VoiceId voice) {
  Record(Request{Action::Stop, voice, {}});
  std::erase_if(live_, [voice](const Live& v) { return v.id == voice; });
}

void NullAudioOutput::Pause(VoiceId voice) {
  Record(Request{Action::Pause, voice, {}});
  if (Live* live = Find(voice)) live->paused = true;
}

void NullAudioOutput::Resume(VoiceId voice) {
  Record(Request{Action::Resume, voice, {}});
  if (Live* live = Find(voice)) live->paused = false;
}

void NullAudioOutput::SetVolume(VoiceId voice, float volume) {
  VoiceSettings asked;
  asked.volume = volume;
  Record(Request{Action::SetVolume, voice, asked});
  if (Live* live = Find(voice)) live->settings.volume = volume;
}

void NullAudioOutput::SetMute(VoiceId voice, bool mute) {
  VoiceSettings asked;
  asked.mute = mute;
  Record(Request{Action::SetMute, voice, asked});
  if (Live* live = Find(voice)) live->settings.mute = mute;
}

bool NullAudioOutput::IsPlaying(VoiceId voice) const {
  const Live* live = Find(voice);
  return live != nullptr && !live->paused;
}

// Leaves no request on record, since the clip ending is not something a caller asked for. A paused
// voice can be finished too.
void NullAudioOutput::Finish(VoiceId voice) {
  const Live* live = Find(voice);
  if (live != nullptr && !live->settings.loop) {
    std::erase_if(live_, [voice](const Live& v) { return v.id == voice; });
  }
}

const VoiceSettings* NullAudioOutput::Voice(VoiceId voice) const {
  const Live* live = Find(voice);
  return live == nullptr ? nullptr : &live->settings;
}

}  // namespace platform
