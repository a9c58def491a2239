// Camera shakes: amplitude over time for timed, looping and stopped shakes, the envelopes, the
// noise kinds, and the manager's composition of running shakes into the camera's view matrix.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "camera_manager_fixture.h"
#include "toolkit/camera_manager/shake.h"

namespace camera_manager_test {
namespace {

using Smooth = CM::Shake::SmoothTypes;
using Noise = CM::Shake::NoiseTypes;

// The x translation of a Sin shake with speed 1e-4 whose x seed puts the noise at its crest
// (sin of about pi/2 for the few seconds a test runs), so it reads the amplitude itself.
class ShakeTest : public CameraManagerTest {
 protected:
  // Starts a shake through the manager, then replaces its x seed to make the noise predictable. A
  // looping shake is started by leaving the duration out, so `duration` is ignored when `loop` is
  // true.
  CM::Shake* Play(Smooth smooth, bool loop, float duration, glm::vec3 move = {2, 0, 0},
                  glm::vec3 rotate = {0, 0, 0}) {
    CM::Shake* s = loop ? manager->ShakePlay(smooth, Noise::Sin, move, rotate, 1e-4f)
                        : manager->ShakePlay(smooth, Noise::Sin, move, rotate, 1e-4f, duration);
    // The noise is sin((seed + time) * speed). Taking the clock off the seed makes the sum
    // 15707.964 now, and times 1e-4 that is 1.5707964, the crest of the sine.
    s->seed.x = 15707.964f - engine.clock().time();
    return s;
  }
  // glm matrices are indexed by column first, so [3][0] is the x translation. With the default
  // move it runs from 0 to 2.
  static float Amplitude(const CM::Shake& s) { return s.ComputeMatrix()[3][0]; }
  // Steps until the game clock reads `seconds` after `from`.
  void StepTo(float from, float seconds) {
    while (engine.clock().time() < from + seconds - 1e-6f) Step();
  }
  // The list is static, so shakes left running would still be in it for the next test.
  void TearDown() override { CM::CameraManager::shakes().clear(); }
};

// A looping shake has no end to ease out towards, so starting it drops that part of the envelope:
// EaseInOut becomes EaseIn and EaseOut becomes Constant. Timed shakes keep theirs.
TEST_F(ShakeTest, StartingACopyDrawsSeedsAndTurnsLoopingEnvelopes) {
  struct Case {
    Smooth authored;
    bool loop;
    Smooth running;
  };
  const Case cases[] = {
      {Smooth::EaseInOut, true, Smooth::EaseIn},     {Smooth::EaseOut, true, Smooth::Constant},
      {Smooth::Constant, true, Smooth::Constant},    {Smooth::EaseIn, true, Smooth::EaseIn},
      {Smooth::EaseInOut, false, Smooth::EaseInOut}, {Smooth::EaseOut, false, Smooth::EaseOut}};
  // Moves the clock on first, so that a start time left at the clock's initial value would be
  // noticed.
  Step(3);
  for (const Case& c : cases) {
    auto authored = c.loop ? CM::Shake::Create(c.authored, Noise::Perlin, {1, 1, 1}, {}, 2)
                           : CM::Shake::Create(c.authored, Noise::Perlin, {1, 1, 1}, {}, 2, 3);
    CM::Shake* running = authored->Play();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running, authored.get()) << "a copy runs";
    EXPECT_EQ(running->smooth, c.running);
    EXPECT_EQ(authored->smooth, c.authored) << "the template is untouched";
    // A looping shake gets a duration of 1 s, which is the time its ease-in takes.
    EXPECT_FLOAT_EQ(running->duration, c.loop ? 1.0f : 3.0f);
    EXPECT_FLOAT_EQ(running->startTime, engine.clock().time());
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(running->seed[axis], 0.0f);
      EXPECT_LE(running->seed[axis], CM::Shake::SEED_RANGE);
    }
  }
  EXPECT_EQ(CM::CameraManager::shakes().size(), std::size(cases));
  EXPECT_NE(CM::CameraManager::shakes()[0]->seed, CM::CameraManager::shakes()[1]->seed);
}

struct AmplitudeCase {
  const char* name;
  Smooth smooth;
  bool loop;
  // Passed as 0 in the looping cases, where Play ignores it; their expected values use the 1 s
  // that a looping shake is given.
  float duration;
  // Expected amplitude (of 2) at the given seconds after the start.
  std::vector<std::pair<float, float>> samples;
};

