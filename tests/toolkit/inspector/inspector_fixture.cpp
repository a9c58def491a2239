/*
 * Builds the inspector panel and its test data entirely in code. The reflection blocks register
 * Mood and Gadget, so the panel can find the marked members and choose a control for them. SetUp
 * then creates the engine and an inactive root, hangs the panel parts and one template per control
 * kind under it, hands them to the ScrutorGUI, and only then activates the root and runs one
 * frame. Tests add their targets with MakeGadget and move time on with Step. TearDown ends the
 * engine before the data folder is removed.
 */
#include "inspector_fixture.h"

#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/reflection/type_registry.h"
#include "support/scratch_folder.h"
#include "toolkit/inspector/field_agents.h"
#include "toolkit/inspector/method_agent.h"
#include "toolkit/inspector/nice_toggle.h"
#include "toolkit/inspector/size_animation.h"

using inspector_test::Gadget;
using inspector_test::Mood;

// The values are registered in the order 0, 5, 2, which is not numeric order. The drop-down test
// relies on this to show that options are sorted by number: Calm, Sleepy, Busy.
THRONG_REFLECT_ENUM_VALUES(Mood, "InspectorTest.Mood", {"Calm", 0}, {"Busy", 5}, {"Sleepy", 2});

// The annotation arguments together with the member's type decide the control. The order of
// registration matters too, since the scan test expects the fields and the methods back in this
// order.
THRONG_REFLECT(Gadget, "InspectorTest.Gadget", platform::Behaviour) {
  type.Field("level", &Gadget::level).Annotate("Command", {{"rangeFloat", {0, 20}}});
  type.Field("ratio", &Gadget::ratio).Annotate("Command");
  type.Field("stepped", &Gadget::stepped).Annotate("Command", {{"stepFloat", 0.5}});
  type.Field("count", &Gadget::count).Annotate("Command", {{"rangeInt", {0, 20}}});
  type.Field("clicks", &Gadget::clicks).Annotate("Command", {{"stepInt", 2}});
  // An int with only a float range: the int control choice ignores rangeFloat, so this field must
  // end up as a text field and not as a slider.
  type.Field("floaty", &Gadget::floaty).Annotate("Command", {{"rangeFloat", {0, 9}}});
  type.Field("label", &Gadget::label).Annotate("Command");
  type.Field("on", &Gadget::on).Annotate("Command");
  type.Field("mood", &Gadget::mood).Annotate("Command");
  type.Field("spot", &Gadget::spot).Annotate("Command");
  type.Field("tint", &Gadget::tint).Annotate("Command");
  // Private hides a marked field from the scan, whereas the private method Secret below is still
  // listed. The pair covers both sides of that rule.
  type.Field("hiddenFloat", &Gadget::hiddenFloat).Private().Annotate("Command");
  type.Field("unmarked", &Gadget::unmarked);
  type.Method("Reset", &Gadget::Reset).Annotate("Command", {{"description", "Back to start."}});
  type.Method("Grow", &Gadget::Grow, {"pBy", "pFast", "pLoud"},
              {platform::Json(true), platform::Json(false)})
      .Annotate("Command");
  type.Method("Name", &Gadget::Name, {"pText"}).Annotate("Command");
  type.Method("Secret", &Gadget::Secret).Private().Annotate("Command");
}

