// The built-in player plays every authored level in one run of the shipped main scene, as the
// headless program does (frames of 1/60 s), under the counting allocator, in the best player's run
// (which wins every level) and the worst one's (which loses every level at a block). Once a level
// has been in play for a second, no frame allocates: neither the steady ones (walking and
// steering, the crowd's periodic effects, holding at a block between two hits, the display, the
// banner's retries) nor those with an event (a gate taken, an idle character joining, a follower
// spent on a block, a loss gate's camera shake, the advert banner appearing), which hand out
// spare followers and pooled effects. Both kinds are counted and printed with every level's
// figures. The frame that ends a level and the screens between levels are not counted.
//
// THRONG_TRACE_ALLOCATIONS=1 prints the call stack of every allocation of a counted frame on
// standard error, as `game_tests(+offset)` lines; `addr2line -Cfpie build/release/game_tests`
// names the offsets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/crowd/player_controller.h"
#include "game/flow/game_manager.h"
#include "game/game_scene.h"
#include "game/track/custom_level.h"
#include "game/track/portal.h"
#include "monetisation/advertisement/advertisement.h"
#include "platform/base/clock.h"
#include "platform/physics/collider.h"
#include "platform/services/audio_output.h"
#include "platform/services/haptics.h"
#include "platform/support/allocation_counter.h"

namespace game_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The first second of play may allocate.
constexpr float kWarmUp = 1.0f;

// A phone's vibrator: a call to the device, nothing kept (the tests' default logs every pulse).
class DeviceHaptics final : public platform::Haptics {
 public:
  void Play(platform::HapticPattern) override {}
};

// A phone's sound device: voices are handed to it and nothing is kept (the tests' default output
// records every request).
class DeviceAudio final : public platform::AudioOutput {
 public:
  platform::VoiceId Play(const platform::VoiceSettings&) override { return next_++; }
  void Stop(platform::VoiceId) override {}
  void Pause(platform::VoiceId) override {}
  void Resume(platform::VoiceId) override {}
  void SetVolume(platform::VoiceId, float) override {}
  void SetMute(platform::VoiceId, bool) override {}
  bool IsPlaying(platform::VoiceId) const override { return false; }

 private:
  platform::VoiceId next_ = 1;
};

// One kind of counted frame: how many, how many allocated, and the frame of play (from its
// start) that allocated most.
struct FrameTally {
  int frames = 0;
  int allocating = 0;
  uint64_t allocations = 0;
  int worstFrame = -1;
  uint64_t worstCount = 0;

  void Count(uint64_t made, int frame) {
    ++frames;
    allocations += made;
    if (made > 0) ++allocating;
    if (made > worstCount) {
      worstCount = made;
      worstFrame = frame;
    }
  }
};

// The counted frames of one level (those after its first second of play): steady ones, and those
// with an event (the crowd's size changed, a gate was taken or the banner appeared).
struct LevelAllocations {
  std::string levelId;
  int frames = 0;  // counted frames
  FrameTally steady;
  FrameTally change;
  uint64_t firstSecond = 0;  // allocations of the first second of play
};

class PlayAllocationsTest : public GameTest, public ::testing::WithParamInterface<AutoplayMode> {
 protected:
  // Every authored level, one after the other in one run; the figures of each level played.
  std::vector<LevelAllocations> PlayAll(AutoplayMode pMode) {
    Restart();
    engine->SetHaptics(std::make_unique<DeviceHaptics>());
    engine->SetAudio(std::make_unique<DeviceAudio>());
    Autoplay player(*engine, pMode, -1, -1, [](const std::string&) {});
    EXPECT_NE(engine->scenes().LoadScene("Main"), nullptr);
    std::vector<LevelAllocations> levels;
    LevelAllocations* level = nullptr;
    float playStart = 0;
    int playFrame = 0;
    const int limit = static_cast<int>(300.0f / kFrame) * 20;
    // THRONG_TRACE_ALLOCATIONS=1: the call stacks of every counted frame that allocates, on
    // standard error.
    const bool trace = std::getenv("THRONG_TRACE_ALLOCATIONS") != nullptr;
    for (int frame = 0; frame < limit && !player.Finished(); ++frame) {
      const bool playingBefore = Playing();
      const int sizeBefore = CrowdSize();
      const bool bannerBefore = BannerShown();
      const int gatesBefore = OpenGates();
      // The built-in player stands for the finger; only the frame itself is counted.
      player.BeforeFrame(kFrame);
      if (trace) {
        platform::testing::ClearAllocationTraces();
        platform::testing::TraceAllocations(true);
      }
      const uint64_t before = platform::testing::AllocationCount();
      engine->Step(kFrame);
      const uint64_t made = platform::testing::AllocationCount() - before;
      if (trace) platform::testing::TraceAllocations(false);
      if (!Playing()) {
        level = nullptr;
        continue;
      }
      if (!playingBefore || !level) {  // the frame that starts play
        level = &levels.emplace_back();
        level->levelId = ActiveLevelId();
        playStart = engine->clock().time();
        playFrame = 0;
        continue;
      }
      ++playFrame;
      if (engine->clock().time() - playStart <= kWarmUp) {
        level->firstSecond += made;
        continue;
      }
      ++level->frames;
      if (trace && made > 0) {
        const std::string heading = level->levelId + ", frame " + std::to_string(playFrame);
        platform::testing::PrintAllocationTraces(heading.c_str());
      }
      if (CrowdSize() == sizeBefore && OpenGates() == gatesBefore &&
          BannerShown() == bannerBefore) {
        level->steady.Count(made, playFrame);
      } else {
        level->change.Count(made, playFrame);
      }
    }
    EXPECT_TRUE(player.Finished()) << player.failure();
    EXPECT_EQ(player.ExitStatus(), 0) << player.failure();
    return levels;
  }

