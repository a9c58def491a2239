// Clip choice of a sound set and the sound's identifier.
#include "toolkit/audio_manager/audio_data.h"

#include <algorithm>

#include "platform/reflection/type_registry.h"

namespace VantoraTools::AudioManager {

// Two assets whose names differ only by a space against an underscore share one identifier: "gate
// gain" and "gate_gain" both give "gate_gain".
std::string AudioData::ID() const {
  std::string id = name();
  std::replace(id.begin(), id.end(), ' ', '_');
  return id;
}

Core::Extensions::RandomSource& AudioData::Random() const {
  return m_random ? *m_random : Core::Extensions::RandomSource::Default();
}

// The available clips are a copy of the authored list, so a later change to audioClips reaches the
// draw without repetition only after another call.
void AudioData::OnEnable() {
  _currentAudioClipIndex = 0;
  _availableAudioClips = audioClips;
  _previousAudioClip.clear();
  m_enabled = true;
}

// The flag is set once and not cleared here, so this starts the choice at most once; a direct call
// of OnEnable still restarts it at any time.
void AudioData::EnsureEnabled() {
  if (!m_enabled) OnEnable();
}

std::string AudioData::GetAudioClipInOrder() {
  EnsureEnabled();
  if (audioClips.empty()) return {};
  // The index is a public field and the list may have shrunk since the last call, so it is checked
  // before use; out of range starts again at the first clip.
  if (_currentAudioClipIndex < 0 ||
      static_cast<size_t>(_currentAudioClipIndex) >= audioClips.size())
    _currentAudioClipIndex = 0;
  std::string clip = audioClips[static_cast<size_t>(_currentAudioClipIndex)];
  // With three clips the index runs 0, 1, 2, 0. The modulo needs the non-empty list ensured above.
  _currentAudioClipIndex = (_currentAudioClipIndex + 1) % static_cast<int32_t>(audioClips.size());
  return clip;
}

std::string AudioData::GetRandomAudioClip() {
  if (audioClips.empty()) return {};
  // The upper bound has to be exclusive: three clips ask for Range(0, 3) and expect 0, 1 or 2.
  return audioClips[static_cast<size_t>(Random().Range(0, static_cast<int>(audioClips.size())))];
}

// The clip played last is held out of the available list and returns to it one draw later. From A,
// B, C, drawing B leaves A, C; drawing A next appends B and removes A, leaving C, B.
std::string AudioData::GetRandomAudioClipWithoutRepetition() {
  EnsureEnabled();
  // With a single clip nothing else can be drawn: it repeats rather than drawing from nothing.
  if (_availableAudioClips.empty()) return _previousAudioClip;
  const size_t drawn =
      static_cast<size_t>(Random().Range(0, static_cast<int>(_availableAudioClips.size())));
  std::string clip = _availableAudioClips[drawn];
  // Appending before the erase keeps the drawn index pointing at the same clip. On the first draw
  // there is no previous clip to give back.
  if (!_previousAudioClip.empty()) _availableAudioClips.push_back(_previousAudioClip);
  _availableAudioClips.erase(_availableAudioClips.begin() + static_cast<std::ptrdiff_t>(drawn));
  _previousAudioClip = clip;
  return clip;
}

}  // namespace VantoraTools::AudioManager

// The texts stand in the order of the enumerators, SFX 0 and Music 1; a new channel needs its text
// at the matching place.
THRONG_REFLECT_ENUM(VantoraTools::AudioManager::Channels, "VantoraTools.AudioManager.Channels",
                    "SFX", "Music");
THRONG_REFLECT_ENUM(VantoraTools::AudioManager::AudioData::ShuffleModes,
                    "VantoraTools.AudioManager.AudioData+ShuffleModes", "Order", "Random",
                    "RandomWithoutRepetitions");

THRONG_REFLECT(VantoraTools::AudioManager::AudioData, "VantoraTools.AudioManager.AudioData",
               platform::Asset) {
  using VantoraTools::AudioManager::AudioData;
  type.Field("multi", &AudioData::multi)
      .Field("audioClip", &AudioData::audioClip)
      .Field("shuffleMode", &AudioData::shuffleMode)
      .Annotate("Tooltip", {{"text", "Determines how the multi audio will be played."}})
      .Field("audioClips", &AudioData::audioClips)
      .Field("channel", &AudioData::channel)
      .Field("playOnAwake", &AudioData::playOnAwake)
      .Field("loop", &AudioData::loop)
      .Field("volumeRatio", &AudioData::volumeRatio)
      .Annotate("Range", {{"rangeFloat", {0, 1}}})
      .Annotate("Tooltip", {{"text", "Volume will be multiplied by this value."}})
      .Field("volume", &AudioData::volume)
      .Annotate("Range", {{"rangeFloat", {0, 1}}})
      .Field("pitch", &AudioData::pitch)
      .Annotate("Range", {{"rangeFloat", {-3, 3}}})
      .Field("spatialBlend", &AudioData::spatialBlend)
      .Annotate("Range", {{"rangeFloat", {0, 1}}});
  // The three choice fields are registered for reading but kept out of the saved asset, since they
  // change with play.
  type.Field("_currentAudioClipIndex", &AudioData::_currentAudioClipIndex).NotSerialised();
  type.Field("_availableAudioClips", &AudioData::_availableAudioClips).NotSerialised();
  type.Field("_previousAudioClip", &AudioData::_previousAudioClip).NotSerialised();
  type.AnnotateType("CreateAssetMenu", {{"menuName", "VantoraTools/Audio Manager/Audio Data"}});
}
