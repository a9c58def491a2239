// The audio manager over the recording output: pools reused least recently used first, the
// three ways a set chooses its clip, volume, mute, pause, resume and stop per sound, per channel
// and for all, the warnings of lookups that find nothing, and the generated enumerations.
#include "toolkit/audio_manager/audio_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/services/audio_output.h"
#include "toolkit/audio_manager/audio_enums.h"
#include "toolkit/core/extensions/random_source.h"

namespace {

using platform::LogType;
using platform::NullAudioOutput;
using namespace VantoraTools::AudioManager;

// Plays made-up sounds through an AudioManager and judges it by the requests the NullAudioOutput
// recorded. Sound builds the data, Make turns channel settings into a started manager, and Played
// and Last pick requests out of the record. The channels take raw pointers while the test owns the
// sounds, so a sound must live for as long as the manager may use it. The AudioDataTest cases need
// no engine and ask a set for its clips directly. The last test compares the registered
// enumerations with the sound files on disk.
std::unique_ptr<AudioData> Sound(const std::string& name, Channels channel,
                                 const std::string& clip = "") {
  auto sound = std::make_unique<AudioData>();
  sound->SetName(name);
  sound->channel = channel;
  // Without a clip the path comes from the name as written: "Big Boom" gives "sounds/Big Boom",
  // with its space, although the ID is "Big_Boom".
  sound->audioClip = clip.empty() ? "sounds/" + name : clip;
  return sound;
}

class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() { platform::Log::SetEcho(false); }
  ~AudioManagerTest() override { platform::Log::SetEcho(true); }

  // A manager with the given channels, created once its fields are set.
  AudioManager& Make(std::vector<AudioManager::ChannelData> channels, float globalVolume = 1.0f) {
    platform::SceneObject* object = engine.CreateObject("AudioManager");
    // Inactive while the component is added, so that its start-up, which builds the pools from
    // channelsData, waits for SetActive(true) below.
    object->SetActive(false);
    auto* manager = object->AddComponent<AudioManager>();
    manager->channelsData = std::move(channels);
    manager->globalVolume = globalVolume;
    object->SetActive(true);
    return *manager;
  }
  // A cast to a reference throws std::bad_cast when the engine has another kind of output, so a
  // wrong setup fails the test at once.
  NullAudioOutput& output() { return dynamic_cast<NullAudioOutput&>(engine.audio()); }
  // The clips of every Play request, in order.
  std::vector<std::string> Played() {
    std::vector<std::string> clips;
    for (const auto& r : output().requests())
      if (r.action == NullAudioOutput::Action::Play) clips.push_back(r.settings.clip);
    return clips;
  }
  // Searches from the newest request back and gives null if none has that action. The pointer
  // leads into the output's own record, so ask again after calls that may add requests.
  const NullAudioOutput::Request* Last(NullAudioOutput::Action action) {
    const auto& all = output().requests();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (it->action == action) return &*it;
    return nullptr;
  }

  platform::Engine engine;
  platform::LogCapture log;
};

// The front of the pool is next in line, and a source that starts to play goes to the back. With
// two sources, A takes the first and B the second, which puts the first in front again; C then
// cuts A there and leaves the second in front.
TEST_F(AudioManagerTest, PoolsAreMadeOnceAndReusedLeastRecentlyUsedFirst) {
  auto a = Sound("A", Channels::SFX), b = Sound("B", Channels::SFX), c = Sound("C", Channels::SFX);
  AudioManager& manager = Make({{"SFX", 2, true, {a.get(), b.get(), c.get()}}});
  ASSERT_EQ(manager.channels().size(), 1u);
  // Kept as a reference to see the new order after the plays. The two sources are remembered by
  // address below, because their positions in the pool change.
  const auto& pool = manager.channels()[0].audioObjects;
  ASSERT_EQ(pool.size(), 2u);
  AudioObject* first = pool[0].get();
  AudioObject* second = pool[1].get();
  EXPECT_EQ(first->gameObject().name(), "SFX_1");
  EXPECT_EQ(first->gameObject().transform().parent()->gameObject().name(), "SFX");
  EXPECT_EQ(manager.allAudioObjects().size(), 2u);

  manager.Play(a.get());
  manager.Play(b.get());
  manager.Play(c.get());  // more than the pool holds: the oldest is cut
  EXPECT_EQ(Played(), (std::vector<std::string>{"sounds/A", "sounds/B", "sounds/C"}));
  EXPECT_EQ(first->currentAudioData, c.get());
  EXPECT_EQ(second->currentAudioData, b.get());
  EXPECT_EQ(first->audioSource()->playedClip(), "sounds/C");
  EXPECT_TRUE(second->audioSource()->isPlaying());
  EXPECT_EQ(pool.front().get(), second) << "next in line";
}

