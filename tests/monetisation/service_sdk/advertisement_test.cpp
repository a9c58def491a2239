// The SDK's advert path: start-up objects, the calls without a backend (results and the exact log
// lines), the front's banner (waiting for the backend, colour before showing, hiding at once),
// the internal interval between full-screen adverts, and the debug backend's screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monetisation/service_sdk/advertisement/advertisement_base.h"
#include "monetisation/service_sdk/advertisement/advertisement_manager.h"
#include "monetisation/service_sdk/advertisement/internal_advertisement_manager.h"
#include "monetisation/service_sdk/analytics/analytics_manager.h"
#include "monetisation/service_sdk/configuration/game_infos.h"
#include "monetisation/service_sdk/cross_promo/cross_promo_manager.h"
#include "monetisation/service_sdk/debug_ads/debug_interstitial.h"
#include "monetisation/service_sdk/debug_ads/hide_button.h"
#include "monetisation/service_sdk/sdk_fixture.h"
#include "monetisation/service_sdk/vantora_internal.h"
#include "monetisation/service_sdk/vantora_sdk.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using Vantora::Internal::VantoraInternal;
using Vantora::Internal::Advertisement::AdvertisementBase;
using Vantora::Internal::DebugAds::DebugInterstitial;
using Vantora::Internal::DebugAds::HideButton;
using Vantora::OrlumSDK::VantoraSDK;
using InternalManager = Vantora::Internal::Advertisement::AdvertisementManager;
using Front = Vantora::OrlumSDK::Advertisement::AdvertisementManager;

// A backend that records each call and completes at once (or holds the banner until released).
class RecordingBackend final : public AdvertisementBase {
 public:
  // The list belongs to the fixture, because the backend itself is handed over to the SDK while
  // the tests go on reading the calls. The list must outlive the backend.
  explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}
  void Initialize() override {
    calls_.push_back("Initialize");
    // With `ready` false the backend is attached but reports itself as not initialized, which is
    // the state a banner request has to wait through.
    SetInitialized(ready);
  }
  bool IsInterstitialAvailable() override { return true; }
  void ShowInterstitial(std::function<void(bool)> onShown) override {
    calls_.push_back("ShowInterstitial");
    // Completes inside the call, so a test has its result as soon as the request returns, and the
    // advert starts and ends at the same wall-clock time.
    if (onShown) onShown(true);
  }
  bool IsRewardedVideoAvailable() override { return true; }
  void ShowRewardedVideo(std::function<void(bool)> done) override {
    calls_.push_back("ShowRewardedVideo");
    if (done) done(true);
  }
  void ShowBanner(std::function<void()> onShown) override {
    calls_.push_back("ShowBanner");
    if (onShown) onShown();
  }
  void HideBanner(std::function<void()> onHidden) override {
    // Only notes whether a completion was passed and does not run it, so a test can tell the two
    // forms of the call apart.
    calls_.push_back(onHidden ? "HideBanner with completion" : "HideBanner");
  }
  void ShowTestSuite() override { calls_.push_back("ShowTestSuite"); }
  void RefreshUserConsent(bool) override { calls_.push_back("RefreshUserConsent"); }
  // Ends the wait left by `ready` being false, as a backend that finishes its start-up late would.
  void BecomeReady() { SetInitialized(true); }

  bool ready = true;

 private:
  std::vector<std::string>& calls_;
};

