// A menu's state machine: hook and callback orders, requests that are ignored or answered at once,
// which transition plays, a show cutting a hide short, and where a hidden menu rests.
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace menus_test {
namespace {

using States = Menus::Menu::States;

// One request made to a single menu, with the expected journal split in two: entries written
// inside the call and entries added by later frames. The split shows whether a request is answered
// at once or by the end of a transition.
struct OrderCase {
  const char* name;
  bool startShown;
  // Gives the menu both a show and a hide transition, so a case can also prove that a request
  // ignores them.
  bool withTransition;
  // Receives the callback to pass on. It writes "callback" into the same journal as the hooks,
  // which makes its place among them checkable.
  std::function<void(Menus::Menu&, std::function<void()>)> request;
  Strings duringCall;  // journal right after the call
  Strings atEnd;       // what the transition's end adds
  // Must be Shown or Hidden, since the test also derives from it whether the object is active.
  States endState;
};

class HookOrderTest : public MenuTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(HookOrderTest, HooksAndCallbackInOrder) {
  const OrderCase& c = GetParam();
  JournalMenu& a = AddMenu("A", c.startShown);
  if (c.withTransition) {
    a.transitionIn = &fadeIn;
    a.transitionOut = &fadeOut;
  }
  Menus::MenuManager& m = Start();
  // Removes the show hooks that a menu starting shown wrote during start-up.
  journal.clear();
  c.request(a, Note("callback"));
  EXPECT_EQ(journal, c.duringCall);
  // Cleared between the two checks so that the second list holds only what the following frames
  // add.
  journal.clear();
  // Fifteen frames are 0.3 s, more than either fade takes. The immediate cases use the same wait
  // to show that nothing follows later.
  Step(15);
  EXPECT_EQ(journal, c.atEnd);
  EXPECT_EQ(a.State(), c.endState);
  EXPECT_EQ(a.gameObject().activeSelf(), c.endState == States::Shown);
  EXPECT_FALSE(m.IsBlocked());
}

// The order is not symmetric: a show calls back before its end hooks, a hide after them. A request
// for the state already reached runs only the callback, while one for the state already being
// approached is dropped together with its callback.
INSTANTIATE_TEST_SUITE_P(
    Requests, HookOrderTest,
    ::testing::Values(OrderCase{"ShowImmediately",
                                false,
                                true,
                                [](Menus::Menu& m, std::function<void()> cb) {
                                  // Transitions are set on the menu, yet the whole sequence has to
                                  // appear inside the call.
                                  m.ShowImmediately(cb);
                                },
                                {"A OnShowStart", "A OnShowStartEvent", "callback", "A OnShowEnd",
                                 "A OnShowEndEvent"},
                                {},
                                States::Shown},
                      OrderCase{
                          "HideImmediately",
                          true,
                          true,
                          [](Menus::Menu& m, std::function<void()> cb) { m.HideImmediately(cb); },
                          {"A OnHideStart", "A OnHideStartEvent", "A OnHideEnd", "A OnHideEndEvent",
                           "callback"},
                          {},
                          States::Hidden},
                      OrderCase{"ShowWithTransition",
                                false,
                                true,
                                [](Menus::Menu& m, std::function<void()> cb) { m.Show(cb); },
                                {"A OnShowStart", "A OnShowStartEvent"},
                                {"callback", "A OnShowEnd", "A OnShowEndEvent"},
                                States::Shown},
                      OrderCase{"HideWithTransition",
                                true,
                                true,
                                [](Menus::Menu& m, std::function<void()> cb) { m.Hide(cb); },
                                {"A OnHideStart", "A OnHideStartEvent"},
                                {"A OnHideEnd", "A OnHideEndEvent", "callback"},
                                States::Hidden},
                      OrderCase{"ShowWithoutAnyTransition",
                                false,
                                false,
                                [](Menus::Menu& m, std::function<void()> cb) { m.Show(cb); },
                                {"A OnShowStart", "A OnShowStartEvent", "callback", "A OnShowEnd",
                                 "A OnShowEndEvent"},
                                {},
                                States::Shown},
                      OrderCase{"HideWithoutAnyTransition",
                                true,
                                false,
                                [](Menus::Menu& m, std::function<void()> cb) { m.Hide(cb); },
                                {"A OnHideStart", "A OnHideStartEvent", "A OnHideEnd",
                                 "A OnHideEndEvent", "callback"},
                                {},
                                States::Hidden},
                      OrderCase{"ShowOnShown",
                                true,
                                true,
                                [](Menus::Menu& m, std::function<void()> cb) { m.Show(cb); },
                                {"callback"},
                                {},
                                States::Shown},
                      OrderCase{"HideOnHidden",
                                false,
                                true,
                                [](Menus::Menu& m, std::function<void()> cb) { m.Hide(cb); },
                                {"callback"},
                                {},
                                States::Hidden},
                      OrderCase{"ShowOnShowing",
                                false,
                                true,
                                [](Menus::Menu& m, std::function<void()> cb) {
                                  // The first request passes no callback, so the missing
                                  // "callback" entry shows that the second one was dropped and not
                                  // queued behind the running show.
                                  m.Show();
                                  m.Show(cb);
                                },
                                {"A OnShowStart", "A OnShowStartEvent"},
                                {"A OnShowEnd", "A OnShowEndEvent"},
                                States::Shown},
                      OrderCase{"HideOnHiding",
                                true,
                                true,
                                [](Menus::Menu& m, std::function<void()> cb) {
                                  // The same for hiding; the menu starts shown so that the first
                                  // request really begins a hide.
                                  m.Hide();
                                  m.Hide(cb);
                                },
                                {"A OnHideStart", "A OnHideStartEvent"},
                                {"A OnHideEnd", "A OnHideEndEvent"},
                                States::Hidden}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ShowAndHideBlockWhileTheirTransitionRuns) {
  JournalMenu& a = AddMenu("A");
  a.transitionIn = &fadeIn;
  Menus::MenuManager& m = Start();
  a.Show();
  EXPECT_EQ(a.State(), States::Show);
  EXPECT_TRUE(a.gameObject().activeSelf());
  EXPECT_TRUE(BlockerActive());
  // Eleven frames are 0.22 s, just past the end of the fade, when the end step sets the state and
  // releases the block.
  Step(11);
  EXPECT_EQ(a.State(), States::Shown);
  EXPECT_FALSE(BlockerActive());
  // The menu has no hide transition of its own here, so one is passed in. The last argument keeps
  // the hide from taking a block, and input stays open while it runs.
  a.Hide(nullptr, &fadeOut, false);
  EXPECT_EQ(a.State(), States::Hide);
  EXPECT_FALSE(m.IsBlocked()) << "autoBlock off";
}

TEST_F(MenuTest, TheArgumentWinsOverTheMenusTransitionWhichWinsOverTheManagers) {
  JournalMenu& a = AddMenu("A");
  Menus::MenuManager& m = Start();
  // Three fades that differ only in start alpha. A show applies that alpha inside the call, so
  // reading it without running a frame tells which fade was chosen.
  Transitions::Fade managers, own, argument;
  managers._fromAlpha = 0.1f;
  own._fromAlpha = 0.2f;
  argument._fromAlpha = 0.3f;
  m.transitionIn = &managers;
  a.Show();
  EXPECT_FLOAT_EQ(Alpha(a), 0.1f);
  // Each show is still running, and a further Show would be ignored in that state. Going to Hidden
  // first lets the next one start.
  a.HideImmediately();
  a.transitionIn = &own;
  a.Show();
  EXPECT_FLOAT_EQ(Alpha(a), 0.2f);
  a.HideImmediately();
  // The second argument leaves other shown menus alone; the third is the transition that wins over
  // both stored ones.
  a.Show(nullptr, false, &argument);
  EXPECT_FLOAT_EQ(Alpha(a), 0.3f);
  a.HideImmediately();
  {
    // The fade dies at the end of this block while the menu still refers to it. It had replaced
    // the menu's earlier fade, so the choice falls through to the manager's 0.1, not to 0.2.
    Transitions::Fade gone;
    gone._fromAlpha = 0.9f;
    a.transitionIn = &gone;
  }
  a.Show();
  EXPECT_FLOAT_EQ(Alpha(a), 0.1f) << "a destroyed asset counts as absent";
  // The last show still runs on a local fade, so it is stopped before that object goes out of
  // scope.
  m.StopTransition(a);
}

TEST_F(MenuTest, AShowDuringAHideCutsTheHideShort) {
  JournalMenu& a = AddMenu("A", true);
  a.transitionOut = &fadeOut;
  a.transitionIn = &slideIn;
  Menus::MenuManager& m = Start();
  bool hideCalledBack = false;
  a.Hide([&] { hideCalledBack = true; });
  Step(5);
  // Drops the hide's start hooks, so the journal below holds only what happens from the show
  // onwards.
  journal.clear();
  a.Show(Note("shown"));
  EXPECT_EQ(Position(a), glm::vec2(0, -800)) << "the show begins with its own start values";
  // The count is 1 and not 2: the hide's block is released as the show takes its own. A leftover
  // one would keep the screen blocked for good.
  EXPECT_EQ(m.BlockCount(), 1);
  // 0.4 s is enough for the slide and also for the old hide, whose end would have deactivated the
  // menu again.
  Step(20);
  EXPECT_FALSE(hideCalledBack);
  EXPECT_EQ(journal, (Strings{"A OnShowStart", "A OnShowStartEvent", "shown", "A OnShowEnd",
                              "A OnShowEndEvent"}))
      << "no hide end hooks";
  EXPECT_EQ(a.State(), States::Shown);
  EXPECT_TRUE(a.gameObject().activeSelf());
  EXPECT_EQ(Position(a), glm::vec2(0, 0));
  EXPECT_FALSE(m.IsBlocked());
}

TEST_F(MenuTest, ShowClosingShownMenusHidesItselfAndShowsAgain) {
  JournalMenu& a = AddMenu("A", true);
  JournalMenu& b = AddMenu("B", true);
  a.transitionOut = &fadeOut;
  a.transitionIn = &fadeIn;
  b.transitionOut = &fadeOut;
  Menus::MenuManager& m = Start();
  journal.clear();
  // True hides all shown menus first, this one included. That is why a menu already shown goes
  // through a hide start and a new show here, instead of just being answered at once.
  a.Show(nullptr, true);
  EXPECT_EQ(journal, (Strings{"A OnHideStart", "A OnHideStartEvent", "B OnHideStart",
                              "B OnHideStartEvent", "A OnShowStart", "A OnShowStartEvent"}));
  EXPECT_EQ(a.State(), States::Show);
  EXPECT_EQ(Alpha(a), 0.0f) << "the show transition's start";
  Step(15);
  EXPECT_EQ(a.State(), States::Shown);
  // Only A's hide was cut short by its own show; B's runs to its end.
  EXPECT_EQ(b.State(), States::Hidden);
  EXPECT_FALSE(m.IsBlocked());
}

TEST_F(MenuTest, AHiddenMenuRestsInItsHideTransitionsStartLook) {
  JournalMenu& a = AddMenu("A", true);
  a.transitionOut = &fadeOut;
  Start();
  a.Hide();
  // At 0.1 s the fade is under way and the alpha has dropped below 1, so the 1 read later is a
  // reset and not an alpha that never changed.
  Step(5);
  EXPECT_LT(Alpha(a), 1.0f);
  Step(10);
  EXPECT_EQ(a.State(), States::Hidden);
  EXPECT_FALSE(a.gameObject().activeSelf());
  // Left at the fade's end value, the menu would stay faded out in a later show that does not
  // animate alpha.
  EXPECT_EQ(Alpha(a), 1.0f) << "reset to the fade's start alpha";
}

TEST_F(MenuTest, ImmediateRequestsLeaveARunningTransitionToFinishItsWay) {
  JournalMenu& a = AddMenu("A");
  a.transitionIn = &fadeIn;
  Menus::MenuManager& m = Start();
  a.Show();
  // The state changes at once, but the fade's routine stays alive, unlike a Show during a hide,
  // which stops it. Its end step then sets Shown again and releases the block.
  a.HideImmediately();
  EXPECT_EQ(a.State(), States::Hidden);
  Step(15);
  EXPECT_EQ(a.State(), States::Shown) << "the show's end step still ran";
  EXPECT_FALSE(m.IsBlocked());
}

}  // namespace
}  // namespace menus_test
