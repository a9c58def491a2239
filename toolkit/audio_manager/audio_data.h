// AudioData: an authored sound, one clip or a set of clips played in order, at random, or at
// random without the same clip twice in a row, on one channel with its own volume, pitch, loop
// and flat-to-3-D blend. A file under assets/audio/, e.g.
//   {"type": "VantoraTools.AudioManager.AudioData",
//    "fields": {"audioClip": "sounds/gate_gain", "channel": "SFX", "volume": 0.8}}
// Clips are named by their path under the assets folder without ".ogg". Its identifier (ID) is
// the asset's name with spaces as underscores; the generated enumerations SFX and Music
// (audio_enums.h) list the identifiers of the authored sounds. The shared asset keeps its own
// run-time choice state (the next clip in order, the clips left to draw), so a set goes on where
// it stopped whichever caller plays it. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/asset.h"
#include "toolkit/core/extensions/random_source.h"

namespace VantoraTools::AudioManager {

enum class Channels : int32_t { SFX = 0, Music = 1 };

class AudioData : public platform::Asset {
 public:
  enum class ShuffleModes : int32_t { Order = 0, Random = 1, RandomWithoutRepetitions = 2 };

  // Authored.
  bool multi = false;
  std::string audioClip;
  ShuffleModes shuffleMode = ShuffleModes::Order;
  std::vector<std::string> audioClips;
  Channels channel = Channels::SFX;
  bool playOnAwake = false;
  bool loop = false;
  float volumeRatio = 1.0f;   // 0 to 1
  float volume = 1.0f;        // 0 to 1
  float pitch = 1.0f;         // -3 to 3
  float spatialBlend = 0.0f;  // 0 to 1

  // The asset's name with every space replaced by an underscore.
  std::string ID() const;
  // Whether ID() is pId, without making the text.
  bool HasID(std::string_view pId) const;

  // The clip at the running index, which then advances and wraps after the last clip. The three
  // choices give the set's own text, valid until the set changes or the next choice.
  const std::string& GetAudioClipInOrder();
  // A clip drawn uniformly from the set.
  const std::string& GetRandomAudioClip();
  // A clip drawn from those not played last: never the same clip twice in a row (a set of one
  // clip repeats it). An empty set gives "" (nothing to play) from all three.
  const std::string& GetRandomAudioClipWithoutRepetition();

  // Starts the choice afresh: index 0 and every clip available; what enabling the asset does.
  // Runs by itself before the first choice.
  void OnEnable();

  // Where the random choices draw from; the process-wide source unless set (tests seed one).
  // Borrowed: it must outlive the asset's use.
  void SetRandomSource(Core::Extensions::RandomSource* random) { m_random = random; }

  // Run-time state of the choice, read by tests and the inspector.
  int32_t _currentAudioClipIndex = 0;
  std::vector<std::string> _availableAudioClips;
  std::string _previousAudioClip;

 private:
  Core::Extensions::RandomSource& Random() const;
  void EnsureEnabled();

  bool m_enabled = false;
  Core::Extensions::RandomSource* m_random = nullptr;
};

}  // namespace VantoraTools::AudioManager