class ShakeAmplitudeTest : public ShakeTest, public ::testing::WithParamInterface<AmplitudeCase> {};

// p(t) = sin(t / duration * pi / 2) for the envelope.
float P(float t, float duration) {
  // The progress is clamped at 1, so the curve stays at its top after the duration. P(1, 3) is
  // sin(pi / 6) = 0.5, and P(1, 2) is sin(pi / 4), about 0.707.
  return std::sin(std::min(t / duration, 1.0f) * 1.5707964f);
}

// Compares the amplitude with the samples in time order, then checks the lifetime: a looping shake
// is still there after 40 s, while a timed one goes on exactly the frame that reaches its
// duration.
TEST_P(ShakeAmplitudeTest, OverTime) {
  const AmplitudeCase c = GetParam();
  Step();
  const float start = engine.clock().time();
  CM::Shake* s = Play(c.smooth, c.loop, c.duration);
  // The handle turns false once the shake is destroyed, which the raw pointer cannot show. It is
  // therefore tested before the pointer is used.
  platform::Handle<CM::Shake> handle(s);
  for (auto [at, expected] : c.samples) {
    StepTo(start, at);
    ASSERT_TRUE(handle) << "still running at " << at;
    EXPECT_NEAR(Amplitude(*s), expected, 1e-4f) << c.name << " at " << at;
  }
  if (c.loop) {
    StepTo(start, 40);
    EXPECT_TRUE(handle) << "a looping shake runs until stopped";
    // After 40 s the sine has moved 0.004 radians past its crest, which lowers the amplitude by
    // about 0.000016, well inside the tolerance.
    EXPECT_NEAR(Amplitude(*s), 2, 1e-4f);
    return;
  }
  StepTo(start, c.duration - kFrame);
  EXPECT_TRUE(handle);
  Step();
  EXPECT_FALSE(handle) << "removed and destroyed on the frame it ends";
}

