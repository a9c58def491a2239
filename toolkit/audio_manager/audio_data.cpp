// Clip choice of a sound set and the sound's identifier.
#include "toolkit/audio_manager/audio_data.h"

#include <algorithm>

#include "platform/reflection/type_registry.h"
#include "toolkit/core/build_settings/attributes.h"

namespace VantoraTools::AudioManager {

// Matches a sound by its identifier and picks the next clip of its set, then registers the type
// for reflection. Playing in order moves an index along the authored list, the plain random choice
// keeps no state, and the choice without repetition moves texts between a pool and the last clip
// played. The two choices with state set it up on first use.
std::string AudioData::ID() const {
  std::string id = name();
  std::replace(id.begin(), id.end(), ' ', '_');
  return id;
}

// Lengths can be compared first because the replacement is one character for one. Only the asset's
// name is folded: "gate gain" matches "gate_gain", but a pId written with a space does not match.
bool AudioData::HasID(std::string_view pId) const {
  const std::string& own = name();
  if (own.size() != pId.size()) return false;
  for (size_t i = 0; i < own.size(); ++i)
    if ((own[i] == ' ' ? '_' : own[i]) != pId[i]) return false;
  return true;
}

// Resolved on each draw, so setting a null source goes back to the default one.
Core::Extensions::RandomSource& AudioData::Random() const {
  return m_random ? *m_random : Core::Extensions::RandomSource::Default();
}

// The pool is a copy, so a later change to audioClips reaches the choice without repetition only
// when this runs again.
void AudioData::OnEnable() {
  _currentAudioClipIndex = 0;
  _availableAudioClips = audioClips;
  _previousAudioClip.clear();
  m_enabled = true;
}

void AudioData::EnsureEnabled() {
  if (!m_enabled) OnEnable();
}

namespace {
// The choices return references, so the empty result needs storage that outlives the call.
const std::string kNoClip;
}  // namespace

const std::string& AudioData::GetAudioClipInOrder() {
  EnsureEnabled();
  if (audioClips.empty()) return kNoClip;
  // The index is public and the list may have shrunk since the last call, so it is checked before
  // use.
  if (_currentAudioClipIndex < 0 ||
      static_cast<size_t>(_currentAudioClipIndex) >= audioClips.size())
    _currentAudioClipIndex = 0;
  const std::string& clip = audioClips[static_cast<size_t>(_currentAudioClipIndex)];
  // With three clips, index 2 gives the last one and then becomes (2 + 1) % 3 = 0.
  _currentAudioClipIndex = (_currentAudioClipIndex + 1) % static_cast<int32_t>(audioClips.size());
  return clip;
}

const std::string& AudioData::GetRandomAudioClip() {
  if (audioClips.empty()) return kNoClip;
  // Relies on Range leaving out its upper bound, as size() is not a valid index.
  return audioClips[static_cast<size_t>(Random().Range(0, static_cast<int>(audioClips.size())))];
}

const std::string& AudioData::GetRandomAudioClipWithoutRepetition() {
  EnsureEnabled();
  // With a single clip nothing else can be drawn: it repeats rather than drawing from nothing.
  if (_availableAudioClips.empty()) return _previousAudioClip;
  const size_t drawn =
      static_cast<size_t>(Random().Range(0, static_cast<int>(_availableAudioClips.size())));
  // The texts move between the lists instead of being copied (every play would allocate).
  std::string clip = std::move(_availableAudioClips[drawn]);
  _availableAudioClips.erase(_availableAudioClips.begin() + static_cast<std::ptrdiff_t>(drawn));
  // The last clip goes back only after the draw, which keeps it out of that draw. From A, B, C:
  // drawing B leaves A, C; drawing C next leaves A, B. On the first draw there is nothing to put
  // back.
  if (!_previousAudioClip.empty()) _availableAudioClips.push_back(std::move(_previousAudioClip));
  _previousAudioClip = std::move(clip);
  return _previousAudioClip;
}

}  // namespace VantoraTools::AudioManager

THRONG_REFLECT_ENUM(VantoraTools::AudioManager::Channels, "VantoraTools.AudioManager.Channels",
                    "SFX", "Music");
THRONG_REFLECT_ENUM(VantoraTools::AudioManager::AudioData::ShuffleModes,
                    "VantoraTools.AudioManager.AudioData+ShuffleModes", "Order", "Random",
                    "RandomWithoutRepetitions");

THRONG_REFLECT(VantoraTools::AudioManager::AudioData, "VantoraTools.AudioManager.AudioData",
               platform::Asset) {
  using VantoraTools::AudioManager::AudioData;
  using namespace VantoraTools::Core::Attributes;
  // AnnotateField names no field, so each chain breaks right after the field its attributes belong
  // to; keep them together when adding fields.
  type.Field("multi", &AudioData::multi)
      .Field("audioClip", &AudioData::audioClip)
      .Field("shuffleMode", &AudioData::shuffleMode);
  TooltipAttribute("Determines how the multi audio will be played.").AnnotateField(type);
  type.Field("audioClips", &AudioData::audioClips)
      .Field("channel", &AudioData::channel)
      .Field("playOnAwake", &AudioData::playOnAwake)
      .Field("loop", &AudioData::loop)
      .Field("volumeRatio", &AudioData::volumeRatio);
  RangeAttribute(0, 1).AnnotateField(type);
  TooltipAttribute("Volume will be multiplied by this value.").AnnotateField(type);
  type.Field("volume", &AudioData::volume);
  RangeAttribute(0, 1).AnnotateField(type);
  type.Field("pitch", &AudioData::pitch);
  RangeAttribute(-3, 3).AnnotateField(type);
  type.Field("spatialBlend", &AudioData::spatialBlend);
  RangeAttribute(0, 1).AnnotateField(type);
  type.Field("_currentAudioClipIndex", &AudioData::_currentAudioClipIndex).NotSerialised();
  type.Field("_availableAudioClips", &AudioData::_availableAudioClips).NotSerialised();
  type.Field("_previousAudioClip", &AudioData::_previousAudioClip).NotSerialised();
  CreateAssetMenuAttribute("", "VantoraTools/Audio Manager/Audio Data").AnnotateType(type);
}
