// The OpenAL output on OpenAL Soft's silent "null" device (this program chooses it unless
// ALSOFT_DRIVERS says otherwise): every shipped clip loads, voices play, pause, resume, stop and
// end by themselves; damaged sound files are refused once each, naming the file, when the main
// scene loads, and the game plays its level to the end with every other sound. Without a sound
// card (ALSOFT_DRIVERS=alsa, a test of its own in CTest) the run says so in one warning and
// nothing else reaches stderr.
#include "backends/audio/openal_audio_output.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/game_scene.h"
#include "platform/base/log.h"
#include "platform/services/audio_output.h"
#include "platform/services/sound_file.h"
#include "support/scratch_folder.h"

namespace {

// Before OpenAL reads its settings (its first call): the silent device, which plays in real time.
const bool kNullDevice = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

const std::filesystem::path kAssets = std::filesystem::path(THRONG_SOURCE_DIR) / "assets";

std::vector<std::string> ShippedClips() {
  std::vector<std::string> clips;
  for (const auto& entry : std::filesystem::directory_iterator(kAssets / "sounds"))
    if (entry.path().extension() == ".ogg")
      clips.push_back("sounds/" + entry.path().stem().string());
  return clips;
}

// A copy of the shipped content with three sound files damaged: the gate's gain sound is missing,
// the first block hit is text, the win is cut short.
struct DamagedAssets {
  DamagedAssets() : root(test_support::ScratchFolder("assets") / "assets") {
    std::filesystem::copy(kAssets, root, std::filesystem::copy_options::recursive);
    std::filesystem::remove(root / "sounds/gate_gain.ogg");
    std::ofstream(root / "sounds/block_hit_1.ogg", std::ios::binary) << "{\"not\": \"a sound\"}";
    const auto win = root / "sounds/win.ogg";
    std::filesystem::resize_file(win, std::filesystem::file_size(win) / 2);
  }
  ~DamagedAssets() { std::filesystem::remove_all(root.parent_path()); }
  std::filesystem::path File(const std::string& clip) const { return root / (clip + ".ogg"); }
  std::filesystem::path root;
  const std::vector<std::string> damaged = {"sounds/gate_gain", "sounds/block_hit_1", "sounds/win"};
};

int ErrorsNaming(const platform::LogCapture& log, const std::filesystem::path& file) {
  int n = 0;
  for (const auto& line : log.lines())
    if (line.type == platform::LogType::Error &&
        line.message.find(file.string()) != std::string::npos)
      ++n;
  return n;
}

TEST(OpenAlOutputTest, VoicesPlayPauseResumeStopAndEndByThemselves) {
  ASSERT_TRUE(kNullDevice);
  platform::LogCapture log;
  std::unique_ptr<platform::AudioOutput> output = audio::OpenAudioOutput(kAssets);
  ASSERT_NE(output, nullptr) << "OpenAL Soft's null device opens";
  for (const std::string& clip : ShippedClips()) EXPECT_TRUE(output->Load(clip)) << clip;

  platform::VoiceSettings music{"sounds/music_1"};
  music.loop = true;
  const platform::VoiceId voice = output->Play(music);
  EXPECT_NE(voice, 0u);
  EXPECT_TRUE(output->IsPlaying(voice));
  output->Pause(voice);
  EXPECT_FALSE(output->IsPlaying(voice)) << "a paused voice is not playing";
  output->Resume(voice);
  EXPECT_TRUE(output->IsPlaying(voice));
  output->SetVolume(voice, 0.25f);
  output->SetMute(voice, true);
  EXPECT_TRUE(output->IsPlaying(voice)) << "a muted voice goes on";
  output->Stop(voice);
  EXPECT_FALSE(output->IsPlaying(voice));
  output->Resume(voice);  // calls on a stopped voice do nothing
  EXPECT_FALSE(output->IsPlaying(voice));

  // A short clip ends on its own after its length of real time.
  const float seconds = platform::DecodeSoundFile(kAssets / "sounds/pickup_1.ogg").seconds();
  const platform::VoiceId pickup = output->Play({"sounds/pickup_1"});
  EXPECT_TRUE(output->IsPlaying(pickup));
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int>(seconds * 1000) + 3000);
  while (output->IsPlaying(pickup) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(output->IsPlaying(pickup)) << "the clip lasts " << seconds << " s";
  // Its source is given back at the next play, which plays.
  EXPECT_TRUE(output->IsPlaying(output->Play({"sounds/pickup_2"})));
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
  EXPECT_EQ(log.Count(platform::LogType::Warning), 0);
}

TEST(OpenAlOutputTest, ADamagedFileIsRefusedOnceNamingItAndOtherSoundsPlay) {
  const DamagedAssets assets;
  platform::LogCapture log;
  std::unique_ptr<platform::AudioOutput> output = audio::OpenAudioOutput(assets.root);
  ASSERT_NE(output, nullptr);
  for (const std::string& clip : assets.damaged) {
    SCOPED_TRACE(clip);
    EXPECT_FALSE(output->Load(clip));
    EXPECT_FALSE(output->IsPlaying(output->Play({clip}))) << "a refused clip stays silent";
    EXPECT_FALSE(output->Load(clip));
    EXPECT_EQ(ErrorsNaming(log, assets.File(clip)), 1) << "refused once, naming the file";
  }
  EXPECT_EQ(log.Count(platform::LogType::Error), 3);
  EXPECT_TRUE(output->IsPlaying(output->Play({"sounds/gate_loss"})));
}

TEST(OpenAlOutputTest, AnUnknownDeviceGivesOneWarningAndNoOutput) {
  platform::LogCapture log;
  EXPECT_EQ(audio::OpenAudioOutput(kAssets, "Throng test: no such device"), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].type, platform::LogType::Warning);
  EXPECT_EQ(log.lines()[0].message,
            "[Audio] No audio device could be opened; the game runs without sound");
}

