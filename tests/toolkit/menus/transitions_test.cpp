// Menu transitions: what each one animates and on which clock, body-size units, clamping, the
// two-channel delays, zero durations, and snapping to the start or end values.
#include <gtest/gtest.h>

#include <memory>

#include "menu_fixture.h"
#include "platform/presentation/animator.h"
#include "toolkit/menus/transitions/animator.h"
#include "toolkit/menus/transitions/move_and_fade.h"
#include "toolkit/menus/transitions/pop.h"
#include "toolkit/menus/transitions/scale.h"

namespace menus_test {
namespace {

// A curve that rises to 1.5 at the middle and comes back to 1 at the end.
platform::AnimationCurve Overshoot() {
  // Each key is time, value and two tangents. Flat tangents make the middle key the peak, so a
  // sampled value cannot exceed 1.5.
  return platform::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
}

class TransitionTest : public MenuTest {
 protected:
  // The menu has to exist before Start, because the manager registers the menus it finds then.
  TransitionTest() : menu(AddMenu("A")) {
    Start();
    // Start leaves the menu hidden and inactive. It is activated by hand, not with Show, so no
    // hooks or show transition mix with the one under test.
    menu.gameObject().SetActive(true);
  }
  // Plays `t` on the menu, counting its end.
  void Play(Transitions::Transition& t) {
    // The count runs across all plays of a test, so a stopped play shows as an end that is missing
    // from the total.
    t.Play(menu, [this] { ++ends; });
  }
  JournalMenu& menu;
  int ends = 0;
};

TEST_F(TransitionTest, MoveIsInBodySizeUnits) {
  Transitions::Move move;
  move._from = {0, -1};
  move._to = {0, 0};
  Play(move);
  EXPECT_EQ(Position(menu), glm::vec2(0, -800)) << "one body height below its place";
  // Seven frames are 0.14 s of 0.25 s, or 56 percent of the way: -800 + 800 * 0.56 = -352.
  Step(7);
  EXPECT_NEAR(Position(menu).y, -800 + 800 * (0.14f / 0.25f), 1e-2f);
  Step(7);
  EXPECT_EQ(Position(menu), glm::vec2(0, 0));
  EXPECT_EQ(ends, 1);

  // The body is 600 by 800, so one width and half a height come out as 600 and 400.
  move._to = {1, 0.5f};
  move.SetToTo(menu);
  EXPECT_EQ(Position(menu), glm::vec2(600, 400));
  move.SetToFrom(menu);
  EXPECT_EQ(Position(menu), glm::vec2(0, -800));
}

TEST_F(TransitionTest, FadeAlphaIsClampedWhileMoveScaleAndPopOvershoot) {
  Transitions::Fade fade;
  fade._curve = Overshoot();
  // With a range of 0.2 to 0.6, the curve's peak would give 0.2 + 0.4 * 1.5 = 0.8 if it were not
  // clamped. That is still a valid alpha, so the limit tested is the end value and not 1.
  fade._fromAlpha = 0.2f;
  fade._toAlpha = 0.6f;
  Transitions::Move move;
  move._curve = Overshoot();
  move._to = {1, 0};
  Transitions::Scale scale;
  scale._curve = Overshoot();
  scale._to = {1, 1, 1};
  Transitions::Pop pop;
  pop._popProperties.ScaleCurve = Overshoot();
  Transitions::MoveAndFade moveAndFade;
  moveAndFade._moveFadeProperties.MoveCurve = Overshoot();
  moveAndFade._moveFadeProperties.FadeCurve = Overshoot();
  moveAndFade._moveFadeProperties.ToPosition = {1, 0};

  float maxAlpha = 0, maxX = 0, maxScale = 0;
  // Samples after each of 15 frames, because the overshoot lies in the middle and is gone by the
  // end. The 0.3 s also let each transition finish before the next play would stop it.
  auto run = [&](Transitions::Transition& t, auto sample) {
    Play(t);
    for (int i = 0; i < 15; ++i) {
      Step();
      sample();
    }
  };
  run(fade, [&] { maxAlpha = std::max(maxAlpha, Alpha(menu)); });
  EXPECT_LE(maxAlpha, 0.6f);
  // Guards the check above, which a fade that never moved would pass as well.
  EXPECT_GT(maxAlpha, 0.55f);
  run(move, [&] { maxX = std::max(maxX, Position(menu).x); });
  // The peak is 1.5 * 600 = 900. Samples are 0.02 s apart and can miss it, hence the lower bound
  // of 850.
  EXPECT_GT(maxX, 850.0f) << "the curve carries the move past its end";
  run(scale, [&] { maxScale = std::max(maxScale, BodyScale(menu).x); });
  EXPECT_GT(maxScale, 1.4f);
  // Reset so that the maximum left by the scale run cannot satisfy the check for the pop.
  maxScale = 0;
  run(pop, [&] { maxScale = std::max(maxScale, BodyScale(menu).x); });
  EXPECT_GT(maxScale, 1.4f);
  maxX = 0;
  maxAlpha = 0;
  run(moveAndFade, [&] {
    maxX = std::max(maxX, Position(menu).x);
    maxAlpha = std::max(maxAlpha, Alpha(menu));
  });
  EXPECT_GT(maxX, 850.0f);
  EXPECT_LE(maxAlpha, 1.0f);
  EXPECT_EQ(ends, 5);
  // The curve returns to 1 at its end, so the body rests exactly at the target despite the
  // overshoot.
  EXPECT_EQ(Position(menu), glm::vec2(600, 0));
}

TEST_F(TransitionTest, PopWithAFadeDelayHoldsItsStartAlpha) {
  Transitions::Pop pop;
  pop._popProperties.FadeDelay = 0.5f;
  Play(pop);
  // Both channels take their start values inside Play, even the one that is still waiting for its
  // delay.
  EXPECT_EQ(Alpha(menu), 0.0f);
  EXPECT_EQ(BodyScale(menu), glm::vec3(0));
  Step(10);  // 0.2 s
  EXPECT_EQ(Alpha(menu), 0.0f);
  EXPECT_GT(BodyScale(menu).x, 0.5f) << "the scale channel is already running";
  Step(14);  // 0.48 s
  EXPECT_EQ(Alpha(menu), 0.0f);
  EXPECT_EQ(BodyScale(menu), glm::vec3(1));
  Step(5);  // 0.58 s
  EXPECT_GT(Alpha(menu), 0.0f);
  // The scale has finished long before, but the end step waits for the later channel.
  EXPECT_EQ(ends, 0);
  Step(10);
  EXPECT_EQ(Alpha(menu), 1.0f);
  EXPECT_EQ(ends, 1);
}

TEST_F(TransitionTest, TotalDurationIsTheLaterChannelsEnd) {
  Transitions::PopProperties pop;
  pop.FadeDelay = 0.2f;
  pop.FadeDuration = 0.25f;
  pop.ScaleDelay = 0;
  pop.ScaleDuration = 0.3f;
  // The fade ends at 0.2 + 0.25 = 0.45 and the scale at 0 + 0.3 = 0.3; the later one counts.
  EXPECT_FLOAT_EQ(pop.TotalDuration(), 0.45f);
  Transitions::MoveFadeProperties moveFade;
  // Only the move delay is changed, so 0.4 plus the default move duration of 0.25 gives 0.65.
  moveFade.MoveDelay = 0.4f;
  EXPECT_FLOAT_EQ(moveFade.TotalDuration(), 0.65f);
}

TEST_F(TransitionTest, AnEditedPopChangesTheRunningRoutine) {
  Transitions::Pop pop;
  Play(pop);
  Step(3);
  // Changed 0.06 s into the run. The pop reads its properties while running, so it ends at the new
  // scale.
  pop._popProperties.ToScale = {2, 2, 2};
  Step(20);
  EXPECT_EQ(BodyScale(menu), glm::vec3(2));
}

TEST_F(TransitionTest, MoveAndFadeConvertsOnceAndSetsDepthZero) {
  Transitions::MoveAndFade moveAndFade;
  auto& p = moveAndFade._moveFadeProperties;
  p.FromPosition = {-1, 0};
  p.MoveDelay = 0.1f;
  // A depth other than zero makes the reset to 0 visible.
  menu.Body()->transform().SetLocalPosition({0, 0, 30});
  Play(moveAndFade);
  EXPECT_EQ(Position(menu), glm::vec2(-600, 0));
  EXPECT_EQ(menu.Body()->transform().localPosition().z, 0.0f);
  // Resized during the play: the running routine keeps the -600 it worked out from the old width
  // of 600, while the later snap uses the new width and gives -1000.
  menu.Body()->RectTransform()->SetSizeDelta({1000, 800});
  Step(4);
  EXPECT_EQ(Position(menu), glm::vec2(-600, 0)) << "held until its delay has passed";
  Step(20);
  EXPECT_EQ(Position(menu), glm::vec2(0, 0));
  EXPECT_EQ(Alpha(menu), 1.0f);
  moveAndFade.SetToFrom(menu);
  EXPECT_EQ(Position(menu), glm::vec2(-1000, 0)) << "a snap reads the size now";
  EXPECT_EQ(Alpha(menu), 0.0f);
}

TEST_F(TransitionTest, AnimatorSetsItsParameterAndEndsAfterItsDuration) {
  auto* controller = menu.gameObject().AddComponent<platform::Animator>();
  controller->parameters = {{"Open", platform::AnimatorParameterType::Trigger},
                            {"Speed", platform::AnimatorParameterType::Float}};
  Transitions::Animator animator;
  animator.parameterName = "Open";
  animator.duration = 0.1f;
  Play(animator);
  EXPECT_TRUE(controller->ConsumeTrigger("Open"));
  animator.parameterType = Transitions::Animator::ParameterTypes::Float;
  animator.parameterName = "Speed";
  animator.parameterValueFloat = 2.5f;
  // No frame has passed since the first play, so that one is stopped before its end. The single
  // end counted below comes 0.1 s after this call.
  Play(animator);
  EXPECT_EQ(controller->GetFloat("Speed"), 2.5f);
  Step(4);
  EXPECT_EQ(ends, 0);
  Step(2);
  EXPECT_EQ(ends, 1) << "the first play was stopped by the second";
}

TEST_F(TransitionTest, AnimatorWithoutAControllerStillCallsBack) {
  Transitions::Animator animator;
  animator.parameterName = "Open";
  Play(animator);
  // Twelve frames are 0.24 s and two more make 0.28 s, so the default duration is waited out even
  // with nothing to animate.
  Step(12);
  EXPECT_EQ(ends, 0);
  Step(2);
  EXPECT_EQ(ends, 1);
}

// With the game paused the animating transitions end; Wait and Animator do not.
struct ClockCase {
  const char* name;
  // A factory, because test parameters must be copyable and a unique_ptr is not; each test also
  // gets a fresh transition.
  std::function<std::unique_ptr<Transitions::Transition>()> make;
  bool completesWhilePaused;
};

class ClockTest : public TransitionTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTest, TimeScaleZero) {
  std::unique_ptr<Transitions::Transition> t = GetParam().make();
  engine.clock().timeScale = 0;
  // Lets a frame pass with the time scale at zero, so the play starts when the pause is already in
  // force.
  Step();
  Play(*t);
  // 60 frames are 1.2 s of real time but no game time, which separates the two clocks.
  Step(60);
  EXPECT_EQ(ends, GetParam().completesWhilePaused ? 1 : 0);
  engine.clock().timeScale = 1;
  // With game time running again the waiting ones finish, and those that had ended must not call
  // back a second time.
  Step(20);
  EXPECT_EQ(ends, 1);
}

template <class T>
std::function<std::unique_ptr<Transitions::Transition>()> Make() {
  return [] { return std::make_unique<T>(); };
}

INSTANTIATE_TEST_SUITE_P(
    Members, ClockTest,
    ::testing::Values(ClockCase{"Fade", Make<Transitions::Fade>(), true},
                      ClockCase{"Move", Make<Transitions::Move>(), true},
                      ClockCase{"Scale", Make<Transitions::Scale>(), true},
                      ClockCase{"Pop", Make<Transitions::Pop>(), true},
                      ClockCase{"MoveAndFade", Make<Transitions::MoveAndFade>(), true},
                      ClockCase{"Wait", Make<Transitions::Wait>(), false},
                      ClockCase{"Animator", Make<Transitions::Animator>(), false}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST_F(TransitionTest, ZeroDurationsEndWithinPlayExceptWait) {
  Transitions::Fade fade;
  fade._duration = 0;
  // No frame follows: with zero duration, the end values and the callback both have to come from
  // inside Play.
  Play(fade);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Alpha(menu), 1.0f);
  Transitions::Pop pop;
  pop._popProperties.FadeDuration = 0;
  pop._popProperties.ScaleDuration = 0;
  Play(pop);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(BodyScale(menu), glm::vec3(1));
  Transitions::Wait wait;
  wait.duration = 0;
  // Code that starts a wait can therefore rely on its callback not running before Play has
  // returned.
  Play(wait);
  EXPECT_EQ(ends, 2) << "a wait always ends on a later frame";
  Step();
  EXPECT_EQ(ends, 3);
}

TEST_F(TransitionTest, SnapsPutTheBodyAtEachEnd) {
  Transitions::Scale scale;
  scale._from = {0.5f, 0.5f, 1};
  scale._to = {2, 2, 1};
  scale.SetToTo(menu);
  EXPECT_EQ(BodyScale(menu), glm::vec3(2, 2, 1));
  scale.SetToFrom(menu);
  EXPECT_EQ(BodyScale(menu), glm::vec3(0.5f, 0.5f, 1));
  Transitions::Pop pop;
  pop.SetToFrom(menu);
  EXPECT_EQ(BodyScale(menu), glm::vec3(0));
  EXPECT_EQ(Alpha(menu), 0.0f);
  pop.SetToTo(menu);
  EXPECT_EQ(BodyScale(menu), glm::vec3(1));
  EXPECT_EQ(Alpha(menu), 1.0f);
  Transitions::Fade fade;
  fade._fromAlpha = 0.3f;
  Play(fade);
  // The snap does more than set the alpha: it also ends the running fade, which would otherwise
  // overwrite the value in the next frame. The callback is lost with it.
  fade.SetToTo(menu);
  EXPECT_EQ(Alpha(menu), 1.0f);
  Step(20);
  EXPECT_EQ(ends, 0) << "a snap stops the running routine";
}

}  // namespace
}  // namespace menus_test
