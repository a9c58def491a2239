// The engine's audio output through OpenAL: the desktop's OpenAL Soft, or Emscripten's OpenAL
// over Web Audio in the browser (which, as browsers require, starts sound on the page's first
// touch, click or key). Clips are decoded from assets/sounds/*.ogg on first use; a clip that
// cannot be decoded is refused once (logged, naming the file) and plays silently. Voices are flat
// (listener-relative at the listener); a pitch is kept within what OpenAL plays (above 0).
// Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/audio_output.h"

namespace audio {

// The OpenAL output on `device` (by name; empty: the system's default), or, when it cannot be
// opened, one warning and null (the caller keeps the silent output). Nothing else is written:
// the sound libraries' own lines stay quiet unless ALSOFT_LOGLEVEL is set.
std::unique_ptr<platform::AudioOutput> OpenAudioOutput(const std::filesystem::path& assetsDir,
                                                       const std::string& device = {});

}  // namespace audio
