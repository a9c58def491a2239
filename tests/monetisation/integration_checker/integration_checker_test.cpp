// The integration checker: the fifteen lines in order with their values (secret keys masked),
// opening, closing and reopening with the same line objects, and the tester's opening gesture.
#include "monetisation/integration_checker/integration_checker.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "monetisation/integration_checker/panel_lines.h"
#include "monetisation/service_sdk/sdk_fixture.h"
#include "platform/display/screen.h"
#include "platform/input/input.h"
#include "platform/input/queued_input_source.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

using VantoraTools::OrlumManager::IntegrationChecker;
using VantoraTools::OrlumManager::IntegrationCheckers::Info;
using VantoraTools::OrlumManager::IntegrationCheckers::Masked;
using VantoraTools::OrlumManager::IntegrationCheckers::Panel;
using VantoraTools::OrlumManager::IntegrationCheckers::Title;

// These tests read the panel back from the scene tree, so a line counts by what the tree really
// holds and not by what was asked of the panel.
class IntegrationCheckerTest : public sdk_test::SdkTest {
 protected:
  // Looks the checker up afresh on every call, so nothing is kept from an earlier launch. Call it
  // only after a tester launch, since the result is dereferenced.
  Panel& panel() {
    IntegrationChecker* checker = engine->FindObjectOfType<IntegrationChecker>(true);
    EXPECT_NE(checker, nullptr) << "a tester build makes the checker";
    return *checker->checkerPanel.get();
  }
  // The visible lines under the panel's list, in order: "title" or "label | value".
  std::vector<std::string> Shown() {
    // The default title's parent is the list that holds titles and values alike, so walking its
    // children gives one display order across both kinds.
    std::vector<std::string> out;
    for (platform::Transform* child : panel().defaultTitle->transform().parent()->children()) {
      platform::SceneObject& o = child->gameObject();
      // This tests the line's own flag, not its parent's. The originals drop out here, and so do
      // lines that a closed panel has switched off.
      if (!o.activeSelf()) continue;
      // A title adds its bare text, such as "-- ORLUM --". A value line adds both texts, such as
      // "State: | SL", where the bar comes from this helper and the colon from the label itself.
      if (auto* title = o.GetComponent<Title>()) out.push_back(title->titleText->text);
      if (auto* info = o.GetComponent<Info>())
        out.push_back(info->titleText->text + " | " + info->valueText->text);
    }
    return out;
  }
  std::set<const platform::SceneObject*> LineObjects() {
    // Addresses stand for identity: two equal sets mean the very same scene objects, which equal
    // texts could not show.
    std::set<const platform::SceneObject*> out;
    for (platform::Transform* child : panel().defaultTitle->transform().parent()->children())
      if (child->gameObject().activeSelf()) out.insert(&child->gameObject());
    return out;
  }
};

TEST_F(IntegrationCheckerTest, OpensWithFifteenLinesAndReusesThemWhenReopened) {
  Launch("", true, true);
  Step();
  // The closed panel already exists in the scene, which is why panel() can find it before the
  // first opening.
  EXPECT_FALSE(panel().IsActivated());
  EXPECT_FALSE(panel().gameObject().activeSelf());

  // Four titles and eleven values make the fifteen lines. The stars are counted from the key's
  // text, 33 for either masked key, so a changed key needs a matching change in the string
  // measured here.
  const std::vector<std::string> expected = {
      "-- ORLUM --",
      "Studio Name: | Throng Studio",
      "Game Name: | Throng",
      "State: | SL",
      "-- FACEBOOK --",
      "Initialized: | Yes",
      "App ID: | placeholder-facebook-app-id-android",
      "-- GAME ANALYTICS --",
      "Initialized: | Yes",
      "Game Key: | placeholder-ga-game-key-android",
      "Secret Key: | " + std::string(std::string("placeholder-ga-secret-key-android").size(), '*'),
      "-- APP FLYER --",
      "Initialized: | Yes",
      "App Key: | " + std::string(std::string("placeholder-appsflyer-key-android").size(), '*'),
      "App ID: | placeholder-appsflyer-app-id-android",
  };
  panel().SetActive(true);
  EXPECT_TRUE(panel().gameObject().activeSelf());
  EXPECT_EQ(Shown(), expected);
  const auto first = LineObjects();
  EXPECT_EQ(first.size(), 15u);
  // The lines are read again after a frame because start-up code that runs on the first frame
  // could switch an original back on.
  Step();
  EXPECT_EQ(Shown(), expected) << "the originals stay hidden after the first frame";

  panel().SetActive(true);  // already open: nothing changes
  EXPECT_EQ(LineObjects(), first);

  // Closing must switch off the lines themselves and empty both registers, the titles kept by the
  // default title and the infos kept by the class. Hiding the panel alone would leave
  // LineObjects() at fifteen.
  panel().SetActive(false);
  EXPECT_FALSE(panel().gameObject().activeSelf());
  EXPECT_TRUE(LineObjects().empty());
  EXPECT_TRUE(panel().defaultTitle->titles.empty());
  EXPECT_TRUE(Info::infos().empty());
  Step();

  panel().SetActive(true);
  EXPECT_EQ(Shown(), expected);
  EXPECT_EQ(LineObjects(), first) << "the second opening makes no new line objects";
}

