// The inspector: the scan of marked members, the control each field gets, edits in both
// directions, method calls with defaults, stand-ins and edited or bad arguments, log lines, a
// destroyed target, pinning, and the scale pulse.
#include <gtest/gtest.h>

#include <algorithm>

#include "inspector_fixture.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "toolkit/inspector/field_agents.h"
#include "toolkit/inspector/method_agent.h"
#include "toolkit/inspector/nice_toggle.h"
#include "toolkit/inspector/scrutor.h"
#include "toolkit/inspector/size_animation.h"

namespace inspector_test {
namespace {

using namespace VantoraTools::Scrutor;

// The names keep the order of the record, so a comparison with a list checks the order as well as
// the content.
std::vector<std::string> FieldNames(const Scrutor::Minion& m) {
  std::vector<std::string> names;
  for (const auto& f : m.fields) names.push_back(f.field);
  return names;
}
std::vector<std::string> MethodNames(const Scrutor::Minion& m) {
  std::vector<std::string> names;
  for (const auto& r : m.methods) names.push_back(r.info->name);
  return names;
}

// The object Plain has a behaviour without marked members and stands between the two gadgets. The
// scan must still give exactly two records, in the order A, B.
TEST_F(InspectorTest, TheScanListsMarkedMethodsThenMarkedPublicFieldsOnceForEachBehaviour) {
  Gadget* a = MakeGadget("A");
  engine->CreateObject("Plain")->AddComponent<platform::Behaviour>();
  Gadget* b = MakeGadget("B");
  for (int pass = 0; pass < 2; ++pass) {  // a second scan gives the same records, not more
    Scrutor::Scan({a, b});
    // An assertion and not an expectation, because the lines below index into the list.
    ASSERT_EQ(Scrutor::minions().size(), 2u);
    EXPECT_EQ(Scrutor::minions()[0].behaviour.get(), a);
    EXPECT_EQ(Scrutor::minions()[1].behaviour.get(), b);
    const Scrutor::Minion& first = Scrutor::minions()[0];
    // The private method is listed; the private field and the unmarked one are not.
    EXPECT_EQ(MethodNames(first), (std::vector<std::string>{"Reset", "Grow", "Name", "Secret"}));
    EXPECT_EQ(FieldNames(first),
              (std::vector<std::string>{"level", "ratio", "stepped", "count", "clicks", "floaty",
                                        "label", "on", "mood", "spot", "tint"}));
    EXPECT_EQ(first.methods[0].attribute.description, "Back to start.");
    EXPECT_EQ(first.fields[0].attribute.rangeFloat, (std::pair<float, float>{0, 20}));
    // Index 4 is clicks, the fifth listed field, which is registered with a step of 2.
    EXPECT_EQ(first.fields[4].attribute.stepInt, 2);
  }
}

// Runs Command::FromAnnotation over a table. Each row names the annotation arguments and the full
// expected result, so a row also proves that the arguments it leaves out stay at zero or empty.
TEST(ScrutorCommand, EachArgumentIsReadAndAWrongShapeKeepsItsDefault) {
  struct Case {
    platform::Json args;
    std::string description;
    int stepInt;
    std::pair<int, int> rangeInt;
    float stepFloat;
    std::pair<float, float> rangeFloat;
  };
  // The last row gives a range with one number, a text for a step and a number for a description.
  // Each is dropped on its own and leaves its default in place, without an exception.
  const Case cases[] = {
      {platform::Json::object(), "", 0, {0, 0}, 0, {0, 0}},
      {{{"description", "Change the aspect of the hand."}}, "Change the aspect of the hand.", 0,
       {0, 0}, 0, {0, 0}},
      {{{"stepInt", 3}}, "", 3, {0, 0}, 0, {0, 0}},
      {{{"rangeInt", {-2, 9}}}, "", 0, {-2, 9}, 0, {0, 0}},
      {{{"stepFloat", 0.25}}, "", 0, {0, 0}, 0.25f, {0, 0}},
      {{{"rangeFloat", {-180, 180}}}, "", 0, {0, 0}, 0, {-180, 180}},
      {{{"rangeFloat", {1}}, {"stepInt", "two"}, {"description", 5}}, "", 0, {0, 0}, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    const Scrutor::Command command = Scrutor::Command::FromAnnotation({"Command", c.args});
    EXPECT_EQ(command.description, c.description) << c.args;
    EXPECT_EQ(command.stepInt, c.stepInt) << c.args;
    EXPECT_EQ(command.rangeInt, c.rangeInt) << c.args;
    EXPECT_EQ(command.stepFloat, c.stepFloat) << c.args;
    EXPECT_EQ(command.rangeFloat, c.rangeFloat) << c.args;
  }
}

// Opens the panel on one gadget and compares the class of the agent made for each member with the
// expected one. A Color field has no control, so it must give a log message and no agent.
TEST_F(InspectorTest, EachFieldGetsTheControlOfItsTypeAndAnUnknownTypeIsLogged) {
  Gadget* g = MakeGadget("Gadget");
  // The capture has to exist before Show, since the message about the Color field is written while
  // the controls are built.
  platform::LogCapture log;
  panel().Show();
  ASSERT_EQ(panel().minions.size(), 1u);
  Minion& section = *panel().minions[0];
  // Finds the agent by member name and target and returns its registered class name, or "none"
  // when there is no such agent. Method agents keep the method's name in the same member, so
  // "Grow" can be looked up too.
  auto kindOf = [&](const std::string& field) -> std::string {
    for (auto& a : section.agents)
      if (a && a->field == field && a->target.get() == g)
        return platform::TypeRegistry::Global().FullNameOf(*a);
    return "none";
  };
  EXPECT_EQ(kindOf("level"), "VantoraTools.Scrutor.SliderAgent");
  EXPECT_EQ(kindOf("ratio"), "VantoraTools.Scrutor.InputFieldAgent");
  EXPECT_EQ(kindOf("stepped"), "VantoraTools.Scrutor.CounterAgent");
  EXPECT_EQ(kindOf("count"), "VantoraTools.Scrutor.SliderAgent");
  EXPECT_EQ(kindOf("clicks"), "VantoraTools.Scrutor.CounterAgent");
  EXPECT_EQ(kindOf("floaty"), "VantoraTools.Scrutor.InputFieldAgent");
  EXPECT_EQ(kindOf("label"), "VantoraTools.Scrutor.InputFieldAgent");
  EXPECT_EQ(kindOf("on"), "VantoraTools.Scrutor.ToggleAgent");
  EXPECT_EQ(kindOf("mood"), "VantoraTools.Scrutor.DropAgent");
  EXPECT_EQ(kindOf("spot"), "VantoraTools.Scrutor.VectorAgent");
  EXPECT_EQ(kindOf("tint"), "none");
  EXPECT_EQ(kindOf("Grow"), "VantoraTools.Scrutor.MethodAgent");
  EXPECT_TRUE(log.Contains(platform::LogType::Log,
                           "Color isn't supported (yet) in the Scrutor inspector :("));
  // Fields sit in the section's grid, methods in the section itself.
  EXPECT_EQ(section.fieldHolder->transform().children().size(), 10u);
  // The cells are 300 by 150 here because the panel opens at a scale of 0.75. At a scale of 1 they
  // are 400 by 200, as the resize test shows.
  EXPECT_EQ(section.fieldLayout->cellSize, glm::vec2(400 * 0.75f, 200 * 0.75f));
  EXPECT_NE(section.title->text.find("<b>InspectorTest.Gadget</b>"), std::string::npos);
  EXPECT_NE(section.title->text.find("<b>Gadget</b>"), std::string::npos);
}

// Moves the count slider, whose range is 0 to 20, and checks the field, the agent's value, the
// text and the pulse after each move. The level slider then shows that floats take another path.
TEST_F(InspectorTest, AnIntegerSliderRoundsHalvesToEvenAndPulsesWhenItRounds) {
  Gadget* g = MakeGadget("Gadget");
  panel().Show();
  SliderAgent* count = nullptr;
  for (SliderAgent* s : AgentsOf<SliderAgent>())
    if (s->field == "count") count = s;
  ASSERT_NE(count, nullptr);
  count->pointed = true;  // the finger is on it
  struct Case {
    float position;
    int written;
  };
  // The position times 20 gives the raw value: 0.37 is 7.4 and becomes 7, 0.625 is 12.5 and
  // becomes 12, 0.125 is 2.5 and becomes 2. Rounding halves upwards would give 13 and 3. The pulse
  // is expected at 1.0 as well, where the result is 20.
  for (const Case c : {Case{0.37f, 7}, Case{0.625f, 12}, Case{0.125f, 2}, Case{1.0f, 20}}) {
    // No frame runs between the cases, so a pulse from the previous one would still be playing.
    // Stopping it makes the check below prove that this move started one.
    count->sizeAnim->Stop();
    count->slider->SetValue(c.position);
    EXPECT_EQ(g->count, c.written) << c.position;
    // The dump must read "7" and not "7.0": the agent holds an integer, not a float that happens
    // to be whole.
    EXPECT_EQ(count->value.dump(), std::to_string(c.written));
    EXPECT_TRUE(count->sizeAnim->IsPlaying()) << "the rounding replaced the value";
    EXPECT_EQ(count->currentText->text, std::to_string(c.written));
  }
  // A float slider writes the float as it is, without a pulse.
  SliderAgent* level = nullptr;
  for (SliderAgent* s : AgentsOf<SliderAgent>())
    if (s->field == "level") level = s;
  ASSERT_NE(level, nullptr);
  level->pointed = true;
  // A quarter of the range 0 to 20 is 5, which needs no rounding.
  level->slider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(g->level, 5.0f);
  EXPECT_FALSE(level->sizeAnim->IsPlaying());
  EXPECT_EQ(level->minText->text, "0");
  EXPECT_EQ(level->maxText->text, "20");
}

// Covers both directions: the game changes the fields and a frame later the controls show them,
// then the controls are used and the fields follow at once. The text field adds the cases of focus
// and unreadable text.
TEST_F(InspectorTest, ControlsFollowChangesTheGameMakes) {
  Gadget* g = MakeGadget("Gadget");
  panel().Show();
  // A first frame with the original values, so that the changes below must be picked up by a later
  // refresh and not by the building of the controls.
  Step();
  g->level = 10;
  g->ratio = 2.25f;
  g->clicks = 8;
  Step();
  for (SliderAgent* s : AgentsOf<SliderAgent>())
    if (s->field == "level") {
      // Level 10 in the range 0 to 20 puts the slider at 0.5.
      EXPECT_FLOAT_EQ(s->slider->value(), 0.5f);
      EXPECT_EQ(s->currentText->text, "10");
    }
  for (InputFieldAgent* f : AgentsOf<InputFieldAgent>()) {
    if (f->field == "ratio") {
      EXPECT_EQ(f->input->text(), "2.25");
    }
  }
  for (CounterAgent* c : AgentsOf<CounterAgent>())
    if (c->field == "clicks") {
      EXPECT_EQ(c->currentText->text, "8");
      EXPECT_EQ(c->forwardText->text, "+2");
      // The step is 2: forward takes 8 to 10, and two presses back take it to 6. No frame is
      // needed in between.
      c->forwardButton->Press();
      EXPECT_EQ(g->clicks, 10);
      c->backwardButton->Press();
      c->backwardButton->Press();
      EXPECT_EQ(g->clicks, 6);
    }
  // While the text field has the focus the frame's refresh leaves the text alone.
  for (InputFieldAgent* f : AgentsOf<InputFieldAgent>())
    if (f->field == "ratio") {
      // Select stands for the user entering the field. SetTextWithoutNotify then only places the
      // text, so nothing reaches the gadget until InputEdit is called.
      f->Select();
      f->input->SetTextWithoutNotify("3.5");
      Step();
      EXPECT_EQ(f->input->text(), "3.5");
      f->InputEdit();
      EXPECT_FLOAT_EQ(g->ratio, 3.5f);
      // Text that does not read as a float changes nothing.
      f->input->SetTextWithoutNotify("abc");
      f->InputEdit();
      EXPECT_FLOAT_EQ(g->ratio, 3.5f);
      // This has the form of a number but is far beyond the range of a float, so it must be
      // refused like a text that is no number, and not stored as infinity.
      f->input->SetTextWithoutNotify("1e400");
      f->InputEdit();
      EXPECT_FLOAT_EQ(g->ratio, 3.5f);
      // Once the focus is gone the refresh takes over again and replaces the refused "1e400" with
      // the field's real value.
      f->Deselect();
      Step();
      EXPECT_EQ(f->input->text(), "3.5");
    }
}

// Edits one field through each of the three controls and reads the result from the gadget
// directly, without running a frame.
TEST_F(InspectorTest, ToggleDropDownAndVectorEditTheirFields) {
  Gadget* g = MakeGadget("Gadget");
  panel().Show();
  ToggleAgent* on = AgentsOf<ToggleAgent>().at(0);
  EXPECT_TRUE(on->niceToggle->value);
  on->niceToggle->Press();
  EXPECT_FALSE(g->on);

  DropAgent* mood = AgentsOf<DropAgent>().at(0);
  ASSERT_EQ(mood->dropdown->options.size(), 3u);
  // By the values' numbers: Calm 0, Sleepy 2, Busy 5; the first is selected.
  EXPECT_EQ(mood->dropdown->options[0].text, "Calm");
  EXPECT_EQ(mood->dropdown->options[1].text, "Sleepy");
  EXPECT_EQ(mood->dropdown->options[2].text, "Busy");
  EXPECT_EQ(mood->dropdown->value(), 0);
  EXPECT_FLOAT_EQ(mood->content->sizeDelta().y, 300.0f);
  // Option 1 is Sleepy, whose number is 2. The agent must therefore write the number that belongs
  // to the option, not the option's index.
  mood->dropdown->SetValue(1);
  EXPECT_EQ(g->mood, Mood::Sleepy);

  VectorAgent* spot = AgentsOf<VectorAgent>().at(0);
  EXPECT_EQ(spot->count, 3);
  ASSERT_EQ(spot->inputs.size(), 3u);
  EXPECT_EQ(spot->inputs[1]->input->text(), "2");
  // Only the middle input is edited, so x and z must keep 1 and 3. This shows that one component
  // can change without disturbing the others.
  spot->inputs[1]->input->SetTextWithoutNotify("-4.5");
  spot->inputs[1]->InputEdit();
  EXPECT_EQ(g->spot, glm::vec3(1, -4.5f, 3));
}

// Follows the arguments of a method from their starting values through edits in the controls to
// the call itself. Gadget records each call as a text, so the last entry shows exactly which
// arguments arrived.
TEST_F(InspectorTest, MethodsRunWithDefaultsStandInsAndEditedArguments) {
  Gadget* g = MakeGadget("Gadget");
  platform::LogCapture log;
  panel().Show();
  MethodAgent* grow = nullptr;
  MethodAgent* name = nullptr;
  for (MethodAgent* m : AgentsOf<MethodAgent>()) {
    if (m->field == "Grow") grow = m;
    if (m->field == "Name") name = m;
  }
  ASSERT_NE(grow, nullptr);
  ASSERT_NE(name, nullptr);
  // pBy has no default: 0; pFast and pLoud their defaults, shown by toggles.
  EXPECT_EQ(platform::Json(grow->parametorObjects).dump(), "[0,true,false]");
  // A parameter gets its control by type, as a field does: a text field for the int and toggles
  // for the bools. A cast to the wrong kind gives null, which the assertion below catches before
  // the pointers are used.
  auto* by = dynamic_cast<InputFieldAgent*>(grow->parameterAgents[0].get());
  auto* fast = dynamic_cast<ToggleAgent*>(grow->parameterAgents[1].get());
  auto* loud = dynamic_cast<ToggleAgent*>(grow->parameterAgents[2].get());
  ASSERT_TRUE(by && fast && loud);
  EXPECT_EQ(by->input->text(), "0");
  EXPECT_TRUE(fast->niceToggle->value);
  EXPECT_FALSE(loud->niceToggle->value);
  EXPECT_EQ(by->noon->text, "pBy");
  grow->executeButton->Press();
  ASSERT_FALSE(g->calls.empty());
  EXPECT_EQ(g->calls.back(), "Grow 0 fast quiet");

  by->input->SetTextWithoutNotify("12");
  by->InputEdit();
  // pLoud starts as false, so one press makes it true and turns "quiet" into "loud" in the next
  // call.
  loud->niceToggle->Press();
  grow->executeButton->Press();
  EXPECT_EQ(g->calls.back(), "Grow 12 fast loud");

  // A letter for an integer: the error is logged and nothing is called.
  const size_t calls = g->calls.size();
  by->input->SetTextWithoutNotify("x");
  // No InputEdit comes before this, so Execute has to read the text itself. It reports failure by
  // returning false, and the log names both the method and the parameter.
  EXPECT_FALSE(grow->Execute());
  EXPECT_EQ(g->calls.size(), calls);
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "Grow(pBy): 'x' is not a whole number"));