class AdvertisementTest : public sdk_test::SdkTest {
 protected:
  // Looked up on each call because the front exists only after Launch; calling this earlier would
  // dereference an object that has not been made.
  Front& front() { return *VantoraSDK::Advertisement(); }
  // The plain log lines written since the last call.
  std::vector<std::string> Logged() {
    std::vector<std::string> out;
    for (const auto& line : log.lines()) out.push_back(line.message);
    log.Clear();
    return out;
  }
  // Call it after Launch, whose own Initialize ran without this backend; that is why Initialize is
  // called again here. `ready` must be set before that call, since Initialize reads it. The
  // returned reference does not own the backend, which now belongs to the SDK, and is valid only
  // while the SDK keeps it.
  RecordingBackend& AttachRecorder(bool ready = true) {
    auto backend = std::make_unique<RecordingBackend>(calls);
    backend->ready = ready;
    RecordingBackend& raw = *backend;
    VantoraInternal::UseAdvertisementBackend(std::move(backend));
    VantoraInternal::Advertisement().Initialize();
    return raw;
  }
  // Null when no debug screen is open, which the tests use to check that it has closed.
  DebugInterstitial* Screen() { return engine->FindObjectOfType<DebugInterstitial>(); }

  std::vector<std::string> calls;
};

TEST_F(AdvertisementTest, StartUpMakesTheSdkObjectsInOrderAndOnlyOnce) {
  Launch();
  std::vector<std::string> roots;
  engine->ForEachObject(true, [&](platform::SceneObject& o) {
    if (!o.transform().parent()) roots.push_back(o.name());
  });
  // A name that is not found gives roots.size(), one past the last index. The checks against the
  // size therefore prove that the first and last names exist, and the ordering between them proves
  // it for "VantoraSDK".
  auto at = [&](const std::string& name) {
    return std::find(roots.begin(), roots.end(), name) - roots.begin();
  };
  ASSERT_LT(at("Appsflyer"), static_cast<long>(roots.size()));
  EXPECT_LT(at("Appsflyer"), at("VantoraSDK"));
  EXPECT_LT(at("VantoraSDK"), at("GameAnalytics"));
  EXPECT_LT(at("GameAnalytics"), static_cast<long>(roots.size()));

  // The SDK's object: the SDK, then the cross-promotion, advert and analytics fronts.
  ASSERT_NE(VantoraSDK::Instance(), nullptr);
  const auto& components = VantoraSDK::Instance()->gameObject().components();
  std::vector<const platform::Component*> expected = {
      VantoraSDK::Instance(), VantoraSDK::CrossPromo(), VantoraSDK::Advertisement(),
      VantoraSDK::Analytics()};
  std::vector<const platform::Component*> got;
  // Keeps only the behaviours, so other components such as the transform do not disturb the
  // comparison. The pointers are compared in the order they were attached.
  for (const auto& c : components)
    if (dynamic_cast<const platform::Behaviour*>(c.get())) got.push_back(c.get());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(VantoraSDK::Instance()->gameObject().scene(), front().bannerBackground()->scene())
      << "the SDK object and the backdrop both survive scene loads";

  const size_t count = roots.size();
  Vantora::OrlumSDK::SDKSetup::SetupSDK();
  size_t again = 0;
  engine->ForEachObject(true, [&](platform::SceneObject& o) { again += !o.transform().parent(); });
  EXPECT_EQ(again, count) << "a second set-up finds \"VantoraSDK\" and makes nothing";

  ASSERT_NE(VantoraInternal::ConfigurationObject(), nullptr);
  EXPECT_EQ(VantoraInternal::ConfigurationObject()->GameName, "Throng");
  EXPECT_EQ(front().bannerBackground()->activeSelf(), false);
  ASSERT_NE(front().bannerBackgroundImage(), nullptr);
  EXPECT_FLOAT_EQ(
      front().bannerBackgroundImage()->GetComponent<platform::RectTransform>()->rect().height,
      168.0f);
  EXPECT_TRUE(VantoraSDK::CrossPromo()->GetGdprValue());
  EXPECT_TRUE(VantoraSDK::CrossPromo()->CheckGdprCountry());
}

