/*
 * Binds one named field of a target behaviour to a row of inspector widgets. Reads go through
 * reflection to the live object and fall back to the last stored value when the target or field
 * cannot be found. Edits are stored, written to the target and then announced to the listeners.
 * Load wires the watch button, whose click handler alternates between Watch, which docks the row
 * at the bottom of the screen, and UnWatch, which puts back the geometry Watch stored. Tick hands
 * an agent that has lost its target to the panel for destruction, unless it is linked.
 */
#include "toolkit/inspector/agent.h"

#include <cmath>

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "toolkit/core/float_text.h"
#include "toolkit/inspector/minion.h"
#include "toolkit/inspector/scrutor_gui.h"
#include "toolkit/inspector/settings.h"
#include "toolkit/inspector/size_animation.h"

namespace VantoraTools::Scrutor {

// Arrays recurse, so [1, true, null] becomes "(1, True, )".
std::string Agent::Text(const platform::Json& pValue) {
  if (pValue.is_string()) return pValue.get<std::string>();
  if (pValue.is_boolean()) return pValue.get<bool>() ? "True" : "False";
  // Integers are tested before is_number, which accepts them too and would send them through
  // float, losing digits above 2^24.
  if (pValue.is_number_integer()) return std::to_string(pValue.get<int64_t>());
  if (pValue.is_number()) return Core::ShortestFixedText(pValue.get<float>());
  if (pValue.is_array()) {
    std::string text = "(";
    for (size_t i = 0; i < pValue.size(); ++i) text += (i ? ", " : "") + Text(pValue[i]);
    return text + ")";
  }
  if (pValue.is_null()) return "";
  return pValue.dump();
}

bool Agent::Valid() const { return static_cast<bool>(target); }

// Looked up by name on each call against the target's run-time type; null when the target is gone,
// its type is unregistered or it has no such field.
const platform::FieldInfo* Agent::Field() const {
  platform::Behaviour* behaviour = target.get();
  if (!behaviour) return nullptr;
  const platform::TypeInfo* type = platform::TypeRegistry::Global().TypeOf(*behaviour);
  return type ? type->FindField(field) : nullptr;
}

platform::Json Agent::Value() const {
  if (Valid()) {
    if (const platform::FieldInfo* info = Field()) return info->Read(*target);
  }
  return value;
}

void Agent::Load() {
  if (platform::Button* button = watchButton.get()) {
    button->gameObject().SetActive(Valid());
    // Cleared first so that a repeated Load does not stack several Watch handlers on one click.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { Watch(); });
  }
  if (noon) noon->text = field;
}

void Agent::RaiseEdit() {
  // A listener may add or remove listeners: run the ones there were.
  const std::vector<std::function<void()>> listeners = onEdit;
  for (const auto& listener : listeners)
    if (listener) listener();
}

void Agent::Edit(const platform::Json& pValue) {
  value = pValue;
  // Passes the member itself, so Write can tell by address that the value is already stored.
  Write(value);
  RaiseEdit();
}

void Agent::Write(const platform::Json& pValue) {
  const platform::Json* written = &pValue;
  platform::Json rounded;
  if (Valid()) {
    if (const platform::FieldInfo* info = Field()) {
      // A float sent to an int field is rounded before writing: 2.5 gives 2 and 3.5 gives 4.
      if (info->typeName == "int" && pValue.is_number_float()) {
        // Halves to even, as the default rounding mode does.
        rounded = static_cast<int64_t>(std::nearbyint(pValue.get<double>()));
        written = &rounded;
      }
      try {
        info->Write(*target, *written);
      } catch (const std::exception& e) {
        platform::Log::Warning(e.what());
      }
    }
  }
  // After Edit the addresses match and this is skipped, unless rounding made a new value:
  // Edit(2.5) on an int field ends with value 2. A direct Write of another object always stores it
  // and plays the animation.
  if (written != &value) {
    if (sizeAnim) sizeAnim->Play(true);
    value = *written;
  }
}

void Agent::Tick() {
  if (Valid()) {
    if (noon) noon->text = field;
  } else if (!linked) {
    // The current panel is used only when there is no section; a section without a manager gives
    // no panel, and nothing happens.
    Minion* section = manager.get();
    ScrutorGUI* panel = section ? section->manager.get() : ScrutorGUI::current();
    if (panel) panel->Destroy(*this);
  }
}

void Agent::Watch() {
  Minion* section = manager.get();
  ScrutorGUI* panel = section ? section->manager.get() : ScrutorGUI::current();
  platform::RectTransform* rect = self.get();
  if (!panel || !rect) return;
  panel->Focus(*rect);
  if (platform::Button* button = watchButton.get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { UnWatch(); });
  }
  if (panel->settings) {
    if (watchButtonBack) watchButtonBack->color = panel->settings->back;
    if (watchButtonIcon) watchButtonIcon->sprite = panel->settings->close;
  }
  // Stored before the docking below overwrites them; UnWatch needs all six to put the row back.
  pAnchorMin = rect->anchorMin();
  pAnchorMax = rect->anchorMax();
  pOffsetMin = rect->offsetMin();
  pOffsetMax = rect->offsetMax();
  pPivot = rect->pivot();
  pSize = rect->sizeDelta();
  // Docked along the bottom of the screen.
  rect->SetPivot(glm::vec2(0.5f, 0.0f));
  // Both anchors sit on the bottom edge and stretch across the width, inset 25 on each side: a
  // parent 1000 wide gives a row 950 wide. With the pivot at the bottom, the row then spans
  // heights 25 to 225.
  rect->SetAnchorMin(glm::vec2(0.0f, 0.0f));
  rect->SetAnchorMax(glm::vec2(1.0f, 0.0f));
  rect->SetOffsetMin(glm::vec2(25.0f, 0.0f));
  rect->SetOffsetMax(glm::vec2(-25.0f, 0.0f));
  rect->SetAnchoredPosition(rect->anchoredPosition() + glm::vec2(0.0f, 25.0f));
  rect->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, 200.0f);
}