// A size of 0 still gives one source and 5000 gives 999. The channel names here match no channel
// on purpose: "Many" becomes the Music channel because its first sound belongs there.
TEST_F(AudioManagerTest, PoolSizeIsClampedToOneAndNineHundredNinetyNine) {
  auto a = Sound("A", Channels::SFX), m = Sound("M", Channels::Music);
  AudioManager& manager = Make({{"None", 0, false, {a.get()}}, {"Many", 5000, false, {m.get()}}});
  ASSERT_EQ(manager.channels().size(), 2u);
  EXPECT_EQ(manager.channels()[0].audioObjects.size(), 1u);
  EXPECT_EQ(manager.channels()[1].audioObjects.size(), 999u);
  EXPECT_EQ(manager.channels()[1].channel, Channels::Music) << "the first sound's channel";
}

// Works through 0.8 x 0.5 x 0.5 = 0.2 for a plain Play and 0.4 x 0.5 x 0.5 = 0.1 when a volume is
// passed. The passed volume replaces the sound's own but not its ratio, and the passed pitch
// replaces 1.5 outright.
TEST_F(AudioManagerTest, VolumeAndPitchRules) {
  auto a = Sound("A", Channels::SFX);
  a->volume = 0.8f;
  a->volumeRatio = 0.5f;
  a->pitch = 1.5f;
  a->loop = true;
  AudioManager& manager = Make({{"SFX", 1, true, {a.get()}}}, 0.5f);
  manager.Play(a.get());
  const auto* play = Last(NullAudioOutput::Action::Play);
  ASSERT_NE(play, nullptr);
  EXPECT_FLOAT_EQ(play->settings.volume, 0.8f * 0.5f * 0.5f) << "own volume x ratio x global";
  EXPECT_FLOAT_EQ(play->settings.pitch, 1.5f);
  EXPECT_TRUE(play->settings.loop);
  manager.Play(a.get(), 0.4f, 0.7f);
  // Fetched again, since the second Play added a request and the earlier pointer belongs to the
  // first.
  play = Last(NullAudioOutput::Action::Play);
  EXPECT_FLOAT_EQ(play->settings.volume, 0.4f * 0.5f * 0.5f) << "asked volume x ratio x global";
  EXPECT_FLOAT_EQ(play->settings.pitch, 0.7f);

  // Clamped to 1. The playing voice is levelled from the 0.4 it was asked to play at, giving 0.2;
  // starting from the sound's own 0.8 would give 0.4.
  manager.ChangeVolume(1.5f);
  EXPECT_FLOAT_EQ(manager.globalVolume, 1.0f);
  const auto* level = Last(NullAudioOutput::Action::SetVolume);
  ASSERT_NE(level, nullptr);
  EXPECT_FLOAT_EQ(level->settings.volume, 0.4f * 0.5f * 1.0f) << "the playing voice re-levelled";
  manager.ChangeVolume(-1.0f);
  EXPECT_FLOAT_EQ(manager.globalVolume, 0.0f);
}