TEST_F(AdvertisementTest, WithoutABackendEveryCallCompletesAtOnceAndLogsItsFixedLine) {
  Launch();
  // Reading the log also empties it, so the start-up's line is not counted against the first case.
  EXPECT_EQ(Logged(), (std::vector<std::string>{"Advertisement configuration not present"}))
      << "the start-up's Initialize";
  InternalManager& internal = VantoraInternal::Advertisement();

  // What a call reports (its answer or its completion) is put among the log lines where it
  // happened.
  std::string reported;
  size_t reportedAt = 0;
  // Stores the text and how many log lines existed at that moment, which is the index where the
  // text belongs. A completion that runs before its line is logged gets index 0 and ends up in
  // front of it; an answer returned after the line gets 1 and follows it.
  auto report = [&](std::string what) {
    reported = std::move(what);
    reportedAt = log.lines().size();
  };
  auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
  struct Case {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> expected;
  };
  // The order of the cases matters: the "again" rows expect no log line only because the earlier
  // rows have already used up the one each question logs. An empty list expects silence from both
  // sides, so for the internal HideBanner it also says that the completion is not run.
  const std::vector<Case> cases = {
      {"IsInterstitialAvailable",
       [&] { report(flag(front().IsInterstitialAvailable())); },
       {"Advertisement configuration not present", "false"}},
      {"IsRewardedVideoAvailable",
       [&] { report(flag(front().IsRewardedVideoAvailable())); },
       {"Advertisement configuration not present", "false"}},
      // The advert pacing asks both every frame: their line is said once, not every frame.
      {"IsInterstitialAvailable again",
       [&] { report(flag(front().IsInterstitialAvailable())); },
       {"false"}},
      {"IsRewardedVideoAvailable again",
       [&] { report(flag(front().IsRewardedVideoAvailable())); },
       {"false"}},
      {"ShowInterstitial",
       [&] { front().ShowInterstitial([&](bool shown) { report("done " + flag(shown)); }); },
       {"done false", "Advertisement configuration not present"}},
      {"ShowRewardedVideo",
       [&] { front().ShowRewardedVideo([&](bool rewarded) { report("done " + flag(rewarded)); }); },
       {"done false", "Advertisement configuration no present"}},
      {"internal ShowBanner",
       [&] { internal.ShowBanner([&] { report("done"); }); },
       {"done", "Advertisement configuration not present"}},
      {"ShowTestSuite",
       [&] { front().ShowTestSuite(); },
       {"Advertisement configuration no present"}},
      {"HideBanner", [&] { front().HideBanner(); }, {}},
      {"internal HideBanner", [&] { internal.HideBanner([&] { report("done"); }); }, {}},
      {"RefreshUserConsent", [&] { internal.RefreshUserConsent(true); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both are reset for each case: the stored index counts from an empty log, and a text left
    // over from the case before would be inserted into a case that reports nothing.
    log.Clear();
    reported.clear();
    c.call();
    std::vector<std::string> got = Logged();
    if (!reported.empty()) got.insert(got.begin() + static_cast<long>(reportedAt), reported);
    EXPECT_EQ(got, c.expected);
  }
  EXPECT_FALSE(internal.IsSdkInitialized());
}

TEST_F(AdvertisementTest, WithoutABackendABannerRequestWaitsAndShowsNoBackdrop) {
  Launch();
  bool done = false;
  front().ShowBanner([&] { done = true; });
  // Many steps, not one, so a request that gave up waiting after a few frames would be caught.
  Step(120);
  EXPECT_FALSE(done);
  EXPECT_FALSE(front().BannerDisplayed());
  EXPECT_FALSE(front().bannerBackground()->activeSelf());
}

TEST_F(AdvertisementTest, AColouredBannerRunsItsCompletionThenTurnsThenShows) {
  Launch();
  RecordingBackend& backend = AttachRecorder(false);
  std::vector<std::string> order;
  const platform::Color red(1, 0, 0, 1);
  // The completion records the backdrop as it is at that moment. Finding it hidden and not yet
  // red, then shown and red after the step, fixes the order: completion, colour, display.
  front().ShowBanner(red, [&] {
    order.push_back(std::string("done, backdrop ") +
                    (front().bannerBackground()->activeSelf() ? "shown" : "hidden") + ", " +
                    (front().bannerBackgroundImage()->color == red ? "red" : "not red"));
  });
  Step(3);
  EXPECT_TRUE(order.empty()) << "the banner waits for the backend to be ready";
  // The request is held by the front: the backend hears nothing of the banner until it is ready.
  EXPECT_EQ(calls, (std::vector<std::string>{"Initialize"}));
  backend.BecomeReady();
  // One step lets the waiting request see that the backend is ready and carry on to the end.
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"Initialize", "ShowBanner"}));
  EXPECT_EQ(order, (std::vector<std::string>{"done, backdrop hidden, not red"}));
  EXPECT_TRUE(front().BannerDisplayed());
  EXPECT_TRUE(front().bannerBackground()->activeSelf());
  EXPECT_EQ(front().bannerBackgroundImage()->color, red);

  front().HideBanner();
  EXPECT_EQ(calls.back(), "HideBanner") << "the backend gets no completion";
  EXPECT_FALSE(front().bannerBackground()->activeSelf()) << "hidden at once";
}

