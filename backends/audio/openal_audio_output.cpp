// Voices as OpenAL sources over one buffer per decoded clip.
#include "backends/audio/openal_audio_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/sound_file.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace audio {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// Looking for a device that is not there, ALSA and OpenAL Soft each write lines of their own to
// stderr; the run says it once, in its own log. Whoever sets ALSOFT_LOGLEVEL (to find out why
// sound does not start) keeps both libraries' lines. Called before OpenAL reads its settings.
void QuietenSoundLibraries() {
  static bool done = false;
  if (done || std::getenv("ALSOFT_LOGLEVEL")) return;
  done = true;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  // OpenAL Soft opens ALSA itself; its error handler is set here on the same library, which is
  // left loaded for the run.
  if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(&IgnoreAlsaMessage);
  }
#endif
}

// OpenAL plays pitches above 0 only; a slower voice than this is not audible as a pitch anyway.
constexpr float kLowestPitch = 0.05f;

// Each voice in voices_ owns one OpenAL source, while voices of the same clip share its buffer. An
// id that is not in voices_ counts as finished: the control calls ignore it and IsPlaying answers
// false.
class OpenAlAudioOutput final : public platform::AudioOutput {
 public:
  // The context must already be current, because the methods call OpenAL without selecting one.
  // The object takes over both handles and closes them in its destructor.
  OpenAlAudioOutput(ALCdevice* device, ALCcontext* context, std::filesystem::path assetsDir)
      : device_(device), context_(context), library_(std::move(assetsDir)) {}

  // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
  // first. Both deletions need the current context, which is then released, destroyed and followed
  // by its device.
  ~OpenAlAudioOutput() override {
    for (auto& [id, voice] : voices_) {
      alSourceStop(voice.source);
      alDeleteSources(1, &voice.source);
    }
    for (auto& [clip, buffer] : buffers_)
      if (buffer != 0) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  // Returns a fresh id even when nothing could be started, so a caller learns of the failure only
  // through IsPlaying.
  platform::VoiceId Play(const platform::VoiceSettings& settings) override {
    DropFinished();
    const platform::VoiceId id = nextId_++;
    const ALuint buffer = BufferOf(settings.clip);
    Voice voice;
    voice.settings = settings;
    if (buffer != 0) {
      // Clears any older error, so the check below reports on alGenSources alone.
      alGetError();
      alGenSources(1, &voice.source);
      if (alGetError() != AL_NO_ERROR) {
        voice.source = 0;
      } else {
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcei(voice.source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
        alSourcef(voice.source, AL_PITCH, std::max(settings.pitch, kLowestPitch));
        // The gain is set before playing starts, so a muted voice is not heard for a moment at
        // full volume.
        ApplyGain(voice);
        alSourcePlay(voice.source);
      }
    }
    // A voice without a source (refused clip, no source left) is silent and reads as finished.
    if (voice.source != 0) voices_.emplace(id, voice);
    return id;
  }

  // The source is deleted, not just halted, so a stopped voice cannot be resumed.
  void Stop(platform::VoiceId id) override {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
  }
  void Pause(platform::VoiceId id) override {
    if (Voice* v = Find(id)) alSourcePause(v->source);
  }
  void Resume(platform::VoiceId id) override {
    if (Voice* v = Find(id)) {
      ALint state = 0;
      alGetSourcei(v->source, AL_SOURCE_STATE, &state);
      // alSourcePlay on a source that is already playing would restart it from the beginning, so
      // only a paused one is played.
      if (state == AL_PAUSED) alSourcePlay(v->source);
    }
  }
  void SetVolume(platform::VoiceId id, float volume) override {
    if (Voice* v = Find(id)) {
      // Stored even while muted, so that unmuting brings back the latest volume.
      v->settings.volume = volume;
      ApplyGain(*v);
    }
  }
  void SetMute(platform::VoiceId id, bool mute) override {
    if (Voice* v = Find(id)) {
      v->settings.mute = mute;
      ApplyGain(*v);
    }
  }
  // A paused voice answers false too, although it keeps its source and can be resumed.
  bool IsPlaying(platform::VoiceId id) const override {
    auto it = voices_.find(id);
    if (it == voices_.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  // Decodes the clip ahead of its first Play, which then finds the buffer in the cache.
  bool Load(const std::string& clip) override { return BufferOf(clip) != 0; }

 private:
  struct Voice {
    ALuint source = 0;
    platform::VoiceSettings settings;
  };

  Voice* Find(platform::VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
  }

  // Mute wins over the volume without changing it. A volume of 1.4 plays at 1 and one of -0.2 at
  // 0.
  static void ApplyGain(const Voice& v) {
    alSourcef(v.source, AL_GAIN,
              v.settings.mute ? 0.0f : std::clamp(v.settings.volume, 0.0f, 1.0f));
  }

  // Sources of voices that ended by themselves go back to OpenAL before a new one is made.
  void DropFinished() {
    for (auto it = voices_.begin(); it != voices_.end();) {
      ALint state = 0;
      alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
      // Paused voices stay, since they may be resumed, and a looping source does not reach this
      // state by itself.
      if (state == AL_STOPPED) {
        alDeleteSources(1, &it->second.source);
        it = voices_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // 0 when the clip was refused (logged once by the library) or OpenAL could not take it.
  ALuint BufferOf(const std::string& clip) {
    auto found = buffers_.find(clip);
    // A refused clip is cached as 0, so it is not uploaded or logged again on later plays.
    if (found != buffers_.end()) return found->second;
    ALuint buffer = 0;
    if (const platform::SoundSamples* sound = library_.Get(clip)) {
      alGetError();
      alGenBuffers(1, &buffer);
      // OpenAL wants the size in bytes: 1000 samples of 16 bits are passed as 2000.
      alBufferData(buffer, sound->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                   sound->samples.data(),
                   static_cast<ALsizei>(sound->samples.size() * sizeof(int16_t)),
                   sound->sampleRate);
      // One check covers both calls above. If no buffer was generated, the name is still 0, which
      // alDeleteBuffers ignores.
      if (alGetError() != AL_NO_ERROR) {
        platform::Log::Error("[Audio] OpenAL refused the samples of \"" + clip +
                             "\"; that sound stays silent");
        alDeleteBuffers(1, &buffer);
        buffer = 0;
      }
    }
    buffers_.emplace(clip, buffer);
    return buffer;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  platform::SoundLibrary library_;
  std::map<std::string, ALuint> buffers_;
  std::map<platform::VoiceId, Voice> voices_;
  // Ids only grow and are not reused, so an old id cannot reach a newer voice.
  platform::VoiceId nextId_ = 1;
};

}  // namespace

std::unique_ptr<platform::AudioOutput> OpenAudioOutput(const std::filesystem::path& assetsDir,
                                                       const std::string& device) {
  QuietenSoundLibraries();
  ALCdevice* opened = alcOpenDevice(device.empty() ? nullptr : device.c_str());
  if (!opened) {
    platform::Log::Warning("[Audio] No audio device could be opened; the game runs without sound");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(opened, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(opened);
    platform::Log::Warning(
        "[Audio] The audio device could not be started; the game runs without sound");
    return nullptr;
  }
  return std::make_unique<OpenAlAudioOutput>(opened, context, assetsDir);
}

}  // namespace audio
