// Decoded sound files: the authored sounds are Ogg Vorbis files under the assets folder
// (assets/sounds/<name>.ogg), decoded whole into 16-bit samples by stb_vorbis. SoundLibrary
// keeps each decoded clip for the run and refuses a bad one once, by name, so that it plays
// silently while every other sound goes on. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct SoundSamples {
  int channels = 0;              // 1 mono, 2 stereo
  int sampleRate = 0;            // samples per second and channel
  std::vector<int16_t> samples;  // interleaved by channel
  float seconds() const;
};

// Throws ContentError "<file>: <what>" when the file is missing, unreadable, not an Ogg Vorbis
// sound, or cut short (its last page is incomplete or is not the end of the stream).
SoundSamples DecodeSoundFile(const std::filesystem::path& file);

class SoundLibrary {
 public:
  // Clips are named by their path under `assetsDir` without ".ogg" ("sounds/gate_gain").
  explicit SoundLibrary(std::filesystem::path assetsDir);

  // The file a clip name stands for; empty when the name is not a path inside the assets folder
  // (absolute, "..", backslashes).
  std::filesystem::path FileOf(const std::string& clip) const;

  // The decoded clip, or null when it was refused: the first refusal logs one error naming the
  // file and why; later calls for the same clip return null quietly. Valid for the library's life.
  const SoundSamples* Get(const std::string& clip);

 private:
  std::filesystem::path assetsDir_;
  std::map<std::string, std::unique_ptr<SoundSamples>> clips_;  // null entry: refused
};

}  // namespace platform