TEST_F(AdvertisementTest, FullScreenAdvertsKeepTheServicesIntervalBetweenThem) {
  Launch();
  AttachRecorder();
  // Drops the "Initialize" entry, so the lists below hold adverts only.
  calls.clear();
  std::vector<bool> results;
  auto interstitial = [&] {
    front().ShowInterstitial([&](bool shown) { results.push_back(shown); });
  };

  interstitial();  // the first of a run always passes
  JumpWall(10);
  interstitial();  // 10 s later: refused at once, the backend is not asked
  JumpWall(20.5);
  // The refused request does not restart the interval. Had it done so, only 20.5 s would have
  // passed here and this one would be refused as well.
  interstitial();  // 30.5 s after the first
  EXPECT_EQ(results, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(calls, (std::vector<std::string>{"ShowInterstitial", "ShowInterstitial"}));

  // A rewarded video that ended 5 s before delays the next interstitial too.
  JumpWall(60);
  // The last interstitial is 60 s old here and would be 65 s old at the next request, well outside
  // the interval. The refusal that follows can therefore come only from the rewarded video.
  front().ShowRewardedVideo([&](bool rewarded) { results.push_back(rewarded); });
  JumpWall(5);
  interstitial();
  EXPECT_EQ(results, (std::vector<bool>{true, false, true, true, false}));
  EXPECT_EQ(calls.back(), "ShowRewardedVideo");
}

// The debug screen's close control, for each kind of full-screen advert.
struct DebugCase {
  // Also used as the suffix of the test's name, so it may hold only letters, digits and
  // underscores.
  const char* kind;
  bool rewarded;
  // Seconds before the close control accepts a press; it has to agree with the number written in
  // the label.
  float timer;
  const char* label;
};

// Runs the same checks for both kinds of advert, which differ in the request made, the timer and
// the label.
class DebugBackendTest : public AdvertisementTest,
                         public ::testing::WithParamInterface<DebugCase> {};

// The time is approached from both sides: 0.1 s short of the timer the control must still refuse,
// and 0.1 s past it the same press must end the advert.
TEST_P(DebugBackendTest, TheCloseControlCanBePressedOnceItsTimerHasRun) {
  const DebugCase& c = GetParam();
  Launch("debug");
  EXPECT_TRUE(log.Contains(platform::LogType::Log,
                           "Debug advertisement manager in use, nothing to initialize"));
  EXPECT_TRUE(VantoraInternal::Advertisement().IsSdkInitialized());
  EXPECT_TRUE(front().IsInterstitialAvailable());
  EXPECT_TRUE(front().IsRewardedVideoAvailable());

  std::vector<bool> results;
  auto done = [&](bool success) { results.push_back(success); };
  if (c.rewarded)
    front().ShowRewardedVideo(done);
  else
    front().ShowInterstitial(done);
  // The screen is looked up without a step in between, so it has to be created inside the show
  // call itself.
  DebugInterstitial* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetComponent<platform::Canvas>()->sortingOrder, 10);
  ASSERT_NE(screen->interstitialText(), nullptr);
  EXPECT_EQ(screen->interstitialText()->text, c.label);
  HideButton* hide = screen->hideButton();
  ASSERT_NE(hide, nullptr);
  platform::Button* button = hide->GetComponent<platform::Button>();

  Step();
  EXPECT_FALSE(button->interactable);
  Wait(c.timer - 0.1f);
  EXPECT_FALSE(button->interactable) << "0.1 s before the timer";
  // The fill is the share of the timer that has run: 2.9 of 3 s gives about 0.967, and 6.9 of 7 s
  // about 0.986. The tolerance covers the extra step taken above.
  EXPECT_NEAR(hide->HideImage()->fillAmount(), (c.timer - 0.1f) / c.timer, 0.01f);
  button->Press();
  EXPECT_TRUE(results.empty()) << "a press before the timer does nothing";
  Wait(0.2f);
  EXPECT_TRUE(button->interactable);
  // Just over the full timer has run by now, so the fill has to stop at 1.
  EXPECT_FLOAT_EQ(hide->HideImage()->fillAmount(), 1.0f);
  button->Press();
  // Exactly one result: the early press was dropped, not kept for later, and this one answers
  // inside the press.
  EXPECT_EQ(results, (std::vector<bool>{true}));
  // The result comes at once, but the screen's object goes away only with the frame, so one step
  // is needed before looking for it.
  Step();
  EXPECT_EQ(Screen(), nullptr) << "the screen is gone after the frame";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DebugBackendTest,
    ::testing::Values(
        DebugCase{"Interstitial", false, 3,
                  "This is an interstitial debug UI for Editor Preview Purpose\n Hide Timer : 3s"},
        DebugCase{"RewardedVideo", true, 7,
                  "This is a rewarded video debug UI for Editor Preview Purpose \n Hide Timer : "
                  "7s"}),
    [](const auto& info) { return std::string(info.param.kind); });