namespace inspector_test {
namespace {

using namespace VantoraTools::Scrutor;

// Each object made here gets a RectTransform, so callers can fetch one with GetComponent without
// adding it first. The size is 200 by 60 unless the caller changes it.
platform::SceneObject* Child(platform::Engine& e, platform::SceneObject& parent,
                             const std::string& name) {
  platform::SceneObject* o = e.CreateObject(name);
  o->transform().SetParent(&parent.transform(), false);
  o->AddComponent<platform::RectTransform>()->SetSizeDelta({200, 60});
  return o;
}

platform::Text* TextChild(platform::Engine& e, platform::SceneObject& parent,
                          const std::string& name) {
  return Child(e, parent, name)->AddComponent<platform::Text>();
}

// A template: an inactive child of the panel with a rectangle, its agent and the common parts.
template <class T>
T* Template(platform::Engine& e, platform::SceneObject& panel, const std::string& name) {
  // The agent's own pointers are wired here for the parts that all templates share. The parts
  // specific to one kind are added by SetUp afterwards, under the object that is inactive by then.
  platform::SceneObject* o = Child(e, panel, name);
  auto* agent = o->AddComponent<T>();
  agent->self = o->GetComponent<platform::RectTransform>();
  agent->sizeAnim = o->AddComponent<SizeAnimation>();
  // A short pulse that does not loop, so it ends by itself. Tests that look at IsPlaying within
  // the same frame still see it running.
  agent->sizeAnim->duration = 0.25f;
  agent->sizeAnim->loop = false;
  agent->noon = TextChild(e, *o, "Label");
  platform::SceneObject* watch = Child(e, *o, "Watch");
  watch->AddComponent<platform::Image>();
  agent->watchButton = watch->AddComponent<platform::Button>();
  // The back image is the one on the button's own object, and the icon is a separate child, so the
  // two can be coloured independently.
  agent->watchButtonBack = watch->GetComponent<platform::Image>();
  agent->watchButtonIcon = Child(e, *watch, "Icon")->AddComponent<platform::Image>();
  o->SetActive(false);
  return agent;
}

}  // namespace

void InspectorTest::SetUp() {
  // The engine gets a scratch folder as its data folder, so whatever it stores there goes away
  // with the test.
  dataDir = test_support::ScratchFolder("data");
  platform::EngineConfig config;
  config.dataDir = dataDir;
  engine = std::make_unique<platform::Engine>(config);
  platform::Engine& e = *engine;
  // The panel is a canvas of its own at the root, so that it survives scene loads.
  platform::SceneObject* root = e.CreateObject("Scrutor");
  root->AddComponent<platform::Canvas>();
  root->AddComponent<platform::RectTransform>();
  root->SetActive(false);  // started once its templates are in place
  canvas = root;
  auto* gui = root->AddComponent<ScrutorGUI>();
  // The panel points at the fixture's own settings, so a test can compare colours with the same
  // object the panel uses.
  gui->settings = &settings;
  gui->self = root->GetComponent<platform::RectTransform>();
  gui->header = Child(e, *root, "Header")->GetComponent<platform::RectTransform>();
  gui->background = Child(e, *root, "Background")->AddComponent<platform::Image>();
  platform::SceneObject* agents = Child(e, *root, "Agents");
  gui->agentsPanel = agents->GetComponent<platform::RectTransform>();
  gui->content = Child(e, *agents, "Content")->GetComponent<platform::RectTransform>();
  platform::SceneObject* logsPage = Child(e, *root, "Logs");
  gui->logsPanel = logsPage->GetComponent<platform::RectTransform>();
  gui->logsHolder = Child(e, *logsPage, "Lines")->GetComponent<platform::RectTransform>();
  gui->agentsButtonImage = Child(e, *root, "AgentsTab")->AddComponent<platform::Image>();
  gui->logsButtonImage = Child(e, *root, "LogsTab")->AddComponent<platform::Image>();

  // A section.
  platform::SceneObject* section = Child(e, *root, "Section");
  // The section template. Field controls go into the grid, while method controls are placed
  // directly under the section, so only the grid needs a layout here.
  auto* minion = section->AddComponent<Minion>();
  minion->self = section->GetComponent<platform::RectTransform>();
  minion->title = TextChild(e, *section, "Title");
  platform::SceneObject* grid = Child(e, *section, "Fields");
  minion->fieldHolder = grid->GetComponent<platform::RectTransform>();
  minion->fieldLayout = grid->AddComponent<platform::GridLayoutGroup>();
  section->SetActive(false);
  gui->minionAgent = section;

  auto* slider = Template<SliderAgent>(e, *root, "SliderAgent");
  platform::SceneObject* track = Child(e, slider->gameObject(), "Slider");
  slider->slider = track->AddComponent<platform::Slider>();
  slider->currentText = TextChild(e, slider->gameObject(), "Current");
  slider->minText = TextChild(e, slider->gameObject(), "Min");
  slider->maxText = TextChild(e, slider->gameObject(), "Max");
  gui->sliderAgent = &slider->gameObject();

  auto* counter = Template<CounterAgent>(e, *root, "CounterAgent");
  // The button texts carry the step, for example "+2" on the forward button for clicks, and the
  // separate Current text shows the field's value.
  platform::SceneObject* back = Child(e, counter->gameObject(), "Backward");
  back->AddComponent<platform::Image>();
  counter->backwardButton = back->AddComponent<platform::Button>();
  counter->backwardText = TextChild(e, *back, "Text");
  platform::SceneObject* fwd = Child(e, counter->gameObject(), "Forward");
  fwd->AddComponent<platform::Image>();
  counter->forwardButton = fwd->AddComponent<platform::Button>();
  counter->forwardText = TextChild(e, *fwd, "Text");
  counter->currentText = TextChild(e, counter->gameObject(), "Current");
  gui->counterAgent = &counter->gameObject();

  auto* field = Template<InputFieldAgent>(e, *root, "FieldAgent");
  platform::SceneObject* box = Child(e, field->gameObject(), "Input");
  box->AddComponent<platform::Image>();
  field->input = box->AddComponent<platform::InputField>();
  field->input->textComponent = TextChild(e, *box, "Text");
  gui->fieldAgent = &field->gameObject();

  auto* toggle = Template<ToggleAgent>(e, *root, "ToggleAgent");
  platform::SceneObject* sw = Child(e, toggle->gameObject(), "Switch");
  auto* nice = sw->AddComponent<NiceToggle>();
  nice->backImage = sw->AddComponent<platform::Image>();
  nice->backRT = sw->GetComponent<platform::RectTransform>();
  platform::SceneObject* knob = Child(e, *sw, "Knob");
  // Replaces the 200 by 60 that Child gave with a square as high as the switch.
  knob->GetComponent<platform::RectTransform>()->SetSizeDelta({60, 60});
  nice->centerImage = knob->AddComponent<platform::Image>();
  nice->centerRT = knob->GetComponent<platform::RectTransform>();
  nice->text = TextChild(e, *sw, "Text");
  nice->trueSet.text = "ON";
  nice->falseSet.text = "OFF";
  toggle->niceToggle = nice;
  // The agent and the NiceToggle share one image: the background of the switch.
  toggle->back = nice->backImage;
  gui->toggleAgent = &toggle->gameObject();

  auto* drop = Template<DropAgent>(e, *root, "DropAgent");
  platform::SceneObject* list = Child(e, drop->gameObject(), "Dropdown");
  list->AddComponent<platform::Image>();
  drop->dropdown = list->AddComponent<platform::Dropdown>();
  drop->content = Child(e, *list, "Content")->GetComponent<platform::RectTransform>();
  gui->dropAgent = &drop->gameObject();

  auto* vector = Template<VectorAgent>(e, *root, "VectorAgent");
  // One input for each component of a vec3. These inner agents are wired by hand and not through
  // Template, so they have no label, pulse or watch button of their own.
  for (int i = 0; i < 3; ++i) {
    platform::SceneObject* input = Child(e, vector->gameObject(), "Input" + std::to_string(i));
    auto* sub = input->AddComponent<InputFieldAgent>();
    sub->self = input->GetComponent<platform::RectTransform>();
    input->AddComponent<platform::Image>();
    sub->input = input->AddComponent<platform::InputField>();
    sub->input->textComponent = TextChild(e, *input, "Text");
    vector->inputs.emplace_back(sub);
  }
  gui->vectorAgent = &vector->gameObject();

  // Only the execute button is specific to this template. The controls for a method's parameters
  // are of the other kinds, such as a text field for an int and a toggle for a bool.
  auto* method = Template<MethodAgent>(e, *root, "MethodAgent");
  platform::SceneObject* run = Child(e, method->gameObject(), "Execute");
  run->AddComponent<platform::Image>();
  method->executeButton = run->AddComponent<platform::Button>();
  gui->methodAgent = &method->gameObject();

  // A log line is a bare text without an agent, and it is not switched off as the control
  // templates are.
  platform::Text* logLine = TextChild(e, *root, "LogLine");
  gui->logAgent = &logLine->gameObject();

  panel_ = gui;
  root->SetActive(true);  // the templates stay inactive
  Step();                 // the panel's first start (it refreshes once)
}

// The engine goes first, while the settings its panel points at still exist. Left to the member
// destructors, the settings would be destroyed before the engine, because they are declared after
// it.
void InspectorTest::TearDown() {
  engine.reset();
  std::filesystem::remove_all(dataDir);
}

// Runs whole frames of a fixed length, so results do not depend on the speed of the machine. Zero
// frames does nothing.
void InspectorTest::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
}

// The engine owns the gadget, and the pointer is good until the object or the engine is destroyed.
// Tests call Show afterwards, so that the panel scans and lists it.
Gadget* InspectorTest::MakeGadget(const std::string& name) {
  return engine->CreateObject(name)->AddComponent<Gadget>();
}

}  // namespace inspector_test