TEST_F(AudioManagerTest, MutePerChannelAndForAll) {
  auto fx = Sound("Fx", Channels::SFX), song = Sound("Song", Channels::Music);
  AudioManager& manager = Make({{"SFX", 2, true, {fx.get()}}, {"Music", 1, false, {song.get()}}});
  manager.Play(fx.get());
  manager.Play(song.get());
  // Indices 0 and 1 hold because the two Play calls are the first requests of this test.
  const platform::VoiceId fxVoice = output().requests()[0].voice;
  const platform::VoiceId songVoice = output().requests()[1].voice;
  manager.Mute(Channels::Music, true);
  EXPECT_TRUE(output().Voice(songVoice)->mute);
  EXPECT_FALSE(output().Voice(fxVoice)->mute);
  manager.MuteAllChannels(true);
  EXPECT_TRUE(output().Voice(fxVoice)->mute);
  // Also lifts the mute that was set on Music alone: unmuting everything does not bring back an
  // earlier choice per channel.
  manager.MuteAllChannels(false);
  EXPECT_FALSE(output().Voice(songVoice)->mute);
  // A source muted before it plays starts muted.
  manager.Mute(Channels::SFX, true);
  // The pool has two sources and the first Play used one, so this lands on the source that has not
  // played yet. It must have taken the mute while idle.
  manager.Play(fx.get());
  EXPECT_TRUE(Last(NullAudioOutput::Action::Play)->settings.mute);
}

// The two sounds sit on separate sources, so acting on one, by ID or by data, must leave the
// other's voice alone. IsPlaying is false for a paused and for a stopped voice alike; that Resume
// brings A back shows it was paused.
TEST_F(AudioManagerTest, PauseResumeAndStopActOnTheSourceHoldingTheSound) {
  auto a = Sound("A", Channels::SFX), b = Sound("B", Channels::SFX);
  AudioManager& manager = Make({{"SFX", 2, true, {a.get(), b.get()}}});
  manager.Play(a.get());
  manager.Play(b.get());
  const platform::VoiceId aVoice = output().requests()[0].voice;
  const platform::VoiceId bVoice = output().requests()[1].voice;
  manager.Pause("A");
  EXPECT_FALSE(output().IsPlaying(aVoice));
  EXPECT_TRUE(output().IsPlaying(bVoice));
  manager.Resume(a.get());
  EXPECT_TRUE(output().IsPlaying(aVoice));
  manager.Stop("B");
  EXPECT_FALSE(output().IsPlaying(bVoice));
  manager.StopAll();
  EXPECT_FALSE(output().IsPlaying(aVoice));

  // Two different failures: Stray is valid data that no source holds, while "Nope" already fails
  // when the ID is looked up, so the messages differ.
  auto stray = Sound("Stray", Channels::SFX);
  manager.Pause(stray.get());
  manager.Resume("Nope");
  EXPECT_TRUE(log.Contains(LogType::Warning,
                           "(Pause) Stray AudioData was not found or was not currently playing."));
  EXPECT_TRUE(log.Contains(LogType::Warning, "(Resume) Nope AudioData ID was not found."));
}

// The third channel field is false here, so a second Play of a sound that is still playing sends
// no request, instead of cutting and restarting it on the one source.
TEST_F(AudioManagerTest, WithoutOverrideASingleClipIsNotRestartedWhilePlaying) {
  auto a = Sound("A", Channels::SFX);
  AudioManager& manager = Make({{"SFX", 1, false, {a.get()}}});
  manager.Play(a.get());
  manager.Play(a.get());
  EXPECT_EQ(Played().size(), 1u);
  // The test ends the voice itself, as a clip reaching its end would, and that frees the sound to
  // be played again.
  output().Finish(output().requests()[0].voice);
  manager.Play(a.get());
  EXPECT_EQ(Played().size(), 2u) << "once it ended it plays again";
}