// The timed EaseInOut samples follow p while it rises to 0.5 and 1 - p afterwards. Over 3 s that
// gives about 0.52 at 0.5 s, the peak of 1 at 1 s and about 0.07 at 2.5 s. The names become part
// of the test names, so they must be plain identifiers.
INSTANTIATE_TEST_SUITE_P(
    Envelopes, ShakeAmplitudeTest,
    ::testing::Values(
        AmplitudeCase{"TimedConstant", Smooth::Constant, false, 2, {{0.5f, 2}, {1.875f, 2}}},
        AmplitudeCase{"TimedEaseOut",
                      Smooth::EaseOut,
                      false,
                      2,
                      {{0, 2}, {1, 2 * (1 - P(1, 2))}, {1.875f, 2 * (1 - P(1.875f, 2))}}},
        AmplitudeCase{"TimedEaseIn", Smooth::EaseIn, false, 2, {{1, 2 * P(1, 2)}}},
        // Half of the extents where the eased progress reaches 0.5: t = duration / 3.
        AmplitudeCase{"TimedEaseInOutPeaksAtHalf",
                      Smooth::EaseInOut,
                      false,
                      3,
                      {{0.5f, 2 * P(0.5f, 3)}, {1, 1}, {2.5f, 2 * (1 - P(2.5f, 3))}}},
        AmplitudeCase{"LoopingEaseOutIsFullFromTheStart",
                      Smooth::EaseOut,
                      true,
                      0,
                      {{0, 2}, {0.5f, 2}, {30, 2}}},
        AmplitudeCase{"LoopingEaseInOutRisesAndStays",
                      Smooth::EaseInOut,
                      true,
                      0,
                      {{0.5f, 2 * P(0.5f, 1)}, {1, 2}, {12, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Stop turns a looping shake into a one-second ease-out, while Stop(true) drops the amplitude to 0
// immediately. Even then the object stays until the next frame, which is why its amplitude can
// still be read after the call.
TEST_F(ShakeTest, StopFadesALoopingShakeOverOneSecondOrEndsItAtOnce) {
  Step();
  CM::Shake* fading = Play(Smooth::EaseOut, true, 0);
  CM::Shake* ending = Play(Smooth::Constant, true, 0);
  platform::Handle<CM::Shake> fadingHandle(fading), endingHandle(ending);
  Step(8);
  const float stopped = engine.clock().time();
  fading->Stop();
  ending->Stop(true);
  EXPECT_NEAR(Amplitude(*fading), 2, 1e-5f) << "fades from full strength";
  EXPECT_FLOAT_EQ(Amplitude(*ending), 0);
  Step();
  EXPECT_FALSE(endingHandle) << "gone at the next frame";
  StepTo(stopped, 0.5f);
  // Halfway through the fade this is 2 * (1 - sin(pi / 4)), about 0.59.
  EXPECT_NEAR(Amplitude(*fading), 2 * (1 - P(0.5f, 1)), 1e-4f);
  StepTo(stopped, 0.875f);
  ASSERT_TRUE(fadingHandle);
  Step();
  EXPECT_FALSE(fadingHandle) << "one second of game time after the stop";
}

// The 0.8 s shake would end sooner than a one-second fade, so Stop changes nothing on it. The 3 s
// one is restarted as a timed EaseOut of 1 s, with its start time moved to the moment of the stop.
TEST_F(ShakeTest, StopLeavesAShortShakeAloneAndRestartsALongOneAsAFade) {
  Step();
  CM::Shake* shortOne = Play(Smooth::Constant, false, 0.8f);
  CM::Shake* longOne = Play(Smooth::EaseIn, false, 3);
  Step(4);
  const float stopped = engine.clock().time();
  shortOne->Stop();
  longOne->Stop();
  EXPECT_EQ(shortOne->smooth, Smooth::Constant);
  EXPECT_FLOAT_EQ(shortOne->duration, 0.8f);
  EXPECT_FALSE(longOne->loop);
  EXPECT_EQ(longOne->smooth, Smooth::EaseOut);
  EXPECT_FLOAT_EQ(longOne->duration, 1);
  EXPECT_FLOAT_EQ(longOne->startTime, stopped);
  // The fade does not continue from the current strength: 0.5 s into its 3 s ease-in the shake was
  // at about 0.52, and Stop lifts it to 2.
  EXPECT_NEAR(Amplitude(*longOne), 2, 1e-5f) << "the fade starts at full strength";
}

TEST_F(ShakeTest, TheGameClockDrivesShakes) {
  Step();
  CM::Shake* s = Play(Smooth::EaseOut, false, 1);
  platform::Handle<CM::Shake> handle(s);
  Step(2);
  const float before = Amplitude(*s);
  engine.clock().timeScale = 0;
  // These frames would outlast the 1 s shake if they counted; with the time scale at 0 neither
  // envelope nor noise advances.
  Step(40);
  EXPECT_FLOAT_EQ(Amplitude(*s), before) << "frozen while the time scale is 0";
  engine.clock().timeScale = 1;
  Step(8);
  EXPECT_FALSE(handle);
}

// No duration is passed, so all three shakes loop and survive the 200 frames. Their seeds are the
// random ones, so the test checks bounds and the noise formula instead of fixed values.
TEST_F(ShakeTest, NoiseKindsStayWithinTheirExtentsAndAZeroMoveOnlyRotates) {
  Step();
  CM::Shake* perlin =
      manager->ShakePlay(Smooth::Constant, Noise::Perlin, {0.5f, 1, 2}, {0, 0, 0}, 7);
  CM::Shake* sine = manager->ShakePlay(Smooth::Constant, Noise::Sin, {0.5f, 1, 2}, {0, 0, 0}, 7);
  CM::Shake* turn = manager->ShakePlay(Smooth::Constant, Noise::Sin, {0, 0, 0}, {0, 0, 10}, 7);
  glm::vec3 largest(0);
  for (int i = 0; i < 200; ++i) {
    Step();
    for (CM::Shake* s : {perlin, sine}) {
      const glm::vec3 t(s->ComputeMatrix()[3]);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(std::abs(t[axis]), glm::vec3(0.5f, 1, 2)[axis] + 1e-5f);
        if (s == perlin) largest[axis] = std::max(largest[axis], std::abs(t[axis]));
      }
    }
    const glm::mat4 m = turn->ComputeMatrix();
    EXPECT_EQ(glm::vec3(m[3]), glm::vec3(0)) << "no translation";
    const float expectedZ = 10 * std::sin((turn->seed.z + engine.clock().time()) * 7);
    // The first column is the rotated x axis, (cos, sin) for a pure roll, so atan2 recovers the z
    // angle.
    const float angle = glm::degrees(std::atan2(m[0][1], m[0][0]));
    EXPECT_NEAR(angle, expectedZ, 1e-2f) << "rolls by the noise";
  }
  // Without this, noise stuck at zero would pass the bounds checks above.
  EXPECT_GT(largest.z, 0.5f) << "Perlin noise moves";
}

// A duration of 0 is warned about but still returns a shake, one that is already done. It leaves
// the list on the next frame without the view being overridden, so IsDone has to be read before
// that step. A null shake logs an error and returns null.
TEST_F(ShakeTest, AShakeThatDoesNotLoopNeedsADuration) {
  Step();
  CM::Shake* s = manager->ShakePlay(Smooth::EaseOut, Noise::Perlin, {1, 1, 1}, {5, 5, 5}, 3, 0);
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "needs a duration above 0"));
  EXPECT_TRUE(s->IsDone());
  Step();
  EXPECT_TRUE(CM::CameraManager::shakes().empty());
  EXPECT_FALSE(camera->hasViewOverride());
  EXPECT_EQ(manager->ShakePlay(nullptr), nullptr);
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "ShakePlay needs a shake"));
}

