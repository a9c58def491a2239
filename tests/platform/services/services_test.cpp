// The local stand-ins of the outside services: logged haptics, recorded audio, and analytics
// events as JSON lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/base/clock.h"
#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/services/analytics_sink.h"
#include "platform/services/audio_output.h"
#include "platform/services/haptics.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Calls the local haptics, audio and analytics implementations and reads back what they recorded:
// log lines and counters, voice states with the list of requests, and events from a file or from
// memory. SendAll gives the file sink and the memory sink the same events, so both are checked
// against one sequence. The file tests work in folders under the temporary directory, which they
// clear before use and remove at the end.
TEST(ServicesTest, LoggedHapticsLogsAndCountsEachPlay) {
  LogCapture capture;
  LoggedHaptics haptics;
  // The plays go through the base class, as game code would send them, while the counters are read
  // from the concrete object.
  Haptics& facility = haptics;
  facility.Play(HapticPattern::LightImpact);
  facility.Play(HapticPattern::MediumImpact);
  facility.Play(HapticPattern::LightImpact);
  EXPECT_EQ(haptics.Count(HapticPattern::LightImpact), 2);
  EXPECT_EQ(haptics.Count(HapticPattern::MediumImpact), 1);
  EXPECT_EQ(haptics.total(), 3);
  ASSERT_EQ(capture.lines().size(), 3u);
  EXPECT_EQ(capture.lines()[0].message, "[Haptics] LightImpact");
  EXPECT_EQ(capture.lines()[1].message, "[Haptics] MediumImpact");
  EXPECT_EQ(capture.lines()[1].type, LogType::Log);
}

TEST(ServicesTest, NullAudioOutputTracksVoices) {
  NullAudioOutput audio;
  const VoiceId music = audio.Play({"Music_1", 0.5f, 1.0f, /*loop=*/true});
  const VoiceId laser = audio.Play({"Laser", 1.0f, 1.2f});
  // A started voice has a non-zero id, and two voices alive together have different ones.
  EXPECT_NE(music, 0u);
  EXPECT_NE(music, laser);
  EXPECT_TRUE(audio.IsPlaying(music));

  audio.Pause(music);
  // A paused voice does not count as playing but still exists, so Resume and the later volume and
  // mute requests can reach it.
  EXPECT_FALSE(audio.IsPlaying(music));
  audio.Resume(music);
  audio.SetVolume(music, 0.25f);
  audio.SetMute(music, true);
  ASSERT_NE(audio.Voice(music), nullptr);
  EXPECT_EQ(audio.Voice(music)->volume, 0.25f);
  EXPECT_TRUE(audio.Voice(music)->mute);

  audio.Finish(music);  // looping: keeps playing
  audio.Finish(laser);
  EXPECT_TRUE(audio.IsPlaying(music));
  EXPECT_FALSE(audio.IsPlaying(laser));
  audio.Stop(music);
  EXPECT_FALSE(audio.IsPlaying(music));
  // Stop removes the voice itself, so the lookup gives null, not a silent entry.
  EXPECT_EQ(audio.Voice(music), nullptr);
  audio.SetVolume(music, 1.0f);  // a finished voice ignores requests
  EXPECT_FALSE(audio.IsPlaying(music));

  using A = NullAudioOutput::Action;
  std::vector<A> actions;
  for (const auto& r : audio.requests()) actions.push_back(r.action);
  // The list records requests, not effects: the last SetVolume is there although its voice was
  // gone. Finish is absent, since it plays the part of the clip reaching its end.
  EXPECT_EQ(actions, (std::vector<A>{A::Play, A::Play, A::Pause, A::Resume, A::SetVolume,
                                     A::SetMute, A::Stop, A::SetVolume}));
  EXPECT_EQ(audio.requests()[1].settings.clip, "Laser");
  EXPECT_EQ(audio.requests()[1].settings.pitch, 1.2f);
}

// Every way of sending an event, as the file sink writes it.
void SendAll(AnalyticsSink& sink) {
  // The order matters to both tests that use this: one compares whole lines in sequence and the
  // other picks events by index, so a new event belongs at the end.
  sink.DesignEvent("AppLaunch", 3.0f);
  sink.DesignEvent("Time:Level_0004", 37.5f);
  // Without a value the event keeps an empty optional, and its line has no "value" field, which
  // differs from sending 0.
  sink.DesignEvent("Reset:Level_0004");
  sink.DesignEvent("Small", 0.1f);
  sink.ProgressionEvent(ProgressionStatus::Start, "Level_0000");
  sink.ProgressionEvent(ProgressionStatus::Complete, "Level_0004", "Part_0002");
  sink.ProgressionEvent(ProgressionStatus::Fail, "a", "b", "c");
  sink.ProgressionEventWithScore(ProgressionStatus::Fail, "Level_0001", 12);
  sink.AdEvent(AdAction::Show, AdType::Interstitial, "default", "default");
  sink.DesignEvent("Quote \"and\" \\ slash");
}