TEST_F(AudioManagerTest, LookupsThatFindNothingWarnAndPlayNothing) {
  auto a = Sound("Big Boom", Channels::SFX);
  auto spatial = Sound("Zap", Channels::SFX);
  spatial->spatialBlend = 1.0f;
  auto song = Sound("Song", Channels::Music);  // no Music channel
  EXPECT_EQ(a->ID(), "Big_Boom");
  // Of the five plays below two reach the output: "Big_Boom" by ID and Zap by data. An unknown ID,
  // a sound whose channel the manager lacks and an enum value without a sound each leave a warning
  // and no request.
  AudioManager& manager = Make({{"SFX", 2, true, {a.get(), spatial.get()}}});
  manager.Play("Big_Boom");
  manager.Play("Nope");
  manager.Play(song.get());
  manager.Play(static_cast<SFX>(999));
  manager.Play(spatial.get());
  EXPECT_EQ(Played(), (std::vector<std::string>{"sounds/Big Boom", "sounds/Zap"}));
  EXPECT_TRUE(log.Contains(LogType::Warning, "(Play) Nope AudioData ID was not found."));
  EXPECT_TRUE(log.Contains(LogType::Warning, "(Play) Song AudioData was not found."));
  EXPECT_TRUE(log.Contains(LogType::Warning,
                           "(Play) 999 AudioData was not found or is not an audio enum value."));
  // This warning does not stop the sound: Zap is among the played clips above.
  EXPECT_TRUE(log.Contains(LogType::Warning,
                           "You are currently playing a spatialized audio (Zap) without using the "
                           "method \"PlaySpatialized\""));

  // On the caller's own source, which joins the manager's controls but not its pools.
  platform::SceneObject* speaker = engine.CreateObject("Speaker");
  auto* own = speaker->AddComponent<AudioObject>();
  manager.PlaySpatialized("Zap", own);
  EXPECT_EQ(own->currentAudioData, spatial.get());
  // Two pooled sources and the speaker's own make three, while the pool keeps its two and so will
  // not hand the speaker to other sounds.
  EXPECT_EQ(manager.allAudioObjects().size(), 3u);
  EXPECT_EQ(manager.channels()[0].audioObjects.size(), 2u);
  manager.PlaySpatialized("Nope", own);
  EXPECT_TRUE(
      log.Contains(LogType::Warning, "(Play Spatialized) Nope AudioData ID was not found."));
}

// No manager takes part: the object alone notices that it has no sound, logs an error containing
// the object's name and sends nothing to the output.
TEST_F(AudioManagerTest, ASourceWithoutASoundRefusesToPlay) {
  platform::SceneObject* speaker = engine.CreateObject("Speaker");
  auto* own = speaker->AddComponent<AudioObject>();
  ASSERT_NE(own->audioSource(), nullptr) << "the audio source is added with it";
  own->Play();
  EXPECT_TRUE(log.Contains(LogType::Error, "Speaker"));
  EXPECT_TRUE(Played().empty());
}

// ----- Clip choice of a set ------------------------------------------------------------------