// Run by CTest with ALSOFT_DRIVERS=alsa: on a machine without a sound card, ALSA and OpenAL Soft
// would each write lines of their own to stderr; only the one warning comes, through the log.
TEST(OpenAlWithoutACardTest, TheDefaultDeviceSaysSoInOneWarningAndNothingElse) {
  unsetenv("ALSOFT_LOGLEVEL");
  const std::filesystem::path folder = test_support::ScratchFolder("stderr");
  const std::filesystem::path captured = folder / "stderr.txt";
  std::fflush(stderr);
  const int saved = dup(2);
  const int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  dup2(file, 2);
  std::unique_ptr<platform::AudioOutput> output;
  std::vector<platform::LogLine> lines;
  {
    platform::LogCapture log;
    output = audio::OpenAudioOutput(kAssets);
    lines = log.lines();
  }
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(file);
  std::ifstream in(captured);
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove_all(folder);
  if (output) GTEST_SKIP() << "an audio device opened here";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].type, platform::LogType::Warning);
  EXPECT_EQ(written, "") << "the sound libraries' own lines";
}

// The recording of what the game asked to play, over the real output.
class Tap final : public platform::AudioOutput {
 public:
  explicit Tap(std::unique_ptr<platform::AudioOutput> inner) : inner_(std::move(inner)) {}
  struct Played {
    std::string clip;
    bool playing;  // right after the start
  };
  platform::VoiceId Play(const platform::VoiceSettings& s) override {
    const platform::VoiceId id = inner_->Play(s);
    played.push_back({s.clip, inner_->IsPlaying(id)});
    return id;
  }
  void Stop(platform::VoiceId v) override { inner_->Stop(v); }
  void Pause(platform::VoiceId v) override { inner_->Pause(v); }
  void Resume(platform::VoiceId v) override { inner_->Resume(v); }
  void SetVolume(platform::VoiceId v, float volume) override { inner_->SetVolume(v, volume); }
  void SetMute(platform::VoiceId v, bool mute) override { inner_->SetMute(v, mute); }
  bool IsPlaying(platform::VoiceId v) const override { return inner_->IsPlaying(v); }
  bool Load(const std::string& clip) override { return inner_->Load(clip); }
  std::vector<Played> played;

 private:
  std::unique_ptr<platform::AudioOutput> inner_;
};

class DamagedSoundsGameTest : public game_test::GameTest {};

TEST_F(DamagedSoundsGameTest, TheMainSceneRefusesThemAtLoadAndTheLevelIsPlayedToItsWin) {
  const DamagedAssets assets;
  assetsDir = assets.root;
  Restart();
  std::unique_ptr<platform::AudioOutput> output = audio::OpenAudioOutput(assets.root);
  ASSERT_NE(output, nullptr);
  auto tap = std::make_unique<Tap>(std::move(output));
  Tap* heard = tap.get();
  engine->SetAudio(std::move(tap));

  Autoplay player(*engine, AutoplayMode::Best, 0, 0, [](const std::string&) {});
  ASSERT_NE(engine->scenes().LoadScene("Main"), nullptr);
  engine->Step(1.0f / 30.0f);
  for (const std::string& clip : assets.damaged)
    EXPECT_EQ(ErrorsNaming(log, assets.File(clip)), 1) << clip << " refused when the scene loads";
  EXPECT_TRUE(heard->played.empty()) << "nothing plays before the first press";

  for (int frame = 0; frame < 120 * 30 && !player.Finished(); ++frame) {
    player.BeforeFrame(1.0f / 30.0f);
    engine->Step(1.0f / 30.0f);
  }
  ASSERT_TRUE(player.Finished());
  ASSERT_EQ(player.results().size(), 1u);
  EXPECT_TRUE(player.results()[0].won) << "the level plays on without those sounds";
  EXPECT_EQ(log.Count(platform::LogType::Error), 3) << "each refused once, however often played";

  int silent = 0, sounding = 0;
  bool hitSecond = false, lastWin = false;
  for (const auto& p : heard->played) {
    const bool damaged =
        p.clip == "sounds/gate_gain" || p.clip == "sounds/block_hit_1" || p.clip == "sounds/win";
    EXPECT_EQ(p.playing, !damaged) << p.clip;
    (damaged ? silent : sounding) += 1;
    hitSecond = hitSecond || p.clip == "sounds/block_hit_2";
    lastWin = p.clip == "sounds/win";
  }
  EXPECT_GT(silent, 0);
  EXPECT_GT(sounding, 0);
  EXPECT_TRUE(hitSecond) << "the block hits' other clip still sounds";
  EXPECT_TRUE(lastWin) << "the win was asked for, silently";
  ASSERT_FALSE(heard->played.empty());
  EXPECT_EQ(heard->played.front().clip, "sounds/music_1");
}

}  // namespace
