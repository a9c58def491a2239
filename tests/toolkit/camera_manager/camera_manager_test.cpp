// The camera manager's switches: registration and lookups with their fixed error lines, the first
// switch, callbacks after the blend, a switch during a switch, killing, durations by speed, the
// running blend stretched or shortened in each mode, and the bad inputs.
#include <cmath>
#include <limits>

#include "camera_manager_fixture.h"

namespace camera_manager_test {
namespace {

using platform::CameraBlendStyle;
using platform::LogType;
using UpdateDurationTypes = CM::Transition::UpdateDurationTypes;

// The last error line written, word for word.
std::string LastError(const platform::LogCapture& log) {
  // Goes back from the newest line and passes over other levels, so a warning written after the
  // error does not hide it. Without an error the result is an empty string.
  for (auto it = log.lines().rbegin(); it != log.lines().rend(); ++it)
    if (it->type == LogType::Error) return it->message;
  return {};
}

// AddCamera registers a camera as its object turns on, so indices follow the order of creation.
// Start-up gives priority -1 to cameras with and without stayActivate; that flag keeps the object
// and `activate` on but does not make the camera current.
TEST_F(CameraManagerTest, CamerasRegisterStartDeactivatedAndAreFoundByNameAndIndex) {
  CM::ManagedCamera* a = AddCamera("A", {0, 0, 0});
  CM::ManagedCamera* twin = AddCamera("Twin", {1, 0, 0});
  CM::ManagedCamera* stays = AddCamera("Stays", {2, 0, 0}, true);
  CM::ManagedCamera* twin2 = AddCamera("Twin", {3, 0, 0});
  ASSERT_EQ(manager->ManagedCamera().size(), 4u);
  EXPECT_EQ(manager->ManagedCamera()[0], a) << "registration order";
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_FALSE(a->activate);
  EXPECT_EQ(Priority(a), -1);
  EXPECT_TRUE(stays->gameObject().activeSelf()) << "stayActivate keeps its object on";
  EXPECT_TRUE(stays->activate);
  EXPECT_EQ(Priority(stays), -1);

  // Names may repeat, and the newest holder answers. Once it is destroyed below, the older twin is
  // found under the name again.
  EXPECT_EQ(manager->GetManagedCamera(std::string("Twin")), twin2) << "the one registered last";
  EXPECT_EQ(manager->GetManagedCamera(2), stays);
  EXPECT_EQ(log.Count(LogType::Error), 0);

  EXPECT_EQ(manager->GetManagedCamera(std::string("Nope")), nullptr);
  EXPECT_EQ(LastError(log), "Unable to find camera Nope!");
  // Four cameras make 0 to 3 valid, so these try one below the range, the first past its end and
  // one far beyond.
  for (int bad : {-1, 4, 99}) {
    EXPECT_EQ(manager->GetManagedCamera(bad), nullptr);
    EXPECT_EQ(LastError(log), "Unable to find camera at index " + std::to_string(bad) + "!");
  }

  engine.Destroy(&twin2->gameObject());
  Step();
  EXPECT_EQ(manager->ManagedCamera().size(), 3u);
  EXPECT_EQ(manager->GetManagedCamera(std::string("Twin")), twin);
}

// The first switch has nothing to blend from, so its 1 s is not waited for: the callback runs
// inside the call and the progression is 1 straight away. From the second switch on, the callback
// waits for the timer.
TEST_F(CameraManagerTest, TheFirstSwitchCallsBackAtOnceAndLaterOnesAfterTheirBlend) {
  CM::ManagedCamera* a = AddCamera("A", {0, 0, 0});
  CM::ManagedCamera* b = AddCamera("B", {8, 0, 0});
  manager->Transition(a, 1.0f, Note("a"));
  EXPECT_EQ(journal, std::vector<std::string>{"a"}) << "within the call";
  EXPECT_EQ(manager->CurrentManagedCamera(), a);
  EXPECT_FLOAT_EQ(manager->CurrentTransition()->progression, 1);
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_EQ(Priority(a), 1);
  Step();
  EXPECT_EQ(camera->transform().position(), glm::vec3(0)) << "the first camera is cut to";

  manager->Transition(b, 1.0f, CameraBlendStyle::Linear, Note("b"));
  EXPECT_EQ(manager->CurrentManagedCamera(), b);
  EXPECT_FALSE(a->gameObject().activeSelf()) << "the camera left is deactivated";
  EXPECT_EQ(Priority(a), -1);
  EXPECT_EQ(Priority(b), 1);
  EXPECT_EQ(brain->defaultBlend.style, CameraBlendStyle::Linear);
  EXPECT_FLOAT_EQ(brain->defaultBlend.time, 1.0f);
  // Five frames of 0.125 s bring the timer to 0.625 s. The blend starts on the first of them and
  // is 0.5 s in, so linearly from 0 to 8 the camera stands at 4.
  Step(5);  // half way
  EXPECT_NEAR(camera->transform().position().x, 4, 1e-4f);
  // The timer runs from the call; the brain sees the change at its next step, a frame later.
  EXPECT_NEAR(manager->CurrentTransition()->progression, 0.625f, 1e-5f);
  EXPECT_EQ(journal.size(), 1u);
  // Nine frames in all: the timer reaches 1 s on the eighth, and the blend, a frame behind,
  // arrives on the ninth.
  Step(4);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
  EXPECT_FLOAT_EQ(manager->CurrentTransition()->progression, 1);
  EXPECT_NEAR(camera->transform().position().x, 8, 1e-5f);
  Step(10);
  EXPECT_EQ(journal.size(), 2u) << "once";

  // The callback of such a switch is dropped too, not run at once.
  manager->Transition(b, 1.0f, Note("again"));
  Step(10);
  EXPECT_EQ(journal.size(), 2u) << "switching to the current camera does nothing";
}

TEST_F(CameraManagerTest, ASwitchDuringASwitchKillsTheFirstCallback) {
  CM::ManagedCamera* a = AddCamera("A", {0, 0, 0});
  CM::ManagedCamera* b = AddCamera("B", {8, 0, 0});
  CM::ManagedCamera* c = AddCamera("C", {0, 8, 0});
  manager->Transition(a, 0.5f);
  Step();
  manager->Transition(b, 2.0f, Note("b"));
  Step(4);  // 0.5 s into b's 2 s
  // The new switch takes over the timer. Its 1 s is eight frames, so nothing has run after four
  // and just c's callback after eight.
  manager->Transition(c, 1.0f, Note("c"));
  Step(4);
  EXPECT_TRUE(journal.empty());
  Step(4);
  EXPECT_EQ(journal, std::vector<std::string>{"c"});
  Step(16);  // past the end b would have had
  EXPECT_EQ(journal, std::vector<std::string>{"c"}) << "b's callback never runs";
  EXPECT_EQ(manager->CurrentManagedCamera(), c);
}

// Passing true runs the callback inside Kill, ahead of its time. The callback is used up by that,
// so neither a second Kill nor the frames up to the old end run it again.
TEST_F(CameraManagerTest, KillRunsTheCallbackOnlyWhenAskedAndOnlyOnce) {
  CM::ManagedCamera* a = AddCamera("A", {0, 0, 0});
  CM::ManagedCamera* b = AddCamera("B", {8, 0, 0});
  manager->Transition(a, 0.5f);
  manager->Transition(b, 1.0f, Note("b"));
  Step(2);
  manager->CurrentTransition()->Kill(true);
  EXPECT_EQ(journal, std::vector<std::string>{"b"}) << "at once";
  manager->CurrentTransition()->Kill(true);
  Step(10);
  EXPECT_EQ(journal, std::vector<std::string>{"b"}) << "the timer stopped; a second kill is idle";

  // 0.25 s is two frames, so four steps take it past its end and the journal holds "b" and "a"
  // before the last Kill.
  manager->Transition(a, 0.25f, Note("a"));
  Step(4);
  ASSERT_EQ(journal.size(), 2u);
  manager->CurrentTransition()->Kill(true);
  EXPECT_EQ(journal.size(), 2u) << "a finished transition is left alone";
}

TEST_F(CameraManagerTest, TransitionBySpeedTakesTheDistanceOverTheSpeedWithinItsBounds) {
  CM::ManagedCamera* start = AddCamera("Start", {0, 0, 0});
  CM::ManagedCamera* far = AddCamera("Far", {0, 12, 16});  // 20 units from the manager
  CM::ManagedCamera* same = AddCamera("Same", {0, 0, 0});
  manager->Transition(start, 0.5f);
  Step();
  struct Case {
    float speed, maxDuration, expected;
  };
  // The distance is the root of 12 x 12 + 16 x 16, which is 20. At speed 5 that takes 4 s without
  // a bound and 1 s with a bound of 1; at speed 40 it takes 0.5 s, well inside 10. The smaller
  // value wins, so a bound of -1 gives -1, which is played as a cut.
  const Case cases[] = {{5, std::numeric_limits<float>::infinity(), 4},
                        {5, 1, 1},
                        {40, 10, 0.5f},
                        {2, -1, -1}};  // a negative bound cuts
  for (const Case& c : cases) {
    manager->TransitionBySpeed(far, c.speed, c.maxDuration, CameraBlendStyle::Linear);
    ASSERT_EQ(manager->CurrentManagedCamera(), far);
    EXPECT_FLOAT_EQ(manager->CurrentTransition()->Duration(), c.expected)
        << c.speed << " " << c.maxDuration;
    EXPECT_EQ(manager->CurrentTransition()->Style(), CameraBlendStyle::Linear);
    // Back to the start before the next case. If `far` stayed current, the next switch to it would
    // be ignored, and the distance has to be measured from the origin again.
    manager->Transition(start, 0.0f);
    Step();
  }
  far->TransitionBySpeed(5);  // the camera's own call: ease-in-out, no limit
  EXPECT_FLOAT_EQ(manager->CurrentTransition()->Duration(), 4);
  EXPECT_EQ(manager->CurrentTransition()->Style(), CameraBlendStyle::EaseInOut);
  // The brain takes up the switch on its next step, so there is no blend to look at before this.
  Step();
  ASSERT_NE(brain->ActiveBlend(), nullptr);
  EXPECT_FLOAT_EQ(brain->ActiveBlend()->duration, 4) << "the brain blends for as long";

  // Cuts back to the origin, where Same stands as well, so the next distance is 0 and the duration
  // 0 / 5 = 0.
  manager->Transition(start, 0.0f);
  Step();
  same->TransitionBySpeed(5, Note("same"));  // no distance: a cut, called back at once
  EXPECT_EQ(journal, std::vector<std::string>{"same"});
  EXPECT_FLOAT_EQ(manager->CurrentTransition()->Duration(), 0);
}

// The refusal comes before anything changes: the current camera stays and the callback is dropped,
// not run.
TEST_F(CameraManagerTest, ASpeedThatIsNotPositiveIsRefused) {
  CM::ManagedCamera* start = AddCamera("Start", {0, 0, 0});
  CM::ManagedCamera* far = AddCamera("Far", {0, 0, 20});
  manager->Transition(start, 0.5f);
  // NaN compares false with everything, so a plain test for speed <= 0 would let it pass, and
  // infinity is above 0 yet is refused as well.
  for (float speed : {0.0f, -3.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
    // Cleared for each speed, so that the error found below belongs to this one.
    log.Clear();
    far->TransitionBySpeed(speed, Note("refused"));
    EXPECT_EQ(manager->CurrentManagedCamera(), start) << speed;
    EXPECT_TRUE(log.Contains(LogType::Error, "TransitionBySpeed to 'Far' needs a speed above 0"))
        << speed;
  }
  Step(4);
  EXPECT_TRUE(journal.empty());
}

// One row of the table: the length asked of a running 2 s blend, the mode, and whether that mode
// accepts it. The name becomes part of the test's name, where gtest allows letters, digits and
// underscores.
struct UpdateCase {
  const char* name;
  float duration;
  UpdateDurationTypes type;
  bool changes;
};

// Adds a parameter to the shared fixture, so each row starts with its own engine, cameras and
// journal.
class UpdateDurationTest : public CameraManagerTest,
                           public ::testing::WithParamInterface<UpdateCase> {};

// A 2-second blend, half done (1 s remaining).
TEST_P(UpdateDurationTest, OnTheRunningBlend) {
  const UpdateCase c = GetParam();
  CM::ManagedCamera* a = AddCamera("A", {0, 0, 0});
  CM::ManagedCamera* b = AddCamera("B", {8, 0, 0});
  manager->Transition(a, 0.5f);
  Step();
  manager->Transition(b, 2.0f, CameraBlendStyle::Linear, Note("b"));
  Step(9);  // the blend starts on the first of these frames: 1 s in
  // The update changes this blend in place, so the checks read it through the same pointer. They
  // come before the next Step, which may end the blend.
  platform::CameraBlend* blend = brain->ActiveBlend();
  ASSERT_NE(blend, nullptr);
  ASSERT_FLOAT_EQ(blend->timeInBlend, 1.0f);
  manager->UpdateCurrentTransitionDuration(c.duration, c.type);
  if (c.changes) {
    EXPECT_FLOAT_EQ(blend->duration, c.duration);
    // Half of the blend was done and half stays done: a new length of 3 s puts it at 1.5 s, and
    // 0.5 s at 0.25 s. The camera therefore does not jump when the length changes.
    EXPECT_FLOAT_EQ(blend->timeInBlend, c.duration / 2) << "keeps its fraction done";
  } else {
    EXPECT_FLOAT_EQ(blend->duration, 2.0f);
    EXPECT_FLOAT_EQ(blend->timeInBlend, 1.0f);
  }
  Step();
  // One more frame on the new length. For 3 s that is 8 x 1.625 / 3, about 4.33; for 0.1 s the
  // fraction is 1.75 and is capped at 1, so the camera has arrived. A length of 0 divides to
  // infinity, which the cap also turns into 1. A refused change goes on to 8 x 1.125 / 2 = 4.5.
  EXPECT_NEAR(camera->transform().position().x,
              c.changes ? 8 * std::min(1.0f, (c.duration / 2 + kFrame) / c.duration)
                        : 8 * (1.0f + kFrame) / 2,
              1e-4f);
  // The transition's own timer keeps the length it was played with (2 s from the call).
  Step(5);
  // Fifteen frames since the call make 1.875 s, so nothing is due yet. The sixteenth reaches 2 s
  // and runs the callback, even where the blend itself ended long before or still goes on.
  EXPECT_TRUE(journal.empty());
  Step();
  EXPECT_EQ(journal, std::vector<std::string>{"b"});
}

// The lengths are chosen around the 2 s of the running blend: Shorter takes 0.5 and refuses 3,
// Longer does the reverse, and Both takes either.
INSTANTIATE_TEST_SUITE_P(
    Modes, UpdateDurationTest,
    ::testing::Values(UpdateCase{"BothShorter", 0.1f, UpdateDurationTypes::Both, true},
                      UpdateCase{"BothLonger", 3.0f, UpdateDurationTypes::Both, true},
                      UpdateCase{"ShorterRefusesLonger", 3.0f, UpdateDurationTypes::Shorter, false},
                      UpdateCase{"ShorterTakesShorter", 0.5f, UpdateDurationTypes::Shorter, true},
                      UpdateCase{"LongerTakesLonger", 3.0f, UpdateDurationTypes::Longer, true},
                      UpdateCase{"LongerRefusesShorter", 0.5f, UpdateDurationTypes::Longer, false},
                      UpdateCase{"ZeroEndsTheBlend", 0.0f, UpdateDurationTypes::Both, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers the two times without a blend, before the first switch and after one has ended. The late
// call must not bring the finished blend back, so the camera stays at 8.
TEST_F(CameraManagerTest, UpdateDurationWithoutABlendChangesNothing) {
  manager->UpdateCurrentTransitionDuration(3.0f);  // before any switch
  CM::ManagedCamera* a = AddCamera("A", {0, 0, 0});
  CM::ManagedCamera* b = AddCamera("B", {8, 0, 0});
  manager->Transition(a, 0.5f);
  manager->Transition(b, 0.5f);
  Step(8);
  ASSERT_EQ(brain->ActiveBlend(), nullptr);
  manager->UpdateCurrentTransitionDuration(3.0f);
  Step();
  EXPECT_EQ(brain->ActiveBlend(), nullptr);
  EXPECT_NEAR(camera->transform().position().x, 8, 1e-5f);
}

// A length of 0 or less means a cut: the callback of the zero case runs inside the call, and the
// camera stands at its target after one step without the brain ever blending.
TEST_F(CameraManagerTest, ZeroAndNegativeDurationsCutAndCallBack) {
  CM::ManagedCamera* a = AddCamera("A", {0, 0, 0});
  CM::ManagedCamera* b = AddCamera("B", {8, 0, 0});
  CM::ManagedCamera* c = AddCamera("C", {0, 8, 0});
  manager->Transition(a, 0.5f);
  Step();
  manager->Transition(b, 0.0f, Note("zero"));
  EXPECT_EQ(journal, std::vector<std::string>{"zero"});
  Step();
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(camera->transform().position(), glm::vec3(8, 0, 0));
  manager->Transition(c, -2.0f, Note("negative"));
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"zero", "negative"}));
  EXPECT_EQ(camera->transform().position(), glm::vec3(0, 8, 0));
  // Zero elapsed time over a zero length is NaN, which a blend would carry into the camera's
  // values.
  EXPECT_FALSE(std::isnan(camera->fieldOfView));
}

// The search goes from the camera's own default to the manager's and then to the values of a new
// transition, 0.5 s with ease-in-out. The defaults are lent as raw pointers, and this test keeps
// owning them.
TEST_F(CameraManagerTest, DefaultTransitionsAndAMissingOne) {
  auto managerDefault = CM::Transition::Create(2.0f, CameraBlendStyle::HardIn);
  auto ownDefault = CM::Transition::Create(0.75f, CameraBlendStyle::Linear);
  CM::ManagedCamera* a = AddCamera("A", {0, 0, 0});
  CM::ManagedCamera* b = AddCamera("B", {8, 0, 0});
  CM::ManagedCamera* c = AddCamera("C", {0, 8, 0});
  a->Transition();  // no default anywhere: the values of a new transition
  EXPECT_FLOAT_EQ(manager->CurrentTransition()->Duration(), 0.5f);
  EXPECT_EQ(manager->CurrentTransition()->Style(), CameraBlendStyle::EaseInOut);

  manager->defaultTransition = managerDefault.get();
  c->defaultTransition = ownDefault.get();
  b->Transition();
  EXPECT_FLOAT_EQ(manager->CurrentTransition()->Duration(), 2.0f) << "the manager's";
  EXPECT_EQ(manager->CurrentTransition()->Style(), CameraBlendStyle::HardIn);
  c->Transition();
  EXPECT_FLOAT_EQ(manager->CurrentTransition()->Duration(), 0.75f) << "the camera's own first";
  EXPECT_NE(manager->CurrentTransition(), ownDefault.get()) << "a copy is played";
  // Eight frames are 1 s, past the 0.75 s of the copy, so the copy has finished while the original
  // must still look unplayed.
  Step(8);
  EXPECT_FLOAT_EQ(manager->CurrentTransition()->progression, 1);
  EXPECT_FLOAT_EQ(ownDefault->progression, 0) << "the shared transition is untouched";
  EXPECT_FALSE(ownDefault->managedCameraIn) << "the shared transition is untouched";
}

TEST_F(CameraManagerTest, ACameraSetCurrentAtAwakeSwitchesAtStartUp) {
  platform::SceneObject* o = engine.CreateObject("Opening");
  o->SetActive(false);
  o->AddComponent<platform::VirtualCamera>();
  o->transform().SetPosition({1, 2, 3});
  auto* opening = o->AddComponent<CM::ManagedVirtualCamera>();
  // AddCamera would be too late for this: it turns the object on before returning, and start-up
  // reads the flag at that moment. Hence the set-up by hand.
  opening->setCurrentAtAwake = true;
  o->SetActive(true);
  EXPECT_EQ(manager->CurrentManagedCamera(), opening);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(Priority(opening), 1);
  EXPECT_EQ(opening->VirtualCamera(), o->GetComponent<platform::VirtualCamera>());
  Step();
  EXPECT_EQ(camera->transform().position(), glm::vec3(1, 2, 3));
}

// An empty curve is stored as none, so Curve() is null while the style stays Custom. The blend
// still runs, in a straight line.
TEST_F(CameraManagerTest, ACustomCurveWithoutKeysBlendsLinearlyWithAWarning) {
  CM::ManagedCamera* a = AddCamera("A", {0, 0, 0});
  CM::ManagedCamera* b = AddCamera("B", {8, 0, 0});
  manager->Transition(a, 0.5f);
  Step();
  manager->Transition(b, 1.0f, platform::AnimationCurve());
  EXPECT_EQ(manager->CurrentTransition()->Style(), CameraBlendStyle::Custom);
  EXPECT_EQ(manager->CurrentTransition()->Curve(), nullptr);
  // The blend starts on the first of three frames and is 0.25 s in after the third, so a linear
  // path gives 8 x 0.25 = 2.
  Step(3);
  EXPECT_TRUE(log.Contains(LogType::Warning, "has no curve; it blends linearly"));
  EXPECT_NEAR(camera->transform().position().x, 2, 1e-4f);

  // Two keys with flat tangents make the curve 3t² - 2t³, which at t = 0.25 is 0.1875 - 0.03125 =
  // 0.15625. From 2 towards 0 that leaves the camera at 1.6875.
  manager->Transition(a, 1.0f, platform::AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}));
  Step(3);  // from x = 2, where the last blend stood, a quarter of the way along an eased curve
  EXPECT_NEAR(camera->transform().position().x, 2 - 2 * 0.15625f, 1e-4f);
}

// Nothing was played before, so the current transition is still null after the refusal, and the
// callback is dropped.
TEST_F(CameraManagerTest, ASwitchToNoCameraIsRefused) {
  manager->Transition(nullptr, 1.0f, Note("none"));
  EXPECT_TRUE(log.Contains(LogType::Error, "needs a managed camera"));
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(manager->CurrentTransition(), nullptr);
}

}  // namespace
}  // namespace camera_manager_test
