// Element initialisation and its waiting callbacks.
#include "toolkit/core/datastores/element.h"

#include <utility>

#include "toolkit/core/datastores/guid.h"

namespace VantoraTools::Core::DesignPatterns::Datastores {

Element::Element() : guid(NewGuid()) {}

void Element::Initialize() {
  initialized = true;
  // Taken out before the calls, so a callback that initialises again or adds callbacks never
  // changes the list being walked.
  std::vector<std::function<void()>> waiting = std::move(OnInitialize);
  OnInitialize.clear();
  for (auto& callback : waiting) {
    if (callback) callback();
  }
}

void Element::AfterInitialization(std::function<void()> _OnInitialize) {
  if (!_OnInitialize) return;
  if (initialized) {
    _OnInitialize();
  } else {
    OnInitialize.push_back(std::move(_OnInitialize));
  }
}

}  // namespace VantoraTools::Core::DesignPatterns::Datastores
