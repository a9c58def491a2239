/*
 * Runs the inspector panel: it scans live behaviours, builds a section of controls for each from
 * template objects, and keeps a list of log lines. Refresh is the centre: it destroys the old
 * sections, rescans, copies a section per record, fills it with method controls and then field
 * controls made by Agent, and leaves fonts and layout to a routine one frame later. Show and
 * UnFocus go through Refresh, so sections do not outlive a reopening. Focus lifts one control out
 * of its section while the rest is hidden, and UnFocus must put it back before the rebuild.
 */
#include "toolkit/inspector/scrutor_gui.h"

#include "platform/base/clock.h"
#include "platform/content/template.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "toolkit/inspector/agent.h"
#include "toolkit/inspector/field_agents.h"
#include "toolkit/inspector/method_agent.h"
#include "toolkit/inspector/minion.h"
#include "toolkit/inspector/settings.h"

namespace VantoraTools::Scrutor {
namespace {

// Holds the panel that started last. Being a handle, it reads as empty once that panel is
// destroyed, so current() gives null before Start and after the panel's end.
platform::Handle<ScrutorGUI>& Current() {
  static platform::Handle<ScrutorGUI> panel;
  return panel;
}

std::string Number(float value) { return Agent::Text(platform::Json(value)); }

// Makes a control from a template object. Gives null when the template handle is empty or the copy
// has no T, so callers test the result before using it.
template <class T>
T* Copy(const platform::Handle<platform::SceneObject>& original, platform::Transform* parent) {
  platform::SceneObject* source = original.get();
  if (!source) return nullptr;
  platform::SceneObject* copy = platform::Instantiate(*source, parent);
  return copy ? copy->GetComponent<T>() : nullptr;
}

bool IsZero(std::pair<float, float> range) {
  // Compares the squared length, so a pair within about 0.00001 of (0, 0) counts as no range,
  // while {0, 20} gives 400 and is one.
  return range.first * range.first + range.second * range.second < 1e-10f;
}

platform::Routine RebuildAfterAFrame(ScrutorGUI& panel) {
  // The content may have gone during the wait, so it is looked up afterwards. Fonts are set before
  // the rebuild because they change the text sizes it measures.
  co_await platform::NextFrame{};
  platform::RectTransform* content = panel.content.get();
  if (!content) co_return;
  if (panel.settings && !panel.settings->basic.empty())
    for (platform::Text* text : content->gameObject().GetComponentsInChildren<platform::Text>())
      text->font = panel.settings->basic;
  platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
}

}  // namespace

ScrutorGUI* ScrutorGUI::current() { return Current().get(); }

float ScrutorGUI::HeaderSize() const { return settings ? settings->HeaderSize() : 21.0f * 0.75f; }
float ScrutorGUI::ParagraphSize() const {
  return settings ? settings->ParagraphSize() : 12.0f * 0.75f;
}

void ScrutorGUI::Start() {
  platform::engine().DontDestroyOnLoad(&gameObject());
  Current() = platform::Handle<ScrutorGUI>(this);
  OpenAgents();
  Refresh();
}

void ScrutorGUI::OnEnable() {
  // The callback captures this, so the subscription has to end before the panel does; OnDisable
  // and OnDestroy both reset it. Lines logged while the panel is disabled are not collected.
  logSubscription_ = platform::Log::Subscribe([this](const platform::LogLine& line) {
    HandleLog(line.message, "", line.type);
  });
}

void ScrutorGUI::OnDisable() { logSubscription_.Reset(); }

void ScrutorGUI::OnDestroy() {
  logSubscription_.Reset();
  // A newer panel may have taken the place since, and its entry must stay.
  if (Current().get() == this) Current() = nullptr;
}

void ScrutorGUI::HandleLog(const std::string& logString, const std::string& stackTrace,
                           platform::LogType type) {
  Log(logString, stackTrace, type);
}

void ScrutorGUI::OpenAgents() {
  if (agentsPanel) agentsPanel->gameObject().SetActive(true);
  if (logsPanel) logsPanel->gameObject().SetActive(false);
  if (settings) {
    if (agentsButtonImage) agentsButtonImage->color = settings->button;
    if (logsButtonImage) logsButtonImage->color = settings->dark;
  }
}

void ScrutorGUI::OpenLogs() {
  if (agentsPanel) agentsPanel->gameObject().SetActive(false);
  if (logsPanel) logsPanel->gameObject().SetActive(true);
  if (settings) {
    if (agentsButtonImage) agentsButtonImage->color = settings->dark;
    if (logsButtonImage) logsButtonImage->color = settings->button;
  }
}

// The time is written without padding: a warning at 09:05:03 gives its icon, then "[9:5:3]" and
// the message. Assert and Exception have no icon, so their text starts with the space before the
// bracket.
std::string ScrutorGUI::LogText(const std::string& pLog, platform::LogType pType, int pHour,
                                int pMinute, int pSecond) {
  std::string text;
  switch (pType) {
    case platform::LogType::Error:
      text = "<sprite name=error>";
      break;
    case platform::LogType::Warning:
      text = "<sprite name=warning>";
      break;
    case platform::LogType::Log:
      text = "<sprite name=log>";
      break;
    case platform::LogType::Assert:
    case platform::LogType::Exception:
      break;
  }
  return text + " [" + std::to_string(pHour) + ":" + std::to_string(pMinute) + ":" +
         std::to_string(pSecond) + "] " + pLog;
}

void ScrutorGUI::Log(const std::string& pLog, const std::string& pTrace, platform::LogType pType) {
  platform::Text* line = Copy<platform::Text>(logAgent, logsHolder ? &logsHolder->transform() : nullptr);
  if (!line) return;
  if (settings) line->font = settings->basic;
  const platform::LocalDateTime now = platform::engine().clock().LocalNow();
  line->text = LogText(pLog, pType, now.hour, now.minute, now.second);
  // Refresh keeps the template inactive, so a copy of it has to be switched on.
  line->gameObject().SetActive(true);
  logs.emplace_back(line);
}

void ScrutorGUI::ClearLogs() {
  for (auto& line : logs)
    if (line) platform::engine().Destroy(&line->gameObject());
  logs.clear();
}

void ScrutorGUI::Clear() {
  for (auto& section : minions)
    if (section) platform::engine().Destroy(&section->gameObject());
  minions.clear();
}

// Sizes are written into the text itself, so a change of scale means building the title again, as
// Resize does. Without settings the words Class and GameObject get 9 and the names 15.75. A
// destroyed behaviour leaves both names blank.
std::string ScrutorGUI::Title(const Scrutor::Minion& record) const {
  const std::string h = Number(HeaderSize()), p = Number(ParagraphSize());
  platform::Behaviour* behaviour = record.behaviour.get();
  const std::string className =
      behaviour ? platform::TypeRegistry::Global().FullNameOf(*behaviour) : "";
  const std::string objectName = behaviour ? behaviour->gameObject().name() : "";
  return "<size=" + p + ">Class </size><size=" + h + "><b>" + className + "</b></size><size=" +
         p + "> GameObject </size><size=" + h + "><b>" + objectName + "</b></size>";
}

::VantoraTools::Scrutor::Agent* ScrutorGUI::Agent(platform::Behaviour& m, const std::string& f,
                         const Scrutor::Command& attribute) {
  const platform::TypeInfo* type = platform::TypeRegistry::Global().TypeOf(m);
  const platform::FieldInfo* info = type ? type->FindField(f) : nullptr;
  if (!info) return nullptr;
  const platform::Json current = info->Read(m);
  if (current.is_null()) return nullptr;
  // No parent is given here: the copy starts outside any section, and Refresh moves it under
  // fieldHolder.
  platform::Transform* holder = nullptr;
  class Agent* made = nullptr;
  // Shared by the branches and run before Load, so that target and field are in place when a
  // control loads. A null agent, from a failed Copy, leaves made null.
  auto finish = [&](class Agent* agent) {
    if (!agent) return;
    agent->gameObject().SetActive(true);
    agent->target = platform::Handle<platform::Behaviour>(&m);
    agent->field = f;
    made = agent;
  };
  const std::string& typeName = info->typeName;
  if (typeName == "float") {
    // A range wins over a step: rangeFloat {0, 20} gives a slider even with stepFloat set. With no
    // range a step gives a counter, and with neither the value gets an input field.
    if (!IsZero(attribute.rangeFloat)) {
      auto* slider = Copy<SliderAgent>(sliderAgent, holder);
      finish(slider);
      if (slider) slider->Load(attribute.rangeFloat.first, attribute.rangeFloat.second);
    } else if (attribute.stepFloat == 0) {
      auto* field = Copy<InputFieldAgent>(fieldAgent, holder);
      finish(field);
      if (field) field->Load();
    } else {
      auto* counter = Copy<CounterAgent>(counterAgent, holder);
      finish(counter);
      if (counter) counter->Load(attribute.stepFloat);
    }
  } else if (typeName == "int") {
    const auto range = attribute.rangeInt;
    // Same order of choice as for float, but compared exactly: {0, 5} is a range, while {0, 0}
    // with stepInt 2 gives a counter.
    if (range.first != 0 || range.second != 0) {
      auto* slider = Copy<SliderAgent>(sliderAgent, holder);
      finish(slider);
      if (slider) slider->Load(static_cast<float>(range.first), static_cast<float>(range.second));
    } else if (attribute.stepInt != 0) {
      auto* counter = Copy<CounterAgent>(counterAgent, holder);
      finish(counter);
      if (counter) counter->Load(static_cast<float>(attribute.stepInt));
    } else {
      auto* field = Copy<InputFieldAgent>(fieldAgent, holder);
      finish(field);
      if (field) field->Load();
    }
  } else if (typeName == "string") {
    auto* field = Copy<InputFieldAgent>(fieldAgent, holder);
    finish(field);
    if (field) field->Load();
  } else if (typeName == "bool") {
    auto* toggle = Copy<ToggleAgent>(toggleAgent, holder);
    finish(toggle);
    if (toggle) toggle->Load();
  } else if (platform::TypeRegistry::Global().FindEnum(typeName)) {
    auto* drop = Copy<DropAgent>(dropAgent, holder);
    finish(drop);
    if (drop) drop->Load();
  } else if (typeName == "Vector2" || typeName == "Vector3") {
    auto* vector = Copy<VectorAgent>(vectorAgent, holder);
    finish(vector);
    if (vector) vector->Load();
  }
  // Still null for a type that no branch takes; Refresh then logs the type name and skips the
  // field.
  return made;
}

void ScrutorGUI::Refresh() {
  Clear();
  if (platform::RectTransform* rect = self.get()) {
    rect->SetOffsetMin(glm::vec2(0.0f));
    rect->SetOffsetMax(glm::vec2(0.0f));
    rect->transform().SetAsLastSibling();
  }
  if (logAgent) logAgent->SetActive(false);
  Scrutor::Scan(platform::engine().FindObjectsOfType<platform::Behaviour>());
  for (const Scrutor::Minion& record : Scrutor::minions()) {
    platform::Behaviour* behaviour = record.behaviour.get();
    if (!behaviour) continue;
    auto* section = Copy<Minion>(minionAgent, content ? &content->transform() : nullptr);
    if (!section) continue;
    section->manager = platform::Handle<ScrutorGUI>(this);
    // A copy, because the next Scan empties the list that record refers to.
    section->record = record;
    if (section->title) section->title->text = Title(record);
    for (const Scrutor::MethodReference& reference : record.methods) {
      auto* control = Copy<MethodAgent>(methodAgent, section->self ? &section->self->transform()
                                                                  : &section->transform());
      if (!control) {
        platform::Log::Message("Something went wrong when referencing "
                               "VantoraTools.Scrutor.Scrutor+MethodReference");
        continue;
      }
      control->gameObject().SetActive(true);
      // Destroy finds a control's section through manager, so it is set for methods here and for
      // fields below.
      control->manager = platform::Handle<Minion>(section);
      control->Load(*reference.info, *behaviour, reference.attribute);
      section->agents.emplace_back(control);
    }
    for (const Scrutor::FieldReference& reference : record.fields) {
      // The word class is needed because the member function Agent hides the type of that name.
      class Agent* control = Agent(*behaviour, reference.field, reference.attribute);
      if (!control) {
        const platform::TypeInfo* type = platform::TypeRegistry::Global().TypeOf(*behaviour);
        const platform::FieldInfo* info = type ? type->FindField(reference.field) : nullptr;
        platform::Log::Message((info ? info->typeName : std::string("unknown")) +
                               " isn't supported (yet) in the Scrutor inspector :(");
        continue;
      }
      control->manager = platform::Handle<Minion>(section);
      if (section->fieldHolder) control->transform().SetParent(&section->fieldHolder->transform(), false);
      section->agents.emplace_back(control);
    }
    const float size = settings ? settings->size : 0.75f;
    if (section->fieldLayout) section->fieldLayout->cellSize = glm::vec2(400.0f * size, 200.0f * size);
    section->gameObject().SetActive(true);
    minions.emplace_back(section);
  }
  StartCoroutine(RebuildAfterAFrame(*this));
}

void ScrutorGUI::Show() {
  Refresh();
  if (header) header->gameObject().SetActive(true);
  if (background) background->gameObject().SetActive(true);
  shown = true;
}

// Switches off only the header and background. The panel itself is not disabled, so it goes on
// collecting log lines, and the sections remain until the next Refresh.
void ScrutorGUI::Hide() {
  if (header) header->gameObject().SetActive(false);
  if (background) background->gameObject().SetActive(false);
  shown = false;
}

void ScrutorGUI::Toggle() {
  // While a control is in focus the panel is already hidden, and showing it would destroy and
  // rebuild the sections, among them the one the control came from.
  if (Focusing()) return;
  if (shown)
    Hide();
  else
    Show();
}

void ScrutorGUI::Resize(float pSize) {
  // Set first, since the titles and log lines below take their sizes from settings. A scale of 1
  // gives cells of 400 by 200.
  if (settings) settings->size = pSize;
  for (auto& section : minions) {
    if (!section) continue;
    if (section->fieldLayout)
      section->fieldLayout->cellSize = glm::vec2(400.0f * pSize, 200.0f * pSize);
    if (section->title) section->title->text = Title(section->record);
  }
  const float h = HeaderSize();
  for (auto& line : logs)
    if (line) line->fontSize = h;
}

void ScrutorGUI::Destroy(Minion& m) {
  std::erase_if(minions, [&](const platform::Handle<Minion>& s) { return !s || s.get() == &m; });
  platform::engine().Destroy(&m.gameObject());
}

// The section is read before the control is destroyed, and the control is not used after that.
// Removing the last control removes the section too; a control without a manager is just
// destroyed.
void ScrutorGUI::Destroy(::VantoraTools::Scrutor::Agent& a) {
  Minion* section = a.manager.get();
  if (section)
    std::erase_if(section->agents,
                  [&](const platform::Handle<class Agent>& x) { return !x || x.get() == &a; });
  platform::engine().Destroy(&a.gameObject());
  if (section && section->agents.empty()) Destroy(*section);
}

void ScrutorGUI::Focus(platform::RectTransform& rt) {
  if (Focusing()) return;
  focused = platform::Handle<platform::RectTransform>(&rt);
  // Place, parent and width are each recorded before they are changed, as UnFocus has only these
  // to restore from.
  index = rt.transform().GetSiblingIndex();
  platform::Transform* former = rt.transform().parent();
  parent = platform::Handle<platform::SceneObject>(former ? &former->gameObject() : nullptr);
  rt.transform().SetParent(&transform(), false);
  const platform::Screen& screen = platform::engine().screen();
  // On a 1920 by 1080 screen this puts the control at (960, 270), and the call below makes it 960
  // wide.
  rt.transform().SetPosition(glm::vec3(static_cast<float>(screen.width / 2),
                                       static_cast<float>(screen.height / 4), 0.0f));
  width = rt.rect().width;
  rt.SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal,
                               static_cast<float>(screen.width / 2));
  Hide();
}

