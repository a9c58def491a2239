// Sound files and audio sources: the shipped sounds decode; a missing, truncated, empty or
// foreign file is refused naming the file, once per clip, and plays silently; an audio source
// drives one voice of the engine's output (here the recording one).
#include "platform/services/sound_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/services/audio_source.h"
#include "support/scratch_folder.h"

namespace platform {
namespace {

// Decodes the sounds in the source tree, hands damaged copies of them to the decoder and the
// library, and drives an AudioSource against the engine's recording output. DecodeSoundFile
// reports a bad file by throwing ContentError, while SoundLibrary::Get turns a refusal into a null
// pointer and a logged error. The audio source needs no real playback, since its effects are read
// from the output's request list and voices. The assets path comes from a build-time macro, so the
// working directory does not matter.
const std::filesystem::path kAssets = std::filesystem::path(THRONG_SOURCE_DIR) / "assets";

std::vector<char> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Stream buffer iterators copy the raw bytes, whereas formatted reading would skip whitespace. A
  // file that cannot be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void Write(const std::filesystem::path& file, const std::vector<char>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary that closes at the end of this statement, so the bytes are written
  // out before a caller opens the file.
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

TEST(SoundFileTest, EveryShippedSoundDecodes) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kAssets / "sounds")) {
    if (entry.path().extension() != ".ogg") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const SoundSamples sound = DecodeSoundFile(entry.path());
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.sampleRate, 22050);
    EXPECT_GT(sound.seconds(), 0.05f);
    EXPECT_LT(sound.seconds(), 10.0f);
    EXPECT_LT(entry.file_size(), 40u * 1024u) << "sounds stay small";
    ++count;
  }
  // Without this minimum, a folder with no matching files would pass, because the loop would check
  // nothing.
  EXPECT_GE(count, 10);
}

TEST(SoundFileTest, BadFilesAreRefusedNamingTheFile) {
  const std::filesystem::path folder = test_support::ScratchFolder("sounds");
  const std::vector<char> good = Bytes(kAssets / "sounds/win.ogg");
  // A file this long makes sure that the half and the copy one byte short are real truncations.
  ASSERT_GT(good.size(), 1000u);
  const struct {
    const char* name;
    std::vector<char> bytes;  // none: the file is not there
    // Both the missing and the empty case have no bytes; this flag decides whether a file is
    // created at all.
    bool write;
    std::string what;
  } cases[] = {
      {"missing", {}, false, "no such sound file"},
      {"empty", {}, true, "empty file, not a sound"},
      {"text", {'{', '"', 'a', '"', ':', '1', '}'}, true, "not an Ogg Vorbis sound"},
      {"half", std::vector<char>(good.begin(), good.begin() + good.size() / 2), true, "cut short"},
      {"one byte short", std::vector<char>(good.begin(), good.end() - 1), true, "cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = folder / (std::string(c.name) + ".ogg");
    if (c.write) Write(file, c.bytes);
    // If the decoder accepts a bad file, the message stays empty and both searches below fail, so
    // no separate check for the exception is needed.
    std::string message;
    try {
      DecodeSoundFile(file);
    } catch (const ContentError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(file.string() + ": "), std::string::npos) << message;
    EXPECT_NE(message.find(c.what), std::string::npos) << message;
  }
  std::vector<char> longer = good;
  // Trailing data is refused as well: a single extra byte after a complete sound is enough.
  longer.push_back('x');
  Write(folder / "longer.ogg", longer);
  EXPECT_THROW(DecodeSoundFile(folder / "longer.ogg"), ContentError);
  std::filesystem::remove_all(folder);
}

TEST(SoundLibraryTest, ARefusedClipIsLoggedOnceAndStaysSilent) {
  const std::filesystem::path folder = test_support::ScratchFolder("library");
  // A clip name is the path below the library's folder without its extension, so "sounds/good"
  // finds sounds/good.ogg.
  Write(folder / "sounds/good.ogg", Bytes(kAssets / "sounds/laser.ogg"));
  Write(folder / "sounds/bad.ogg", {'n', 'o'});
  SoundLibrary library(folder);
  LogCapture log;
  ASSERT_NE(library.Get("sounds/good"), nullptr);
  EXPECT_EQ(library.Get("sounds/good"), library.Get("sounds/good")) << "decoded once";
  EXPECT_EQ(library.Get("sounds/bad"), nullptr);
  // The second request repeats the null result without a second log line, so the refusal has to be
  // remembered like a decoded sound.
  EXPECT_EQ(library.Get("sounds/bad"), nullptr);
  EXPECT_EQ(library.Get("sounds/gone"), nullptr);
  // A name that climbs out of the folder is refused for the name itself, with a message of its
  // own.
  EXPECT_EQ(library.Get("../outside"), nullptr);
  // Four requests fail but two of them name the same clip, which leaves three errors: bad, gone
  // and the outside path.
  EXPECT_EQ(log.Count(LogType::Error), 3) << "one line per refused clip";
  EXPECT_TRUE(log.Contains(LogType::Error, (folder / "sounds/bad.ogg").string()));
  EXPECT_TRUE(log.Contains(LogType::Error, (folder / "sounds/gone.ogg").string()));
  EXPECT_TRUE(log.Contains(LogType::Error, "\"../outside\" is not a path under the assets folder"));
  std::filesystem::remove_all(folder);
}

TEST(AudioSourceTest, DrivesOneVoiceOfTheOutput) {
  Log::SetEcho(false);
  {
    Engine engine;
    // The cast to a reference throws if the engine has a different output, which ends the test at
    // once.
    auto& output = dynamic_cast<NullAudioOutput&>(engine.audio());
    SceneObject* object = engine.CreateObject("Speaker");
    auto* source = object->AddComponent<AudioSource>();
    source->clip = "sounds/laser";
    source->pitch = 1.2f;
    source->loop = true;
    source->SetVolume(0.5f);
    source->Play();
    // Setting the volume before Play sent nothing, as there was no voice to change; the one
    // request is the Play.
    ASSERT_EQ(output.requests().size(), 1u);
    const VoiceId voice = output.requests()[0].voice;
    EXPECT_EQ(output.requests()[0].settings.clip, "sounds/laser");
    EXPECT_FLOAT_EQ(output.requests()[0].settings.pitch, 1.2f);
    EXPECT_TRUE(source->isPlaying());
    source->SetVolume(2.0f);
    EXPECT_FLOAT_EQ(output.Voice(voice)->volume, 1.0f) << "clamped";
    source->SetMute(true);
    EXPECT_TRUE(output.Voice(voice)->mute);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Play();  // a new voice ends the old one
    EXPECT_EQ(output.Voice(voice), nullptr);
    // Taking the last request relies on the old voice being stopped before the new one is started.
    const VoiceId second = output.requests().back().voice;
    object->SetActive(false);
    EXPECT_EQ(output.Voice(second), nullptr) << "disabling stops the voice";
    object->SetActive(true);
    // Setting the flag starts nothing on an object that is already active, so it is switched off
    // and on again to enable the source anew.
    source->playOnAwake = true;
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying()) << "play on awake, when enabled";
    const VoiceId third = output.requests().back().voice;
    engine.Destroy(object);
    // The step gives the engine a frame in which to carry out the destruction before the voice is
    // checked.
    engine.Step(0.02f);
    EXPECT_EQ(output.Voice(third), nullptr) << "destroying stops the voice";
  }
  Log::SetEcho(true);
}

}  // namespace
}  // namespace platform