TEST(AudioDataTest, EachShuffleModeOverAFewPlays) {
  // A fixed seed makes the draws below repeat from run to run. The source stands before the set,
  // which is given its address, so it outlives the set.
  VantoraTools::Core::Extensions::MersenneRandomSource random(7);
  AudioData set;
  set.multi = true;
  set.audioClips = {"a", "b", "c"};
  set.SetRandomSource(&random);
  std::vector<std::string> inOrder;
  // Seven draws from three clips wrap round twice and end on "a", which leaves "b" next in line.
  for (int i = 0; i < 7; ++i) inOrder.push_back(set.GetAudioClipInOrder());
  EXPECT_EQ(inOrder, (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a"}));

  std::set<std::string> drawn;
  // With even draws, 60 plays would miss one of three clips less than once in ten billion runs,
  // and the fixed seed keeps the outcome the same.
  for (int i = 0; i < 60; ++i) drawn.insert(set.GetRandomAudioClip());
  EXPECT_EQ(drawn, (std::set<std::string>{"a", "b", "c"}));

  std::string previous;
  drawn.clear();
  for (int i = 0; i < 60; ++i) {
    const std::string clip = set.GetRandomAudioClipWithoutRepetition();
    EXPECT_NE(clip, previous) << "play " << i;
    // The clip just drawn is held back and the one before it returns, so two of three remain after
    // each play. On the first play `previous` is still empty and the check above passes trivially.
    EXPECT_EQ(set._availableAudioClips.size(), 2u) << "every other clip stays available";
    drawn.insert(clip);
    previous = clip;
  }
  EXPECT_EQ(drawn.size(), 3u);

  // The same seed gives the same draws.
  VantoraTools::Core::Extensions::MersenneRandomSource again(7), other(7);
  // Two sets with a source each, both seeded with 7. One shared source would deal its draws out in
  // turn, and the sets could differ.
  AudioData x, y;
  x.audioClips = y.audioClips = {"a", "b", "c", "d"};
  x.SetRandomSource(&again);
  y.SetRandomSource(&other);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(x.GetRandomAudioClipWithoutRepetition(), y.GetRandomAudioClipWithoutRepetition());

  // Enabling starts the set afresh. The ordered draws stopped before "b" and one clip was held
  // back, so without the reset the order would go on with "b" and two clips would be available.
  set.OnEnable();
  EXPECT_EQ(set._currentAudioClipIndex, 0);
  EXPECT_EQ(set._availableAudioClips.size(), 3u);
  EXPECT_EQ(set.GetAudioClipInOrder(), "a");
}

// Holding back the last clip would leave a set of one with nothing to draw, so it repeats. A set
// without clips answers with an empty string in the three ways of choosing.
TEST(AudioDataTest, SetsOfOneClipOrNone) {
  AudioData one;
  one.audioClips = {"only"};
  EXPECT_EQ(one.GetRandomAudioClipWithoutRepetition(), "only");
  EXPECT_EQ(one.GetRandomAudioClipWithoutRepetition(), "only") << "nothing else to draw";
  AudioData none;
  EXPECT_EQ(none.GetAudioClipInOrder(), "");
  EXPECT_EQ(none.GetRandomAudioClip(), "");
  EXPECT_EQ(none.GetRandomAudioClipWithoutRepetition(), "");
}

// ----- Generated enumerations ----------------------------------------------------------------

TEST(AudioEnumsTest, ListTheAuthoredSoundsByChannel) {
  // The files under assets/audio are the reference, so adding, renaming or removing a sound, or
  // moving it between SFX and Music, fails here until the enumerations follow.
  std::set<std::string> sfx, music;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(THRONG_SOURCE_DIR) / "assets/audio")) {
    if (entry.path().extension() != ".json") continue;
    // A sound that names no channel counts as SFX, and so does one with a channel other than
    // "Music".
    const platform::Json sound = platform::ReadJsonFile(entry.path());
    std::string id = entry.path().stem().string();
    // An enumerator cannot contain spaces, so a file called "Big Boom.json" is expected as
    // Big_Boom.
    std::replace(id.begin(), id.end(), ' ', '_');
    (sound["fields"].value("channel", "SFX") == "Music" ? music : sfx).insert(id);
  }
  const auto names = [](const platform::EnumInfo* info) {
    // An enumeration that was not registered gives an empty set, so the comparison reports it and
    // no null pointer is followed.
    return info ? std::set<std::string>(info->names.begin(), info->names.end())
                : std::set<std::string>();
  };
  EXPECT_EQ(names(platform::TypeRegistry::Global().EnumOf<SFX>()), sfx);
  EXPECT_EQ(names(platform::TypeRegistry::Global().EnumOf<Music>()), music);
  // Guards against empty sets on both sides, which the two comparisons above would accept.
  EXPECT_TRUE(sfx.count("Laser") && sfx.count("PowerUp"));
  EXPECT_TRUE(music.count("Music_1") && music.count("Music_2"));
  EXPECT_EQ(static_cast<int>(Music::Music_1), 0);
}

}  // namespace