  // A text without a default starts as "string".
  EXPECT_EQ(platform::Json(name->parametorObjects).dump(), R"(["string"])");
  name->executeButton->Press();
  EXPECT_EQ(g->calls.back(), "Name string");

  // The label is compared after a frame has run. Grow has no description, so the second line has
  // its tags with nothing between them.
  Step();
  EXPECT_EQ(grow->noon->text,
            "<size=15.75>Grow</size>\n<size=9><color=#808080></size>");
}

TEST(ScrutorLogText, IconAndStampByType) {
  using platform::LogType;
  // The parts of the time are not padded: seven minutes past two in the afternoon reads 14:7:9,
  // not 14:07:09.
  EXPECT_EQ(ScrutorGUI::LogText("Hello", LogType::Warning, 14, 7, 9),
            "<sprite name=warning> [14:7:9] Hello");
  EXPECT_EQ(ScrutorGUI::LogText("x", LogType::Error, 9, 5, 3), "<sprite name=error> [9:5:3] x");
  EXPECT_EQ(ScrutorGUI::LogText("x", LogType::Log, 0, 0, 0), "<sprite name=log> [0:0:0] x");
  // Assert and Exception have no icon, but the space that would follow one stays in front of the
  // stamp.
  EXPECT_EQ(ScrutorGUI::LogText("x", LogType::Assert, 23, 59, 59), " [23:59:59] x");
  EXPECT_EQ(ScrutorGUI::LogText("x", LogType::Exception, 1, 2, 3), " [1:2:3] x");
}

// Counts from the number of lines already there, so lines logged before the test do not matter.
// The stamp holds the time of day, so only the text around it is compared.
TEST_F(InspectorTest, TheLogViewMirrorsTheLogWhileThePanelIsEnabled) {
  const size_t before = panel().logs.size();
  platform::Log::Warning("first");
  platform::Log::Message("second");
  ASSERT_EQ(panel().logs.size(), before + 2);
  EXPECT_NE(panel().logs[before]->text.find("<sprite name=warning> ["), std::string::npos);
  EXPECT_NE(panel().logs[before]->text.find("] first"), std::string::npos);
  // While the panel is inactive new messages are not copied, but the lines it already has stay.
  // ClearLogs below works on the inactive panel too.
  panel().gameObject().SetActive(false);
  platform::Log::Message("not mirrored");
  EXPECT_EQ(panel().logs.size(), before + 2);
  panel().ClearLogs();
  EXPECT_TRUE(panel().logs.empty());
}

// Two targets are shown and one is destroyed, to check that the panel cleans up in stages: field
// controls first, the section only when its last control has gone. The other target's section must
// not be affected.
TEST_F(InspectorTest, ADestroyedTargetTakesItsFieldControlsAndThenItsSectionAway) {
  Gadget* keep = MakeGadget("Keep");
  Gadget* gone = MakeGadget("Gone");
  panel().Show();
  ASSERT_EQ(panel().minions.size(), 2u);
  engine->Destroy(&gone->gameObject());
  Step();  // destroyed at the end of this frame
  Step();  // the field controls notice and go; the method controls stay
  ASSERT_EQ(panel().minions.size(), 2u);
  Minion* section = panel().minions[1].get();
  ASSERT_NE(section, nullptr);
  // An empty handle would fail here as well, since the cast of a null pointer is null. The list
  // must have been cleaned up and not merely left with dead entries.
  for (auto& agent : section->agents)
    EXPECT_NE(dynamic_cast<MethodAgent*>(agent.get()), nullptr);
  // The section goes with its last control.
  for (auto& agent : std::vector<platform::Handle<Agent>>(section->agents)) panel().Destroy(*agent);
  // The loop above walks a copy of the list, because destroying agents can change the section's
  // own list. The frame run here lets the destruction take effect and the section be dropped.
  Step();
  EXPECT_EQ(panel().minions.size(), 1u);
  EXPECT_EQ(panel().minions[0]->record.behaviour.get(), keep);
  // Reopening scans again: only the living one.
  panel().Show();
  EXPECT_EQ(panel().minions.size(), 1u);
}

// Pins one control with its watch button, checks where it is docked while the panel is hidden, and
// then releases it with the same button.
TEST_F(InspectorTest, APinnedControlDocksAtTheBottomAndToggleWaitsForItsRelease) {
  MakeGadget("Gadget");
  panel().Show();
  SliderAgent* level = AgentsOf<SliderAgent>().at(0);
  level->watchButton->Press();
  EXPECT_TRUE(panel().Focusing());
  EXPECT_FALSE(panel().shown);
  EXPECT_EQ(level->transform().parent(), &panel().transform());
  // Anchors from (0, 0) to (1, 0) stretch the control along the full bottom edge of its parent,
  // and the height comes from the size alone: 200.
  EXPECT_EQ(level->self->anchorMin(), glm::vec2(0, 0));
  EXPECT_EQ(level->self->anchorMax(), glm::vec2(1, 0));
  EXPECT_FLOAT_EQ(level->self->sizeDelta().y, 200.0f);
  EXPECT_EQ(level->watchButtonBack->color, settings.back);
  panel().Toggle();
  EXPECT_FALSE(panel().shown) << "Toggle does nothing while a control is pinned";
  level->watchButton->Press();  // release: the panel reopens with fresh controls
  // The release rebuilds the controls, so the old pointer level is not used from here on.
  EXPECT_FALSE(panel().Focusing());
  EXPECT_TRUE(panel().shown);
}

// The section and the log line exist before Resize is called, so this checks that existing parts
// are rescaled and not only those made later.
TEST_F(InspectorTest, ResizeScalesTitlesCellsAndLogLines) {
  MakeGadget("Gadget");
  panel().Show();
  platform::Log::Message("a line");
  panel().Resize(1.0f);
  Minion& section = *panel().minions.at(0);
  EXPECT_EQ(section.fieldLayout->cellSize, glm::vec2(400, 200));
  // At a scale of 1 the small and the large text have sizes 12 and 21. The method label in the
  // test above has 9 and 15.75, which is 0.75 times as much.
  EXPECT_NE(section.title->text.find("<size=12>Class </size><size=21><b>"), std::string::npos)
      << section.title->text;
  ASSERT_FALSE(panel().logs.empty());
  EXPECT_FLOAT_EQ(panel().logs.back()->fontSize, 21.0f);
}

// Checks the exact frame on which a pulse ends, and then how Pause and both forms of Play treat
// the timer.
TEST_F(InspectorTest, ASizePulseEndsTheFrameAfterItPassesItsDuration) {
  platform::SceneObject* o = engine->CreateObject("Pulse");
  auto* pulse = o->AddComponent<SizeAnimation>();
  // Each curve rises from 0 to 1 and is added to the normal scale of 1, so the object is twice its
  // size at the end.
  pulse->curve.x = platform::AnimationCurve::Linear(0, 0, 1, 1);
  pulse->curve.y = platform::AnimationCurve::Linear(0, 0, 1, 1);
  pulse->curve.z = platform::AnimationCurve::Linear(0, 0, 1, 1);
  pulse->duration = 1;
  pulse->speed = 2;
  pulse->loop = false;
  int ended = 0;
  auto connection = pulse->onAnimationEnd.Connect([&] { ++ended; });
  pulse->Play(true);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine->Step(1.0f / 64.0f);  // exact in binary
  };
  // Each frame adds 1/64 times 2, or 1/32, so 32 frames bring the timer to exactly 1. Reaching the
  // duration is not yet passing it, so the pulse is still playing. With frames of 1/60 s rounding
  // could move the end by a frame.
  frames(32);  // half a second at double speed: the timer reaches the duration
  EXPECT_TRUE(pulse->IsPlaying());
  frames(1);  // past the end: the curves are still evaluated (held at their last key)
  EXPECT_TRUE(pulse->IsPlaying());
  // The timer is now 33/32, or 1.03125. The pulse stops only on the frame that finds it already
  // past the duration.
  EXPECT_GT(pulse->timer, pulse->duration);
  EXPECT_FLOAT_EQ(o->transform().localScale().x, 2.0f);
  frames(1);  // the end: stopped, raised, scale back
  EXPECT_FALSE(pulse->IsPlaying());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(o->transform().localScale(), glm::vec3(1));

  pulse->Play(true);
  // Ten frames of 1/60 s at double speed bring the timer to about 0.33, well short of the end, so
  // the pulse is still running when it is paused.
  Step(10);
  const float timer = pulse->timer;
  pulse->Pause();
  Step(5);
  EXPECT_FLOAT_EQ(pulse->timer, timer);
  // With false the pulse goes on from the stored timer, and with true it starts again from 0.
  pulse->Play(false);
  EXPECT_FLOAT_EQ(pulse->timer, timer) << "resumes where it stopped";
  pulse->Play(true);
  EXPECT_FLOAT_EQ(pulse->timer, 0.0f);
}

}  // namespace
}  // namespace inspector_test