TEST_F(IntegrationCheckerTest, ATripleTapInTheTopRightCornerOpensAndClosesIt) {
  Launch("", true, true);
  auto source = std::make_unique<platform::QueuedInputSource>();
  // The reference is taken before the source moves into the engine, so the test can still push
  // events into it. It is good only while the engine keeps this source.
  platform::QueuedInputSource& input = *source;
  engine->input().SetSource(std::move(source));
  // Positions are fractions of the screen, so the test does not depend on its size. Heights near
  // 0.95 are the top because y grows upwards.
  const float w = static_cast<float>(engine->screen().width);
  const float h = static_cast<float>(engine->screen().height);
  // Down and Up go in separate frames, each stamped with the clock at that moment, so three taps
  // take six frames before the pause.
  auto taps = [&](int count, glm::vec2 at) {
    for (int i = 0; i < count; ++i) {
      input.Push(platform::PointerEventKind::Down, 0, at, engine->clock().unscaledTime());
      Step();
      input.Push(platform::PointerEventKind::Up, 0, at, engine->clock().unscaledTime());
      Step();
    }
    // Without this pause the double tap below and the first tap of the next group would together
    // count as three.
    Step(60);  // the next taps start a new series
  };
  // The three refused gestures come first, and each leaves the panel closed, so the next one
  // starts from the same state.
  taps(3, {w * 0.5f, h * 0.95f});
  EXPECT_FALSE(panel().IsActivated()) << "top middle";
  taps(3, {w * 0.05f, h * 0.95f});
  EXPECT_FALSE(panel().IsActivated()) << "top left: the inspector's corner";
  taps(2, {w * 0.95f, h * 0.95f});
  EXPECT_FALSE(panel().IsActivated()) << "a double tap";
  taps(3, {w * 0.95f, h * 0.95f});
  EXPECT_TRUE(panel().IsActivated());
  EXPECT_EQ(LineObjects().size(), 15u);
  // The same gesture works as a switch: it closes the panel that it opened.
  taps(3, {w * 0.95f, h * 0.95f});
  EXPECT_FALSE(panel().IsActivated());
}

TEST_F(IntegrationCheckerTest, TheCloseButtonClosesIt) {
  Launch("", true, true);
  panel().SetActive(true);
  platform::Transform* close = panel().transform().Find("CloseButton");
  ASSERT_NE(close, nullptr);
  // Press() goes straight to the button and passes by the pointer events, so this checks the
  // button's wiring and not its place on the screen.
  close->gameObject().GetComponent<platform::Button>()->Press();
  EXPECT_FALSE(panel().IsActivated());
}

TEST_F(IntegrationCheckerTest, OnlyATesterBuildHasIt) {
  Launch();
  EXPECT_EQ(engine->FindObjectOfType<IntegrationChecker>(true), nullptr);
}

TEST_F(IntegrationCheckerTest, AnEmptyLabelHasNoColon) {
  Launch("", true, true);
  panel().SetActive(true);
  // The new line goes to the end of the list, so back() finds it. Its label text is empty, and the
  // leading space belongs to the separator that Shown() adds.
  panel().defaultInfo->AddInfo("", "value only");
  EXPECT_EQ(Shown().back(), " | value only");
}

TEST(IntegrationCheckerMask, OneStarPerCharacter) {
  EXPECT_EQ(Masked(""), "");
  EXPECT_EQ(Masked("abc"), "***");
  // Six bytes hold three characters here, so counting bytes would give six stars. The literal is
  // split before "b" because b is a hexadecimal digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(Masked("\xC3\xA4\xE2\x82\xAC" "b"), "***") << "two- and three-byte characters";
}

}  // namespace