TEST_F(AdvertisementTest, TheDebugScreensFailControlEndsTheAdvertUnshown) {
  Launch("debug");
  std::vector<bool> results;
  front().ShowInterstitial([&](bool shown) { results.push_back(shown); });
  platform::SceneObject* fail = nullptr;
  // Searches the screen's objects by name. Returning false once the button is found ends the walk,
  // and the cast is needed because the visitor receives const objects while Press changes the
  // button.
  Screen()->gameObject().VisitDepthFirst(true, [&](const platform::SceneObject& o) {
    if (o.name() == "FailButton") fail = const_cast<platform::SceneObject*>(&o);
    return !fail;
  });
  ASSERT_NE(fail, nullptr);
  // Pressed without waiting: unlike the close control, this one has no timer to run down first.
  fail->GetComponent<platform::Button>()->Press();
  EXPECT_EQ(results, (std::vector<bool>{false}));
  Step();
  EXPECT_EQ(Screen(), nullptr);
}

TEST_F(AdvertisementTest, TheDebugBannerIsTheBackdropAndTheOtherCallsWarn) {
  Launch("debug");
  bool done = false;
  front().ShowBanner([&] { done = true; });
  // No step is taken before this check. With the recording backend held back, the same request
  // needed a frame after the backend became ready.
  EXPECT_TRUE(done) << "ready at once: the routine's first check passes";
  EXPECT_TRUE(front().BannerDisplayed());
  EXPECT_TRUE(front().bannerBackground()->activeSelf());
  front().HideBanner();
  EXPECT_FALSE(front().bannerBackground()->activeSelf());

  // Removes the start-up's lines, so the positions below refer to these two calls alone.
  log.Clear();
  front().ShowTestSuite();
  VantoraInternal::Advertisement().RefreshUserConsent(false);
  // Stops the test when the count is wrong, since the checks below index into the list.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].type, platform::LogType::Warning);
  EXPECT_EQ(log.lines()[0].message, "Editor cannot show mediation test");
  EXPECT_EQ(log.lines()[1].message, "Mediation GDPR updated, re-fetching Banners/Inters/Rewarded!");
}

}  // namespace