void ScrutorGUI::UnFocus() {
  // If the control was destroyed while in focus, the stored state is still cleared and the panel
  // shown again.
  platform::RectTransform* rt = focused.get();
  if (rt) {
    // The parent comes before the index, which counts among that parent's children. Both come
    // before Show: its Refresh destroys the old sections, and a control left directly under the
    // panel would not go with them.
    rt->transform().SetParent(parent ? &parent->transform() : nullptr, false);
    rt->transform().SetSiblingIndex(index);
    rt->transform().SetLocalPosition(glm::vec3(0.0f));
    rt->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal, width);
  }
  parent = nullptr;
  focused = nullptr;
  Show();
}

}  // namespace VantoraTools::Scrutor

// The manager, agents and record are not registered, since Refresh fills them for each new
// section.
THRONG_REFLECT(VantoraTools::Scrutor::Minion, "VantoraTools.Scrutor.Minion", platform::Behaviour) {
  using VantoraTools::Scrutor::Minion;
  type.Field("title", &Minion::title)
      .Field("self", &Minion::self)
      .Field("fieldHolder", &Minion::fieldHolder)
      .Field("fieldLayout", &Minion::fieldLayout);
}

THRONG_REFLECT(VantoraTools::Scrutor::ScrutorGUI, "VantoraTools.Scrutor.ScrutorGUI",
               platform::Behaviour) {
  using VantoraTools::Scrutor::ScrutorGUI;
  // Templates, holders and settings are registered; the lists of sections and log lines, the shown
  // flag and the focus state belong to the running panel and are not.
  type.Field("toggleAgent", &ScrutorGUI::toggleAgent)
      .Field("fieldAgent", &ScrutorGUI::fieldAgent)
      .Field("dropAgent", &ScrutorGUI::dropAgent)
      .Field("sliderAgent", &ScrutorGUI::sliderAgent)
      .Field("counterAgent", &ScrutorGUI::counterAgent)
      .Field("minionAgent", &ScrutorGUI::minionAgent)
      .Field("vectorAgent", &ScrutorGUI::vectorAgent)
      .Field("methodAgent", &ScrutorGUI::methodAgent)
      .Field("logAgent", &ScrutorGUI::logAgent)
      .Field("self", &ScrutorGUI::self)
      .Field("content", &ScrutorGUI::content)
      .Field("agentsPanel", &ScrutorGUI::agentsPanel)
      .Field("logsPanel", &ScrutorGUI::logsPanel)
      .Field("logsHolder", &ScrutorGUI::logsHolder)
      .Field("header", &ScrutorGUI::header)
      .Field("background", &ScrutorGUI::background)
      .Field("agentsButtonImage", &ScrutorGUI::agentsButtonImage)
      .Field("logsButtonImage", &ScrutorGUI::logsButtonImage)
      .Field("settings", &ScrutorGUI::settings);
  type.Method("OpenAgents", &ScrutorGUI::OpenAgents);
  type.Method("OpenLogs", &ScrutorGUI::OpenLogs);
  type.Method("ClearLogs", &ScrutorGUI::ClearLogs);
  type.Method("Refresh", &ScrutorGUI::Refresh);
  type.Method("Hide", &ScrutorGUI::Hide);
  type.Method("Show", &ScrutorGUI::Show);
  type.Method("Toggle", &ScrutorGUI::Toggle);
  type.Method("Resize", &ScrutorGUI::Resize, {"size"});
}
