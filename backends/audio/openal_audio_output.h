// The engine's audio output through OpenAL: the desktop's OpenAL Soft, or Emscripten's OpenAL
// over Web Audio in the browser (which, as browsers require, starts sound on the page's first
// touch, click or key). Clips are decoded from assets/sounds/*.ogg on first use; a clip that
// cannot be decoded is refused once (logged, naming the file) and plays silently. Voices are flat
// (listener-relative at the listener); a pitch is kept within what OpenAL plays (above 0).
// Main thread only.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/services/audio_output.h"

namespace audio {

// The OpenAL output, or, when no audio device can be opened, one warning and null (the caller
// keeps the silent output).
std::unique_ptr<platform::AudioOutput> OpenAudioOutput(const std::filesystem::path& assetsDir);

}  // namespace audio
