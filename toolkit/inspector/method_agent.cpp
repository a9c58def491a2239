/*
 * Builds the control that calls a method with arguments set by the user. Load makes an argument
 * slot for each parameter and, where the panel has a fitting template, a linked sub-control whose
 * edits are copied into that slot. Execute first checks the typed texts, then invokes the method
 * with the slots. The method's parameters, the slots and the sub-controls share one index, so the
 * three lists must stay equally long and in the same order.
 */
#include "toolkit/inspector/method_agent.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/content/template.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "toolkit/inspector/field_agents.h"
#include "toolkit/inspector/minion.h"
#include "toolkit/inspector/nice_toggle.h"
#include "toolkit/inspector/scrutor_gui.h"
#include "toolkit/inspector/settings.h"

namespace VantoraTools::Scrutor {
namespace {

// Prefers the panel of the agent's own section and falls back to the current one. The result can
// be null: Load then makes no sub-controls and Tick uses fixed text sizes.
ScrutorGUI* PanelOf(const Agent& agent) {
  const Minion* section = agent.manager.get();
  ScrutorGUI* panel = section ? section->manager.get() : nullptr;
  return panel ? panel : ScrutorGUI::current();
}

// Copies a template under the parent and switches the copy on, whatever state the template is in.
// Null when there is no template or no copy; the parameter then keeps its starting value without a
// control.
template <class T>
T* Copy(const platform::Handle<platform::SceneObject>& original, platform::Transform& parent) {
  platform::SceneObject* source = original.get();
  if (!source) return nullptr;
  platform::SceneObject* copy = platform::Instantiate(*source, &parent);
  if (!copy) return nullptr;
  copy->SetActive(true);
  return copy->GetComponent<T>();
}

bool IsVector(const std::string& typeName) {
  return typeName == "Vector2" || typeName == "Vector3";
}

}  // namespace

// The starting argument for a parameter without a default. The JSON kind matters as much as the
// value: InputFieldAgent reads text by it, so a float needs 0.0f, where a plain 0 would accept
// whole numbers only.
platform::Json MethodAgent::Substitute(const std::string& typeName) {
  if (typeName == "bool") return false;
  if (typeName == "int") return 0;
  if (typeName == "float") return 0.0f;
  if (typeName == "string") return "string";
  if (typeName == "Vector2") return platform::Json::array({0.0f, 0.0f});
  if (typeName == "Vector3") return platform::Json::array({0.0f, 0.0f, 0.0f});
  if (const platform::EnumInfo* e = platform::TypeRegistry::Global().FindEnum(typeName)) {
    if (!e->values.empty()) {
      // The smallest value, not the first one listed, which makes it the first option in
      // DropAgent's sorted list.
      const int64_t first = *std::min_element(e->values.begin(), e->values.end());
      return std::string(e->NameOf(first));
    }
  }
  return nullptr;  // no default and no stand-in
}

void MethodAgent::Load(const platform::MethodInfo& pMethod, platform::Behaviour& pBehaviour,
                       const Scrutor::Command& pAttribute) {
  parametorObjects.clear();
  parameterAgents.clear();
  // Held as a plain pointer, so the method's description must outlive this agent. The target is a
  // handle, which lets Execute notice that the object is gone.
  method = &pMethod;
  target = platform::Handle<platform::Behaviour>(&pBehaviour);
  field = pMethod.name;
  description = pAttribute.description;
  ScrutorGUI* panel = PanelOf(*this);
  for (size_t i = 0; i < pMethod.params.size(); ++i) {
    const platform::ParamInfo& param = pMethod.params[i];
    // Filled even when no control can be made, so the call gets an argument for every parameter.
    parametorObjects.push_back(param.defaultValue ? *param.defaultValue
                                                  : Substitute(param.typeName));
    // Refers into the vector, so it is good only until the push_back of the next turn.
    const platform::Json& argument = parametorObjects.back();
    Agent* sub = nullptr;
    const platform::EnumInfo* enumType =
        platform::TypeRegistry::Global().FindEnum(param.typeName);
    if (panel) {
      if (param.typeName == "bool") {
        if (auto* toggle = Copy<ToggleAgent>(panel->toggleAgent, transform())) {
          toggle->value = argument;
          if (toggle->niceToggle && argument.is_boolean())
            toggle->niceToggle->Initialize(argument.get<bool>());
          sub = toggle;
        }
      } else if (param.typeName == "float" || param.typeName == "int" ||
                 param.typeName == "string") {
        if (auto* text = Copy<InputFieldAgent>(panel->fieldAgent, transform())) {
          text->value = argument;
          if (text->input) text->input->SetTextWithoutNotify(Text(argument));
          sub = text;
        }
      } else if (enumType) {
        if (auto* drop = Copy<DropAgent>(panel->dropAgent, transform())) {
          drop->SetType(enumType);
          drop->value = argument;
          sub = drop;
        }
      } else if (IsVector(param.typeName)) {
        if (auto* vector = Copy<VectorAgent>(panel->vectorAgent, transform())) {
          vector->value = argument;
          sub = vector;
        }
      }
    }
    if (sub) {
      // In a row along the bottom of the control, after the ones before it.
      if (platform::RectTransform* rect = sub->self.get()) {
        // Anchors and pivot sit at the lower left, so the position counts from that corner:
        // controls 200 wide start at 10, 220 and 430.
        rect->SetAnchorMin(glm::vec2(0.0f));
        rect->SetAnchorMax(glm::vec2(0.0f));
        rect->SetPivot(glm::vec2(0.0f));
        rect->SetAnchoredPosition(
            glm::vec2(10.0f + static_cast<float>(i) * (rect->sizeDelta().x + 10.0f), 10.0f));
      }
      sub->onEdit.push_back([this, i, sub] {
        // The size test covers a later Load that leaves fewer slots than this callback's index.
        if (i < parametorObjects.size()) parametorObjects[i] = sub->value;
      });
      // Must be set before Load, as must the value above, because the sub-control has no target to
      // read from.
      sub->linked = true;
      sub->Load();
      sub->field = param.name;
      if (sub->noon) sub->noon->text = param.name;
      // ToggleAgent::Load takes the state from a target only, so a linked toggle is given its
      // argument here.
      if (auto* toggle = dynamic_cast<ToggleAgent*>(sub); toggle && toggle->niceToggle &&
                                                         argument.is_boolean())
        toggle->niceToggle->Initialize(argument.get<bool>());
    }
    // Null is added too; skipping it would shift the later sub-controls away from their
    // parameters.
    parameterAgents.emplace_back(sub);
  }
  Agent::Load();
  if (platform::Button* button = executeButton.get()) {
    // The sub-controls were added as children after the button, so it is moved back to the end.
    button->transform().SetAsLastSibling();
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { Execute(); });
  }
}

