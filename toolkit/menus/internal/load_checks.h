// Checks that run while authored menu content is read, and the authoring entry of the menu
// assets. A check is attached to the field registered last and runs right after that field's
// value was written, with the load context, so that a refusal names the file and the field
// ("transitions/Fade.json: fields._duration: ...").
#pragma once

#include <cmath>
#include <string>
#include <utility>

#include "platform/reflection/load_context.h"
#include "platform/reflection/read_check.h"
#include "platform/reflection/type_registry.h"
#include "toolkit/core/build_settings/attributes.h"
#include "toolkit/core/float_text.h"

namespace VantoraTools::Menus::Internal {

// The shared after-read check, under the name the menus' registrations use.
using platform::CheckAfterRead;

// Seconds (a duration or a delay) that must not be negative.
template <class C>
void RefuseNegativeSeconds(platform::TypeBuilder<C>& type, float C::*member) {
  CheckAfterRead(type, [member](const C& self, const platform::LoadContext& context) {
    const float seconds = self.*member;
    if (seconds < 0)
      context.Fail("seconds must not be negative (read " + Core::ShortestText(seconds) + ")");
  });
}

// The authoring tool's entry for a data asset: its menu path and default file name.
template <class C>
void CreateAssetMenu(platform::TypeBuilder<C>& type, std::string menuName, std::string fileName) {
  Core::Attributes::CreateAssetMenuAttribute(std::move(fileName), std::move(menuName))
      .AnnotateType(type);
}

}  // namespace VantoraTools::Menus::Internal