TEST_F(ShakeTest, ViewMatrixWithOneAndTwoShakesAndOnTheFrameTheLastEnds) {
  camera->transform().SetPosition({1, 2, 3});
  camera->transform().SetEulerAngles({10, 20, 0});
  const glm::mat4 normal = camera->worldToCameraMatrix();
  // The view looks down negative z while the transform's forward is positive z, so z is mirrored
  // between the two spaces.
  const glm::mat4 flip = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
  const glm::mat4 worldToLocal = camera->transform().worldToLocalMatrix();
  auto near = [](const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        if (std::abs(a[c][r] - b[c][r]) > 1e-4f) return false;
    return true;
  };
  Step();
  EXPECT_FALSE(camera->hasViewOverride()) << "no shake: the camera computes its view";
  // Asserted because the later expectations build on this product.
  ASSERT_TRUE(near(flip * worldToLocal, normal)) << "the composition's base is the normal view";

  CM::Shake* looping =
      manager->ShakePlay(Smooth::Constant, Noise::Perlin, {0.3f, 0.2f, 0.1f}, {2, 3, 4}, 5);
  Step();
  ASSERT_TRUE(camera->hasViewOverride());
  // ComputeMatrix depends on the clock, which has not moved since the step, so calling it again
  // yields the matrix the manager applied.
  EXPECT_TRUE(near(camera->worldToCameraMatrix(), looping->ComputeMatrix() * flip * worldToLocal));
  EXPECT_FALSE(near(camera->worldToCameraMatrix(), normal)) << "the view moves";

  CM::Shake* timed =
      manager->ShakePlay(Smooth::Constant, Noise::Sin, {0.5f, 0, 0}, {0, 0, 6}, 9, 1);
  platform::Handle<CM::Shake> timedHandle(timed);
  Step();
  // The newest matrix is leftmost, so it acts last on a point. Rotations do not commute, so
  // swapping the two would change the view.
  EXPECT_TRUE(near(camera->worldToCameraMatrix(),
                   timed->ComputeMatrix() * looping->ComputeMatrix() * flip * worldToLocal))
      << "the newest shake first";

  Step(7);  // the timed shake ends: its last sample is applied and it leaves the list
  EXPECT_FALSE(timedHandle);
  EXPECT_TRUE(camera->hasViewOverride()) << "the looping one carries on";
  // One more frame is needed because the view on the ending frame still contained the timed
  // shake's last sample.
  Step();
  EXPECT_TRUE(near(camera->worldToCameraMatrix(), looping->ComputeMatrix() * flip * worldToLocal));

  platform::Handle<CM::Shake> loopingHandle(looping);
  manager->ShakeStopAll();
  Step(7);
  EXPECT_TRUE(camera->hasViewOverride()) << "fading for one second";
  Step();
  EXPECT_FALSE(loopingHandle);
  EXPECT_FALSE(camera->hasViewOverride()) << "handed back on the frame the last one ends";
  EXPECT_TRUE(near(camera->worldToCameraMatrix(), normal));

  // A moving camera is shaken where it is now.
  manager->ShakePlay(Smooth::Constant, Noise::Sin, {0, 0, 0}, {0, 0, 0}, 1);
  // Moved after the shake has started. Zero extents make its matrix the identity, so the view must
  // equal the plain one at the new position; a base matrix kept from the start would fail.
  camera->transform().SetPosition({-4, 0, 9});
  Step();
  EXPECT_TRUE(near(camera->worldToCameraMatrix(), flip * camera->transform().worldToLocalMatrix()));
}

}  // namespace
}  // namespace camera_manager_test