TEST(ServicesTest, FileAnalyticsSinkAppendsOneJsonLinePerEvent) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const fs::path folder =
      fs::path(testing::TempDir()) / ("services_test_" + std::to_string(::getpid()));
  // The sink appends, so lines left from an earlier run would shift the comparison.
  fs::remove_all(folder);
  // The data folder does not exist at this point; the sink has to create it.
  const fs::path file = folder / "data" / "analytics.jsonl";

  Clock clock;
  // A fixed source makes the timestamps exact: 1714564800 seconds after the epoch is noon UTC on 1
  // May 2024.
  clock.SetWallClockSource([] { return std::chrono::system_clock::time_point(1714564800s); });
  {
    FileAnalyticsSink first(file, clock);
    first.DesignEvent("FirstAppLaunch");
  }
  // The jump of 1.5 s moves the later events to 12:00:01.500, which tells the second sink's lines
  // from the first one's.
  clock.JumpWall(1.5);
  FileAnalyticsSink sink(file, clock);  // a later run appends to the same file
  SendAll(sink);

  // The time is the last field, so these tails also close the JSON object.
  const std::string t0 = R"("time":"2024-05-01T12:00:00.000Z"})";
  const std::string t1 = R"("time":"2024-05-01T12:00:01.500Z"})";
  const std::vector<std::string> expected = {
      R"({"kind":"design","name":"FirstAppLaunch",)" + t0,
      R"({"kind":"design","name":"AppLaunch","value":3.0,)" + t1,
      R"({"kind":"design","name":"Time:Level_0004","value":37.5,)" + t1,
      R"({"kind":"design","name":"Reset:Level_0004",)" + t1,
      R"({"kind":"design","name":"Small","value":0.1,)" + t1,
      R"({"kind":"progression","status":"Start","names":["Level_0000"],)" + t1,
      R"({"kind":"progression","status":"Complete","names":["Level_0004","Part_0002"],)" + t1,
      R"({"kind":"progression","status":"Fail","names":["a","b","c"],)" + t1,
      R"({"kind":"progression","status":"Fail","names":["Level_0001"],"score":12,)" + t1,
      R"({"kind":"ad","action":"Show","adType":"Interstitial","sdk":"default","placement":"default",)" +
          t1,
      R"({"kind":"design","name":"Quote \"and\" \\ slash",)" + t1,
  };
  // The second sink is still alive here, so its lines must reach the file without waiting for its
  // destructor.
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, expected);
  // Every line is valid JSON and the value reads back as the float that was sent.
  for (const std::string& line : lines) EXPECT_NO_THROW(ParseJson(line, "analytics.jsonl"));
  // Index 4 is "Small", as the first sink's line shifts the others by one. The float 0.1f widened
  // to double is about 0.100000001, yet the file holds the short form 0.1, which must read back as
  // the same float.
  EXPECT_EQ(ReadFloat(ParseJson(lines[4], "l")["value"], "value"), 0.1f);
  fs::remove_all(folder);
}

TEST(ServicesTest, FileAnalyticsSinkWarnsOnceWhenItCannotWrite) {
  const fs::path folder =
      fs::path(testing::TempDir()) / ("services_block_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "analytics.jsonl");  // a folder where the file belongs
  LogCapture capture;
  FileAnalyticsSink sink(folder / "analytics.jsonl");
  sink.DesignEvent("a");
  sink.DesignEvent("b");
  // Both events are lost, but the second adds no warning, so a blocked file cannot flood the log.
  EXPECT_EQ(capture.Count(LogType::Warning), 1);
  EXPECT_TRUE(capture.Contains(LogType::Warning, "[Analytics] Event dropped"));
  fs::remove_all(folder);
}

TEST(ServicesTest, MemorySinkKeepsEventsInOrder) {
  MemoryAnalyticsSink memory;
  SendAll(memory);
  const auto& events = memory.events();
  ASSERT_EQ(events.size(), 10u);
  EXPECT_EQ(events[0].kind, AnalyticsEvent::Kind::Design);
  EXPECT_EQ(events[0].value, 3.0f);
  EXPECT_FALSE(events[2].value.has_value());
  EXPECT_EQ(events[5].names, (std::vector<std::string>{"Level_0004", "Part_0002"}));
  // Comparing the number pins the enum's value: Complete must stay 2, and reordering the
  // enumerators would fail here. The ad type below is pinned to 4 in the same way.
  EXPECT_EQ(static_cast<int>(events[5].status), 2);
  EXPECT_EQ(events[7].score, 12);
  EXPECT_EQ(events[8].kind, AnalyticsEvent::Kind::Ad);
  EXPECT_EQ(static_cast<int>(events[8].adType), 4);
}

}  // namespace
}  // namespace platform