bool MethodAgent::Execute() {
  // The object can be destroyed between Load and the click, so the handle is resolved at each
  // call.
  platform::Behaviour* behaviour = target.get();
  if (!behaviour || !method) {
    platform::Log::Warning("Scrutor: the object of " + field + " is gone");
    return false;
  }
  // Texts that do not read as their parameter's type stop the call.
  for (size_t i = 0; i < parameterAgents.size(); ++i) {
    // A text that does not parse leaves the previous argument in its slot, so without this check
    // the method would run with a value other than the one shown. The cast gives null for other
    // kinds and for parameters without a control, and those pass.
    auto* text = dynamic_cast<InputFieldAgent*>(parameterAgents[i].get());
    std::string error;
    if (text && !text->TextParses(error)) {
      platform::Log::Error("Scrutor: " + field + "(" + method->params[i].name + "): " + error +
                           "; nothing was called");
      return false;
    }
  }
  try {
    method->Invoke(*behaviour, parametorObjects);
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("Scrutor: ") + e.what());
    return false;
  }
  return true;
}

void MethodAgent::Tick() {
  const ScrutorGUI* panel = PanelOf(*this);
  // Without a panel or its settings the sizes are 15.75 for the name and 9 for the description.
  // Both are read every frame, so changed settings show at once.
  const float h = panel && panel->settings ? panel->settings->HeaderSize() : 21.0f * 0.75f;
  const float p = panel && panel->settings ? panel->settings->ParagraphSize() : 12.0f * 0.75f;
  if (noon)
    noon->text = "<size=" + Text(platform::Json(h)) + ">" + field + "</size>\n<size=" +
                 Text(platform::Json(p)) + "><color=#808080>" + description + "</size>";
}

}  // namespace VantoraTools::Scrutor

THRONG_REFLECT(VantoraTools::Scrutor::MethodAgent, "VantoraTools.Scrutor.MethodAgent",
               VantoraTools::Scrutor::Agent) {
  using VantoraTools::Scrutor::MethodAgent;
  // The slots and sub-controls are not registered, since Load builds them anew.
  type.Field("executeButton", &MethodAgent::executeButton);
}