void Agent::UnWatch() {
  Minion* section = manager.get();
  ScrutorGUI* panel = section ? section->manager.get() : ScrutorGUI::current();
  if (panel) panel->UnFocus();
  if (platform::Button* button = watchButton.get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { Watch(); });
  }
  if (panel && panel->settings) {
    if (watchButtonBack) watchButtonBack->color = panel->settings->forward;
    if (watchButtonIcon) watchButtonIcon->sprite = panel->settings->focus;
  }
  if (platform::RectTransform* rect = self.get()) {
    // Anchors go back before offsets, because offsets are measured from the anchors.
    rect->SetAnchorMin(pAnchorMin);
    rect->SetAnchorMax(pAnchorMax);
    rect->SetOffsetMin(pOffsetMin);
    rect->SetOffsetMax(pOffsetMax);
    rect->SetPivot(pPivot);
    rect->SetSizeDelta(pSize);
  }
  // The stored geometry serves one restore: another UnWatch without a Watch between would apply
  // these zeros.
  pOffsetMin = pOffsetMax = pAnchorMin = pAnchorMax = pPivot = pSize = glm::vec2(0.0f);
}

}  // namespace VantoraTools::Scrutor

THRONG_REFLECT(VantoraTools::Scrutor::Agent, "VantoraTools.Scrutor.Agent", platform::Behaviour) {
  using VantoraTools::Scrutor::Agent;
  type.Abstract();
  type.Field("self", &Agent::self)
      .Field("sizeAnim", &Agent::sizeAnim)
      .Field("watchButton", &Agent::watchButton)
      .Field("watchButtonBack", &Agent::watchButtonBack)
      .Field("watchButtonIcon", &Agent::watchButtonIcon)
      .Field("noon", &Agent::noon)
      .Field("linked", &Agent::linked);
}