  bool Playing() {
    const GameManager* game = GameManager::instance();
    return game && game->state == GameState::InGame;
  }
  // Gates of the loaded level that can still be taken (a loss gate taken by a crowd of one leaves
  // its size as it is, and shakes the camera).
  int OpenGates() {
    const GameManager* game = GameManager::instance();
    const CustomLevel* level = game ? game->loadedLevel() : nullptr;
    int open = 0;
    if (level)
      for (const Portal* gate : level->gameObject().GetComponentsInChildren<Portal>())
        if (const platform::Collider* trigger = gate->trigger(); trigger && trigger->enabled())
          ++open;
    return open;
  }
  // The advert banner at the bottom: the screens make room for it when it shows.
  bool BannerShown() {
    const auto* ads = engine->FindObjectOfType<VantoraTools::OrlumManager::Advertisement>();
    return ads && ads->IsBannerDisplayed();
  }
  int CrowdSize() {
    const PlayerController* crowd = PlayerController::instance();
    return crowd ? crowd->followerCount() : -1;
  }
};

TEST_P(PlayAllocationsTest, FramesOfPlayAllocateNothingOnceALevelIsUnderWay) {
  const std::vector<LevelAllocations> levels = PlayAll(GetParam());
  ASSERT_FALSE(levels.empty());
  std::printf("%-9s %6s | %-22s | %-27s | %s\n", "", "", "steady frames",
              "gate, joining, block, banner", "first");
  std::printf("%-9s %6s | %6s %6s %8s | %6s %6s %8s %5s | %s\n", "level", "frames", "frames",
              "alloc.", "allocs", "frames", "alloc.", "allocs", "/fr.", "second");
  for (const LevelAllocations& l : levels)
    std::printf("%-9s %6d | %6d %6d %8llu | %6d %6d %8llu %5.1f | %llu\n", l.levelId.c_str(),
                l.frames, l.steady.frames, l.steady.allocating,
                static_cast<unsigned long long>(l.steady.allocations), l.change.frames,
                l.change.allocating, static_cast<unsigned long long>(l.change.allocations),
                l.change.frames ? static_cast<double>(l.change.allocations) / l.change.frames : 0.0,
                static_cast<unsigned long long>(l.firstSecond));
  for (const LevelAllocations& l : levels) {
    EXPECT_GT(l.steady.frames, 0) << l.levelId;
    EXPECT_EQ(l.steady.allocating, 0)
        << l.levelId << ": " << l.steady.allocations << " allocations in " << l.steady.allocating
        << " steady frames; the most, " << l.steady.worstCount << ", in frame "
        << l.steady.worstFrame << " of play";
    EXPECT_EQ(l.change.allocating, 0)
        << l.levelId << ": " << l.change.allocations << " allocations in " << l.change.allocating
        << " frames with an event; the most, " << l.change.worstCount << ", in frame "
        << l.change.worstFrame << " of play";
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayAllocationsTest,
                         ::testing::Values(AutoplayMode::Best, AutoplayMode::Worst),
                         [](const auto& pInfo) {
                           return pInfo.param == AutoplayMode::Best ? "Best" : "Worst";
                         });

}  // namespace
}  // namespace game_test
